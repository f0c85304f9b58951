/*
 * Asks source for the match's state every frame and shows a tinted slab at the pointer. refresh()
 * stores what on_draw() later paints, and the two textures are rebuilt only when the slab image is
 * a different object.
 */
#include "presentation/SlabPreview.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"

namespace qel {

SlabPreview::SlabPreview() : Node2D("SlabPreview") {
    set_process(true);
    // It keeps running while the match is held.
    set_process_mode(ProcessMode::ALWAYS);
    set_z_index(Z);
    set_z_as_relative(false);
    hide();
}

// A null slab releases both textures and creates none.
SlabPreview::~SlabPreview() { _textures_for(nullptr); }

Vector2 SlabPreview::corner(Vector2 p, int width, int height) {
    // Halving is integer division: a 5 by 4 slab at pointer (10.7, 20.2) has its corner at (10 -
    // 2, 20 - 4) = (8, 16).
    return {std::floor(p.x) - static_cast<float>(width / 2), std::floor(p.y) - static_cast<float>(height)};
}

void SlabPreview::on_process(double delta) {
    (void)delta;
    refresh();
}

void SlabPreview::_textures_for(const std::shared_ptr<const Image>& slab) {
    // Compared by identity, not by pixels. Holding _made_from keeps the old image alive, so a new
    // one cannot reuse its address and pass for it.
    if (slab == _made_from) return;
    TextureRegistry& r = TextureRegistry::shared();
    if (_picture.valid()) r.release(_picture);
    if (_silhouette.valid()) r.release(_silhouette);
    _picture = _silhouette = {};
    _made_from = slab;
    if (!slab || slab->empty()) return;
    _picture = r.create(*slab);
    // White where the slab has any alpha: the layer's colour tints it whole.
    Image mask(slab->width(), slab->height());
    for (int y = 0; y < slab->height(); ++y)
        for (int x = 0; x < slab->width(); ++x)
            if (slab->get_pixel(x, y).a > 0) mask.set_pixel(x, y, Color8{255, 255, 255, 255});
    _silhouette = r.create(mask);
}

void SlabPreview::refresh() {
    const View v = source ? source() : View{};
    _showing =
        v.exists && !v.turn_private && v.targeting && v.targeting_spell == ROCK_SLAB_ID && v.slab && !v.slab->empty();
    set_visible(_showing);
    // Leaving before _textures_for() keeps the textures while hidden, ready for the next
    // targeting.
    if (!_showing) return;
    _textures_for(v.slab);
    _w = v.slab->width();
    _h = v.slab->height();
    // Without a spot rule the slab counts as refused and shows red.
    _ok = v.spot_ok && v.spot_ok(v.pointer);
    set_position(corner(v.pointer, _w, _h));
    queue_redraw();
}

void SlabPreview::on_draw(CanvasCommandList& canvas) {
    if (!_showing || !_picture.valid() || !_silhouette.valid()) return;
    const Rect2 area(0.0f, 0.0f, static_cast<float>(_w), static_cast<float>(_h));
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.modulate = _ok ? Color(0.0f, 1.0f, 0.0f) : Color(1.0f, 0.0f, 0.0f);
    canvas.draw_texture_rect(_silhouette, area, o);
    o.modulate = Color(1.0f, 1.0f, 1.0f, SLAB_ALPHA / 256.0f);
    canvas.draw_texture_rect(_picture, area, o);
}

}  // namespace qel

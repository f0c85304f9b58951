/*
 * Asks for a redraw each frame and, when drawn, walks the match's deflectors, picking out shields
 * and walls by their dynamic type and passing over other kinds. Position, cell and spent state are
 * read from the entities at draw time, so no copy here can go stale. The view's own state is the
 * two textures, which `_sheet` loads the first time an entity needs them.
 */
#include "forms/FlameSheetView.h"

#include "combat/Combat.h"
#include "forms/FlameShieldEntity.h"
#include "forms/FlameWallEntity.h"
#include "match/SmokeView.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr float SPENT = 64.0f / 256.0f;

}  // namespace

FlameSheetView::FlameSheetView(Combat& game, TextureRegistry& textures)
    : Node2D(NAME), _game(game), _textures(textures) {
    set_process(true);
    add_to_group("hold_scenery");
}

// The read flag is set before the load, so a missing picture is tried and logged once, not on each
// draw. The handle is then left as it was, which is why callers test valid() first.
TextureHandle FlameSheetView::_sheet(bool wall) {
    bool& read = wall ? _wall_read : _shield_read;
    TextureHandle& tex = wall ? _wall_tex : _shield_tex;
    if (!read) {
        read = true;
        const char* path = wall ? FlameWallEntity::PICTURE : FlameShieldEntity::PICTURE;
        const auto file = UserPaths::resolve(path);
        const Image picture = file.empty() ? Image() : ImageIO::load(file.string());
        if (picture.width() <= 0) Log::warn("Flame sheet ", path, " is missing; its entities draw nothing");
        else tex = _textures.create(picture);
    }
    return tex;
}

void FlameSheetView::on_process(double) { queue_redraw(); }

void FlameSheetView::on_draw(CanvasCommandList& canvas) {
    // Smoke and night fade a shield with the owner it follows, on this machine's screen.
    const SmokeView* view = SmokeView::find(*this);
    for (const auto& entry : _game.deflectors.active_deflectors) {
        DeflectionEntity* e = entry.get();
        if (!e || e->expired) continue;
        // Without a smoke view the factor is 1; at zero or below the entity is skipped before its
        // picture is even loaded.
        const float seen = view ? static_cast<float>(view->deflector_factor(e)) : 1.0f;
        if (seen <= 0.0f) continue;
        TextureDrawOptions o;
        o.filter = TextureFilter::NEAREST;
        if (const auto* s = dynamic_cast<const FlameShieldEntity*>(e)) {
            const TextureHandle tex = _sheet(false);
            if (!tex.valid()) continue;
            // The two fades multiply: a spent shield (0.25) seen at 0.5 is drawn at alpha 0.125.
            o.modulate = Color{1.0f, 1.0f, 1.0f, (s->spent() ? SPENT : 1.0f) * seen};
            const float x = static_cast<float>(s->position.x) - 25.0f, y = static_cast<float>(s->position.y) - 65.0f;
            // The cells lie side by side in one row, so cell 2 is cut from x = 100.
            canvas.draw_texture_rect_region(tex, Rect2(x, y, FlameShieldEntity::CELL_W, FlameShieldEntity::CELL_H),
                                            Rect2(static_cast<float>(s->cell() * FlameShieldEntity::CELL_W), 0.0f,
                                                  FlameShieldEntity::CELL_W, FlameShieldEntity::CELL_H),
                                            o);
        } else if (const auto* w = dynamic_cast<const FlameWallEntity*>(e)) {
            const TextureHandle tex = _sheet(true);
            if (!tex.valid()) continue;
            o.modulate = Color{1.0f, 1.0f, 1.0f, (w->spent() ? SPENT : 1.0f) * seen};
            // The cell is 65 high and starts 64 above the point, so its last row lies on the
            // point's own y.
            const float x = static_cast<float>(w->position.x) - 25.0f, y = static_cast<float>(w->position.y) - 64.0f;
            canvas.draw_texture_rect_region(tex, Rect2(x, y, FlameWallEntity::CELL_W, FlameWallEntity::CELL_H),
                                            Rect2(static_cast<float>(w->cell() * FlameWallEntity::CELL_W), 0.0f,
                                                  FlameWallEntity::CELL_W, FlameWallEntity::CELL_H),
                                            o);
        }
    }
}

}  // namespace qel

/*
 * Draws the placement preview as three layers: this item paints the disc, one child the glow and
 * another the bracket. Each frame on_process advances the step counter and queues a redraw of them
 * all. Wobble and turn come from that counter alone, and each layer works out the disc anew from
 * the pointer, so they move together.
 */
#include "practice/DummyReticle.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "match/Game.h"
#include "platform/image/ImageIO.h"
#include "presentation/GlowBlob.h"
#include "platform/io/UserPaths.h"
#include "practice/Sandbox.h"
#include "units/AimMeter.h"
#include "units/Player.h"

namespace qel {

DummyReticle::DummyReticle(Game& game, Sandbox& sandbox) : CanvasItem("DummyReticle"), _game(game), _sandbox(sandbox) {
    set_z_index(LAYER);
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    // Children draw after the disc: the glow, then the bracket on top.
    auto* glow = add(std::make_unique<Layer>("Glow", [this](CanvasCommandList& c) { _draw_glow(c); }));
    GlowBlob::use_material(*glow);
    add(std::make_unique<Layer>("Bracket", [this](CanvasCommandList& c) { _draw_bracket(c); }));
}

void DummyReticle::advance(double seconds) {
    // An infinite delta would keep the loop below running forever, and a NaN would stick in the
    // accumulator and stop the counter for good.
    if (std::isfinite(seconds) && seconds > 0.0) accumulator += seconds;
    while (accumulator >= STEP_SECONDS) {
        accumulator -= STEP_SECONDS;
        // 65536 is a multiple of both the wobble's period of 32 and the turn's of 256, so neither
        // jumps at the wrap.
        p = (p + 1) % 65536;
    }
}

// A triangle wave from 16 down to 0 and back: p of 0 gives 16, 16 gives 0 and 24 gives 8.
int DummyReticle::wobble() const { return std::abs((p % 32) - 16); }

Vec2 DummyReticle::pointer() const { return pointer_override ? *pointer_override : _game.view_pointer(); }

int DummyReticle::unit_size() const {
    const Player* d = _game.player(Sandbox::DUMMY);
    return d ? static_cast<int>(AimMeter::unit_size(d->aim_body())) : 32;
}

DummyReticle::Disc DummyReticle::disc() const {
    const Vec2 at = pointer();
    const int size = unit_size();
    Disc d;
    d.radius = size / 2.0f;
    // Raised by the radius so the disc's lowest point touches the pointer: size 32 at y 200 puts
    // the centre at 184. The spot is tested at the pointer, not at the centre.
    d.centre = Vec2{at.x, at.y - d.radius};
    d.valid = _sandbox.spot_valid(_game, at);
    return d;
}

void DummyReticle::on_process(double delta) {
    advance(delta);
    queue_redraw();
    for (const auto& child : children())
        if (auto* layer = dynamic_cast<CanvasItem*>(child.get())) layer->queue_redraw();
}

void DummyReticle::on_draw(CanvasCommandList& c) {
    const Disc d = disc();
    const Color fill = d.valid ? Color(0.0f, 1.0f, 0.0f, 128.0f / 256.0f) : Color(1.0f, 0.0f, 0.0f, 128.0f / 256.0f);
    c.draw_circle({d.centre.x, d.centre.y}, d.radius, fill);
}

void DummyReticle::_draw_glow(CanvasCommandList& c) {
    const Disc d = disc();
    GlowBlob::draw_blob(c, {d.centre.x, d.centre.y}, d.radius, static_cast<float>(glow_intensity()));
}

void DummyReticle::_draw_bracket(CanvasCommandList& c) {
    const Disc d = disc();
    if (!_bracket_tried) {
        // Set before loading, so a missing sheet is not read again every frame; the bracket is
        // then left out.
        _bracket_tried = true;
        const Image sheet = ImageIO::load((UserPaths::content_root() / BRACKET_SHEET).string());
        if (!sheet.empty()) {
            Image cell(BRACKET_SIZE, BRACKET_SIZE);
            cell.blit_rect(sheet, {BRACKET_X, BRACKET_Y, BRACKET_SIZE, BRACKET_SIZE}, 0, 0);
            _bracket = TextureRegistry::shared().create(cell);
        }
    }
    if (!_bracket.valid()) return;
    // For a unit of 32 the side swings between 32 at wobble 0 and 24 at wobble 16.
    const float s = static_cast<float>(bracket_scale(unit_size())) * BRACKET_SIZE;
    TextureDrawOptions o;
    // Turns to radians; a full turn takes 256 steps, or 5.12 seconds.
    o.rotation = static_cast<float>(bracket_turn() * 6.283185307179586);
    c.draw_texture_rect(_bracket, Rect2{d.centre.x - s / 2, d.centre.y - s / 2, s, s}, o);
}

}  // namespace qel

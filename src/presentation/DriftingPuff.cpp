/*
 * Moves a sprite-strip puff along a constant velocity and frees it once its playing time is over.
 * The three emitters differ in sheet, start and velocity: flight puffs and void wisps draw random
 * directions from one shared generator, while fire puffs take theirs from the caller. Each emitter
 * sets the velocity and position before handing the puff to the parent, and returns null for a
 * missing parent or a non-finite input.
 */
#include "presentation/DriftingPuff.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "core/DetMath.h"
#include "platform/det/Pcg32.h"
#include "presentation/FxInput.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {
// Seeded from the clock on first use, so the directions differ from run to run and must not feed
// anything that has to be repeatable.
Pcg32& puff_rng() {
    static Pcg32 g(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}
}  // namespace

// The sheet name is held as a view, not copied, so its text must outlive the puff. The emitters
// here pass constants.
DriftingPuff::DriftingPuff(std::string name, std::string_view sheet, int frame_size, int frames, double fps, int z)
    : FxNode(std::move(name)), _sheet(sheet), _size(frame_size), _frames(frames), _fps(fps) {
    set_z_index(z);
}

void DriftingPuff::advance(double delta) {
    if (!std::isfinite(delta) || delta <= 0) return;
    _time += delta;
    translate(Vector2{static_cast<float>(velocity.x * delta), static_cast<float>(velocity.y * delta)});
    // The frame follows from total time, so a long delta skips frames rather than slowing the
    // puff. Eight frames at 12 per second last about 0.67 s.
    _frame = static_cast<int>(_time * _fps);
    if (_frame >= _frames) {
        queue_free();
        return;
    }
    queue_redraw();
}

void DriftingPuff::on_draw(CanvasCommandList& canvas) {
    const TextureHandle t = UiPictures::texture(_sheet);
    // The frame index stays past the end once the puff has finished, and this check keeps a late
    // draw from reading beyond the strip.
    if (!t.valid() || _frame >= _frames) return;
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    const float h = _size / 2.0f;
    canvas.draw_texture_rect_region(t, Rect2{-h, -h, static_cast<float>(_size), static_cast<float>(_size)},
                                    Rect2{static_cast<float>(_size * _frame), 0, static_cast<float>(_size),
                                          static_cast<float>(_size)},
                                    o);
}

DriftingPuff* FlightPuff::emit(Node* parent, Vector2 pos) {
    if (!parent || !FxInput::finite(pos, "flight puff position")) return nullptr;
    const double theta = puff_rng().next_real() * 2 * std::numbers::pi;
    auto p = std::make_unique<DriftingPuff>("FlightPuff", SHEET, FRAME_SIZE, FRAME_COUNT, FPS, Z_INDEX);
    // The amplitudes are per 1/50 s step, hence the factor 50. Here x lies within -50 to 50 pixels
    // per second and y within -12.5 to 62.5.
    p->velocity = {static_cast<float>(VX_AMP * DetMath::cos(theta) * 50),
                   static_cast<float>((VY_BIAS + VY_AMP * DetMath::sin(theta)) * 50)};
    p->set_position(pos);
    return parent->add(std::move(p));
}

DriftingPuff* FirePuff::emit(Node* parent, Vector2 pos, Vector2 velocity) {
    if (!parent || !FxInput::finite(pos, "fire puff position") || !FxInput::finite(velocity, "fire puff velocity"))
        return nullptr;
    auto p = std::make_unique<DriftingPuff>("FirePuff", SHEET, FRAME_SIZE, FRAME_COUNT, FPS, Z_INDEX);
    p->velocity = {velocity.x * 50.0f, velocity.y * 50.0f};
    p->set_position(pos);
    return parent->add(std::move(p));
}

DriftingPuff* VoidFormWisp::emit(Node* parent, Vector2 pos) {
    if (!parent || !FxInput::finite(pos, "void wisp position")) return nullptr;
    Pcg32& g = puff_rng();
    const double u = g.range_real(-8, 8), w = g.range_real(10, 16);
    const double theta = g.next_real() * 2 * std::numbers::pi;
    auto p = std::make_unique<DriftingPuff>("VoidFormWisp", SHEET, FRAME_SIZE, FRAME_COUNT, FPS, Z_INDEX);
    // The absolute sine keeps y positive, between 17.5 and 42.5 pixels per second, while x spans
    // -25 to 25.
    p->velocity = {static_cast<float>(SPREAD * std::cos(theta) * 50),
                   static_cast<float>((SPREAD * std::fabs(std::sin(theta)) + SINK) * 50)};
    p->set_position({static_cast<float>(pos.x + u), static_cast<float>(pos.y + w)});
    return parent->add(std::move(p));
}

}  // namespace qel

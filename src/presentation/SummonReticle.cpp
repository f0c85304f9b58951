/*
 * Shows where a summon or wall would land, in four layers painted from the same match view. Each
 * step advances the phase, decides whether the marker is visible and asks the layers to redraw;
 * the painting itself then reads the match again. Nothing about the spot is stored between the
 * two, so position, size and verdict are those of the moment of drawing.
 */
#include "presentation/SummonReticle.h"

#include <algorithm>

#include "platform/gfx/TextureRegistry.h"
#include "presentation/GlowBlob.h"
#include "presentation/LookPictures.h"

namespace qel {

// Pairs of spell id and spot size in pixels, with each id listed once. The size is a diameter: it
// is halved wherever a radius is needed.
const std::array<std::pair<int, int>, 17> SummonReticle::SIZES = {{{6, 96},
                                                                   {23, 100},
                                                                   {33, 64},
                                                                   {42, 64},
                                                                   {47, 100},
                                                                   {57, 64},
                                                                   {59, 100},
                                                                   {65, 48},
                                                                   {67, 48},
                                                                   {76, 80},
                                                                   {77, 48},
                                                                   {79, 96},
                                                                   {90, 64},
                                                                   {92, 96},
                                                                   {98, 96},
                                                                   {107, 128},
                                                                   {118, 100}}};

int SummonReticle::size_of(int spell_id) {
    for (const auto& [id, size] : SIZES)
        if (id == spell_id) return size;
    // Ids missing from the table, negative ones included, get the common size.
    return 32;
}

void draw_reticle_bracket(CanvasCommandList& canvas, Vector2 at, float size, int p) {
    const TextureHandle sheet = LookPictures::texture(TextureRegistry::shared(), SummonReticle::SHEET);
    if (!sheet.valid()) return;
    // The scale depends on both the spot size and the phase. Half of the resulting side is taken
    // off each coordinate below, so the bracket stays centred while it breathes.
    const float side = SummonReticle::BRACKET_SIDE * static_cast<float>(ReticlePhase::scale(size, p));
    TextureDrawOptions o;
    o.rotation = static_cast<float>(ReticlePhase::angle(p));
    o.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect_region(sheet, Rect2{at.x - side / 2.0f, at.y - side / 2.0f, side, side},
                                    Rect2{SummonReticle::BRACKET_X, SummonReticle::BRACKET_Y,
                                          SummonReticle::BRACKET_SIDE, SummonReticle::BRACKET_SIDE},
                                    o);
}

SummonReticle::SummonReticle(std::shared_ptr<const ReticleMatch> match)
    : Node2D("SummonReticle"), game(std::move(match)) {
    set_process_mode(ProcessMode::ALWAYS);
    set_z_index(Z);
    set_z_as_relative(false);
    // Hidden until the first step finds something to mark.
    hide();
    // Wraps every layer's painter: activity is checked again at drawing time, because the match
    // may have moved on since the step that asked for the redraw. The spot is worked out only
    // after that check, as it needs a spell and a valid match.
    const auto paint = [this](auto fn) {
        return [this, fn](ReticleLayer& layer, CanvasCommandList& c) {
            if (active()) fn(layer, c, spot());
        };
    };
    // Ring and glow use the same pulsing strength with opposite signs, and both read the shared
    // phase so that they pulse together.
    _layers[0] = make_child<ReticleLayer>(
        "Ring", paint([this](ReticleLayer& layer, CanvasCommandList& c, const Spot&) {
            const auto [at, radius] = ring();
            GlowBlob::draw_ring(layer, c, at, radius, -(128.0f + 3.0f * ReticlePhase::wobble(phase.phase())));
        }));
    _layers[1] = make_child<ReticleLayer>("Disc", paint([](ReticleLayer&, CanvasCommandList& c, const Spot& s) {
                                              c.draw_circle(s.centre, s.size / 2.0f, s.valid ? GREEN : RED);
                                          }));
    _layers[2] = make_child<ReticleLayer>("Glow", paint([this](ReticleLayer&, CanvasCommandList& c, const Spot& s) {
                                              GlowBlob::draw_blob(c, s.centre, s.size / 2.0f,
                                                                  128.0f + 3.0f * ReticlePhase::wobble(phase.phase()));
                                          }));
    // The material is set on the whole layer, which is why the glow does not share one with the
    // disc or the bracket.
    GlowBlob::use_material(*_layers[2]);
    _layers[3] = make_child<ReticleLayer>("Bracket", paint([this](ReticleLayer&, CanvasCommandList& c, const Spot& s) {
                                              draw_reticle_bracket(c, s.centre, s.size, phase.phase());
                                          }));
}

bool SummonReticle::active() const {
    const ReticleMatch& g = *game;
    // The existence check comes first and cuts the rest short, so the other questions are put only
    // to a match that exists.
    return g.exists() && !g.turn_is_private() && (g.summon_placing() || g.wall_placing()) && g.spell_id() >= 0 &&
           g.has_unit();
}

SummonReticle::Spot SummonReticle::spot() const {
    Spot s;
    s.size = static_cast<float>(size_of(game->spell_id()));
    const Vector2 pointer = game->view_pointer();
    // The pointer marks the bottom of the disc, not its middle: with spell 107 (size 128) and the
    // pointer at (300, 200), the centre is (300, 136). The verdict is still asked for the pointer
    // itself.
    s.centre = {pointer.x, pointer.y - s.size / 2.0f};
    s.valid = game->summon_spot_ok(pointer);
    return s;
}

std::pair<Vector2, float> SummonReticle::ring() const {
    const float size = static_cast<float>(size_of(game->spell_id()));
    const Vector2 u = game->unit_position();
    // The ring is raised by half a spot, just as the disc is above the pointer, and widened by the
    // same half. A disc whose centre is 128 from the ring's centre therefore touches the ring from
    // inside. For size 128 and a unit of radius 16 at (100, 200), the centre is (100, 152) and the
    // radius 192.
    return {{u.x, u.y + game->unit_radius() - size / 2.0f}, static_cast<float>(SUMMON_RANGE) + size / 2.0f};
}

void SummonReticle::step(double delta) {
    // The phase runs on while the marker is hidden, so it does not start over when shown again.
    phase.step(delta);
    const bool on = active();
    set_visible(on);
    if (on)
        for (ReticleLayer* l : _layers) l->queue_redraw();
}

}  // namespace qel

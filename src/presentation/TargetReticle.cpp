/*
 * Marks the landing of an aimed move, choosing the spots and the validity check by the current
 * spell id. Each step advances the phase and sets visibility; each layer then asks for the verdict
 * and the spots itself when it paints. The functions that choose spots and verdict switch on the
 * same id, so a new move needs a case in both and an entry in the list of targeted ids.
 */
#include "presentation/TargetReticle.h"

#include <algorithm>
#include <utility>

#include "presentation/GlowBlob.h"
#include "presentation/SummonReticle.h"

namespace qel {

TargetReticle::TargetReticle(std::shared_ptr<const ReticleMatch> match)
    : Node2D("TargetReticle"), game(std::move(match)) {
    set_process_mode(ProcessMode::ALWAYS);
    set_z_index(SummonReticle::Z);
    set_z_as_relative(false);
    hide();
    // Checks activity again at drawing time, then hands the painter one verdict for all spots, so
    // a portal's two discs cannot differ in colour.
    const auto paint = [this](auto fn) {
        return [this, fn](ReticleLayer&, CanvasCommandList& c) {
            if (!active()) return;
            const bool ok = valid();
            const std::vector<Spot> all = spots();
            fn(c, all, ok);
        };
    };
    _layers[0] = make_child<ReticleLayer>(
        "Disc", paint([](CanvasCommandList& c, const std::vector<Spot>& all, bool ok) {
            for (const Spot& s : all) c.draw_circle(s.centre, s.radius, ok ? SummonReticle::GREEN : SummonReticle::RED);
        }));
    _layers[1] = make_child<ReticleLayer>(
        "Glow", paint([this](CanvasCommandList& c, const std::vector<Spot>& all, bool) {
            for (const Spot& s : all)
                GlowBlob::draw_blob(c, s.centre, s.radius, 128.0f + 3.0f * ReticlePhase::wobble(phase.phase()));
        }));
    GlowBlob::use_material(*_layers[1]);
    _layers[2] = make_child<ReticleLayer>(
        "Bracket", paint([this](CanvasCommandList& c, const std::vector<Spot>& all, bool) {
            // The last spot is the landing, so the order in spots matters. The bracket takes a
            // full size, hence the doubled radius.
            if (!all.empty()) draw_reticle_bracket(c, all.back().centre, all.back().radius * 2.0f, phase.phase());
        }));
}

int TargetReticle::spell() const {
    // Diving goes first, and only while the aim is plain; otherwise the teleport side decides.
    if (game->spell_id() == DIVE && game->plain_aim()) return DIVE;
    return game->teleport_spell();
}

bool TargetReticle::active() const {
    const ReticleMatch& g = *game;
    if (!g.exists() || g.turn_is_private() || !g.has_unit()) return false;
    const int id = spell();
    // A dive counts without an active teleport, so it is settled before the list below, which
    // leaves it out.
    if (id == DIVE && g.spell_id() == DIVE && g.plain_aim()) return true;
    static constexpr std::array<int, 6> TARGETED = {GATE, BLINK, SMOKE_STEP, PORTAL, SIGIL, POUNCE};
    return g.teleport_active() && std::find(TARGETED.begin(), TARGETED.end(), id) != TARGETED.end();
}

std::vector<TargetReticle::Spot> TargetReticle::spots() const {
    const int id = spell();
    const bool own_size = id == GATE || id == BLINK || id == SMOKE_STEP || id == DIVE;
    // Moves that place the unit itself use its size, the others 32; r is half of that. A blink by
    // a 48-pixel unit aimed at (300, 200) gives radius 24 and centre (300, 176).
    const float r = (own_size ? game->unit_size() : 32.0f) / 2.0f;
    const Vector2 p = game->view_pointer();
    switch (id) {
        // Only the pointer's x counts for a dive: the height comes from the floor, and the check
        // in valid passes x alone.
        case DIVE: return {{{p.x, game->dive_floor() - r}, r}};
        case PORTAL: return {{game->portal_entrance(), 16.0f}, {{p.x, p.y - r}, r}};
        // Unlike the other moves, a pounce is centred on the pointer instead of standing on it.
        case POUNCE: return {{p, r}};
        default: return {{{p.x, p.y - r}, r}};
    }
}

bool TargetReticle::valid() const {
    // Every check gets the raw pointer, not the raised centre of a disc.
    const Vector2 p = game->view_pointer();
    switch (spell()) {
        case DIVE: return game->dive_spot_ok(p.x);
        case GATE: return game->gate_spot_valid(p);
        case BLINK: return game->blink_spot_valid(p);
        case SMOKE_STEP: return game->smoke_step_spot_valid(p);
        case POUNCE: return game->pounce_lands(p);
        case PORTAL: return game->portal_valid(p);
        case SIGIL: return game->spot_valid(p);
        default: return false;
    }
}

void TargetReticle::step(double delta) {
    phase.step(delta);
    const bool on = active();
    set_visible(on);
    if (on)
        for (ReticleLayer* l : _layers) l->queue_redraw();
}

}  // namespace qel

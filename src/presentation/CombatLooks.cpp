/*
 * Draws the combat records for lasting effects and chain bolts. Effects bring their own display
 * time, but bolt ages are kept here, in a map that each frame call rebuilds from the current
 * records. Drawing then looks up the age by the same key and skips bolts past the fade.
 */
#include "presentation/CombatLooks.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/LastingLooks.h"
#include "core/BookColours.h"
#include "match/HoldScenery.h"

namespace qel {

namespace {
// Bolts made in the same frame from the same first point share one key and so one age. The bolt
// must have at least one point.
CombatLooks::BoltKey key_of(const ChainLightning::Bolt& b) { return {b.made_frame, {b.points[0].x, b.points[0].y}}; }
Color lightened(int spell_id, float k) {
    const BookColour b = BookColours::element_colour(spell_id);
    // Moves the channel the fraction k of the way to white: 100 with k = 0.3 goes from about 0.39
    // to 0.57.
    const auto up = [k](int c) { return c / 255.0f + (1.0f - c / 255.0f) * k; };
    return Color(up(b.r), up(b.g), up(b.b));
}
}  // namespace

CombatLooks::CombatLooks(const Combat& combat) : Node2D("CombatLooks"), _combat(combat) { set_z_index(Z); }

void CombatLooks::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void CombatLooks::frame(double delta) {
    // A negative or non-finite delta counts as zero, so ages never run backwards or turn into NaN.
    const double dt = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
    // Building a fresh map forgets the ages of bolts that have left the records, which keeps it
    // from growing without end.
    std::map<BoltKey, double> next;
    for (const ChainLightning::Bolt& b : _combat.chain_lightning.bolts) {
        const auto it = _bolt_age.find(key_of(b));
        const double age = it == _bolt_age.end() ? 0.0 : it->second + dt;
        // A faded bolt is kept (at its age) so that it is not drawn again.
        next[key_of(b)] = age;
    }
    _bolt_age = std::move(next);
    queue_redraw();
}

std::size_t CombatLooks::bolts_shown() const {
    return static_cast<std::size_t>(std::count_if(
        _bolt_age.begin(), _bolt_age.end(), [](const auto& e) { return e.second < ChainLightning::BOLT_FADE_S; }));
}

void CombatLooks::on_draw(CanvasCommandList& canvas) {
    for (const PersistentEffect& e : _combat.persistent.persistent_effects)
        LastingLooks::draw_effect(canvas, e, e.shown_time);
    for (const ChainLightning::Bolt& b : _combat.chain_lightning.bolts) {
        const auto it = _bolt_age.find(key_of(b));
        // A bolt recorded since the last frame call has no age yet and is drawn as new.
        const double age = it == _bolt_age.end() ? 0.0 : it->second;
        if (age < ChainLightning::BOLT_FADE_S) LastingLooks::draw_bolt(canvas, b, lightened(b.spell_id, LIGHTEN), age);
    }
}

}  // namespace qel

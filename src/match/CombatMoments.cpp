/*
 * Copies match state into plain records for the listening views, changing nothing in the match.
 * units keeps references and health for comparing units, while cast keeps positions, minion kinds,
 * familiars and protection at the moment of a cast.
 */
#include "match/CombatMoments.h"

#include "match/Game.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

// in_tower gets an entry even for a missing or dead wendrel, so its index stays the seat number.
// The units list leaves dead wendrels out, but takes minions whatever their health.
UnitsMoment CombatMoments::units() const {
    const Game& g = _game;
    UnitsMoment now;
    if (!g.events().has_views()) return now;
    for (int s = 0; s < g.seat_count(); ++s) {
        Player* p = g.player(s);
        now.in_tower.push_back(p && p->is_in_tower);
        if (p && !g.player_dead(s)) now.units.push_back({ObjectRef<Node>(p), p->hp, s, s});
    }
    for (Creature* c : g.state().creatures)
        if (c) now.units.push_back({ObjectRef<Node>(c), c->hp(), c->owner_player_index, -1});
    return now;
}

// Unlike units, this skips minions without health. Each seat still gets a standing, and a missing
// player keeps the default position and 0 protection.
CastMoment CombatMoments::cast() const {
    const Game& g = _game;
    CastMoment at;
    if (!g.events().has_views()) return at;
    if (const Player* unit = g.unit_control().active_wendrel()) {
        at.has_caster = true;
        at.caster_off_ground = unit->flight_active || unit->is_in_tower;
        at.caster_at = unit->position;
    }
    for (const Creature* c : g.state().creatures)
        if (c && c->hp() > 0) at.living_minion_kinds.push_back(c->creature_type_id);
    if (const Familiars* familiars = g.familiars())
        for (const Familiars::SeatState& st : familiars->states()) at.familiars.push_back({st.key, st.book, st.charge});
    for (int s = 0; s < g.seat_count(); ++s) {
        const Player* p = g.player(s);
        SeatStanding seat{s, p && !g.player_dead(s), {}, 0};
        if (p) {
            seat.at = p->position;
            seat.protection = g.ports().ach_log ? g.ports().ach_log->protection_total(*p) : 0;
        }
        at.seats.push_back(seat);
    }
    return at;
}

}  // namespace qel

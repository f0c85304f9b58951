#pragma once
// What the match tells the awards and the achievement tally, as values: one
// kind per thing a rule decided. They travel inside one match event
// (TallyNoted), so a view that keeps no tally passes them over whole, and the
// tally's own visitor names every kind here (handles_every_tally_event).
//
// Where the tally judges what the match looked like at that moment (health
// at a turn's edges, who stood where when a spell was cast), the event
// carries that moment: the tally reads it after the tick, when the match
// has moved on.

#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "match/ShownSpell.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

// One unit's health; `wendrel_seat` is -1 for a minion. The reference is
// weak: a freed unit reads as gone.
struct UnitHealth {
    ObjectRef<Node> unit;
    int hp = 0;
    int seat = -1;
    int wendrel_seat = -1;
};
// Every standing unit's health and who stands in a tower, by seat.
struct UnitsMoment {
    std::vector<UnitHealth> units;
    std::vector<bool> in_tower;
};
// A seat as a cast finds it: standing, where, and how much protection it holds.
struct SeatStanding {
    int seat = -1;
    bool standing = false;
    Vec2 at;
    int protection = 0;
};
struct FamiliarCharge {
    int seat = -1;
    int book = 0;
    int charge = 0;
};
// The match around a paid cast: the casting unit (if any), the living
// minions' kinds, the familiars' charges and every seat's standing.
struct CastMoment {
    bool has_caster = false;
    bool caster_off_ground = false;
    Vec2 caster_at;
    std::vector<int> living_minion_kinds;
    std::vector<FamiliarCharge> familiars;
    std::vector<SeatStanding> seats;
};

// --- the match's course -------------------------------------------------------------
struct TallySeated {
    int seats = 0;
};
// `healths`: every seat's wendrel health (0 when fallen).
struct TallyTurnOpened {
    int seat = 0;
    int turn_number = 0;
    std::vector<int> healths;
    UnitsMoment now;
};
struct TallyTurnClosed {
    int seat = 0;
    UnitsMoment now;
};
// A shot is released for the turn's cast.
struct TallyCastApplied {};
struct TallyWendrelFell {
    int fallen_seat = -1;
    int current_seat = -1;
    int turn_number = 0;
    double x = 0.0;
    bool wet = false;
};
// The verdict (-1 for a draw), before the lobby hears it.
struct TallyMatchEnded {
    int winner = -1;
    UnitsMoment now;
};
// A wendrel's height at this tick.
struct TallyHeight {
    int seat = -1;
    double y = 0.0;
};

// --- combat's statistics ---------------------------------------------------------------
struct TallyBlastCaught {
    int attacker = -1;
    int dealt = 0;
    bool automatic = false;
};
struct TallyDamage {
    int attacker = -1;
    int amount = 0;
    int target_wendrel = -1;
    bool target_survives = false;
    bool target_is_tree = false;
    bool by_imp_arrow = false;
    bool by_dragon = false;
    bool by_minion = false;
    bool automatic = false;
};
struct TallyHealed {
    int seat = -1;
    int amount = 0;
};
struct TallySummoned {
    int seat = -1;
    int how_many = 0;
};
struct TallyMonkeyDied {
    int killer = -1;
};
// `details`: the hit's detail fields (an object).
struct TallyHit {
    int target = -1;
    int attacker = -1;
    ShownSpell spell;
    double caster_x = 0.0;
    bool by_minion = false;
    bool automatic = false;
    int amount = 0;
    nlohmann::json details;
};
struct TallyMinionHurt {
    int owner = -1;
    int amount = 0;
};
struct TallyDrained {
    int seat = -1;
    int amount = 0;
};
struct TallySpellCast {
    int seat = -1;
    ShownSpell spell;
    CastMoment moment;
};
// A minion about to change owner: its kind and whether it carries a
// wendrel of another seat.
struct TallyRaised {
    int caster = -1;
    int minion_kind = 0;
    bool carries_other_rider = false;
};

// --- what units tell ---------------------------------------------------------------------
struct TallySunk {
    int seat = -1;
};
// A sinking wendrel and the kinds of protection it held.
struct TallySank {
    int seat = -1;
    int kinds = 0;
};
struct TallyJumped {
    int seat = -1;
};
struct TallyStepped {
    int seat = -1;
    int steps = 0;
};
struct TallyJarDestroyed {
    int owner = -1;
    int by = -1;
};

using TallyEvent = std::variant<TallySeated, TallyTurnOpened, TallyTurnClosed, TallyCastApplied, TallyWendrelFell,
                                TallyMatchEnded, TallyHeight, TallyBlastCaught, TallyDamage, TallyHealed, TallySummoned,
                                TallyMonkeyDied, TallyHit, TallyMinionHurt, TallyDrained, TallySpellCast, TallyRaised,
                                TallySunk, TallySank, TallyJumped, TallyStepped, TallyJarDestroyed>;

}  // namespace qel

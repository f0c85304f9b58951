/*
 * Drops globs along a unit's path by comparing its position with the last marked point. The parent
 * game's tick supplies the seat in play, and a turn start of the trail's own seat refills the
 * budget and resets the mark. Once the owner is dead or out of the form, the trail expires for
 * good.
 */
#include "forms/FirewalkTrail.h"

#include <bit>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "forms/FlameForm.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

FirewalkTrail::FirewalkTrail(std::string name) : Node(std::move(name)) {
    set_fixed_process(true);
    // After the controller, the units and the shots' step.
    set_process_priority(MatchCombat::SHOT_STEP_PRIORITY + 2);
    set_process_mode(ProcessMode::PAUSABLE);
}

void FirewalkTrail::setup(Combat& g, const UnitRef& owner, int seat) {
    game = &g;
    owner_entity = owner;
    owner_index = seat;
    if (owner.alive()) _last = owner.position();
    add_to_group("turn_start_listeners");
}

void FirewalkTrail::on_turn_start(int seat) {
    if (expired || seat != owner_index) return;
    budget = BUDGET;
    if (owner_entity.alive()) _last = owner_entity.position();
}

void FirewalkTrail::on_fixed_process(double delta) {
    (void)delta;
    const auto* g = dynamic_cast<const Game*>(parent());
    if (!g || !g->game_started() || g->hold().on() || g->replaying()) return;
    step(g->current_player_index());
}

void FirewalkTrail::step(int playing) {
    if (expired) return;
    const Player* p = owner_entity.player();
    if (!game || !p || !owner_entity.alive() || !p->flame_form) {
        expired = true;
        if (parent()) queue_free();
        return;
    }
    const Point2 at = owner_entity.position();
    if (p->hp <= 0 || playing != owner_index) {
        // The mark follows the owner outside its turn, so distance it is thrown then does not
        // count toward a glob.
        _last = at;
        return;
    }
    if (budget <= 0) return;
    if (DetMath::dist(_last, at) >= SPACING) {
        // One glob a tick at most: a jump of 60 px costs one unit of budget, and the 36 px beyond
        // the spacing are not carried over.
        _last = at;
        --budget;
        _drop();
    }
}

void FirewalkTrail::_drop() {
    if (!_glob_read) {
        // Set before the lookup, so a missing record is looked up once and not at each drop.
        _glob_read = true;
        _glob = FlameForm::record(GLOB);
    }
    if (!_glob) return;
    const Point2 at = owner_entity.position();
    const Point2 feet{at.x, at.y + owner_entity.size() / 2.0 - 4.0};
    if (FlameForm::make_glob(*game, _glob, feet, Point2{0.0, 1.0}, owner_entity, Point2{0.0, 0.0})) ++drops;
}

void FirewalkTrail::hash_into(std::vector<int64_t>& out) const {
    // The coordinates go in bit for bit, so even the smallest difference in position shows in the
    // hash.
    out.insert(out.end(), {expired ? 1 : 0, budget, std::bit_cast<int64_t>(_last.x), std::bit_cast<int64_t>(_last.y)});
}

}  // namespace qel

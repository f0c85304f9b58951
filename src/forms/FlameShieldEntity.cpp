/*
 * Keeps a flame roof on its owner: `setup` binds the two, `step` follows the owner and bends
 * shots, and `tick_turn` renews or ends the roof. They share `_age`, which stays at zero until
 * something is bent, then counts toward the spent age and is reset by a turn tick.
 */
#include "forms/FlameShieldEntity.h"

#include <bit>
#include <cmath>

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "forms/FlameBend.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }
}  // namespace

void FlameShieldEntity::setup(const SpellPtr& spell, const UnitRef& owner, int seat, Combat& game) {
    _spell = spell;
    owner_entity = owner;
    owner_index = seat;
    game_ref = &game;
    follows_owner = true;
    _turns_left = spell ? spell->deflection_duration_turns : 0;
    if (const Player* p = owner.player()) owner_size = p->CHARACTER_SIZE;
    else if (const Creature* c = owner.creature()) owner_size = c->creature_size();
    if (owner.alive()) {
        const Point2 at = owner.position();
        position = Point2{at.x, at.y + owner_size / 2.0};
    }
}

// The aimed point is ignored, because the position comes from the owner.
void FlameShieldEntity::deploy_on_terrain(Point2, int) {}

void FlameShieldEntity::tick_turn() {
    if (expired) return;
    // With 2 turns, the first tick wakes the shield and the second expires it. A count that starts
    // at 0 never runs down, so turns alone don't end such a shield.
    if (_turns_left > 0 && --_turns_left == 0) {
        _expire();
        deflection_active = false;
        return;
    }
    _age = 0;
    deflection_active = true;
}

void FlameShieldEntity::step() {
    if (expired) return;
    if (!game_ref || !owner_entity.alive()) {
        _expire();
        deflection_active = false;
        return;
    }
    _counter = (_counter + 1) % 16;
    const Point2 at = owner_entity.position();
    position = Point2{at.x, at.y + owner_size / 2.0};
    // Checked after the move, so a spent shield still follows its owner and animates.
    if (spent()) {
        deflection_active = false;
        return;
    }
    if (_age > 0) ++_age;
    _age += FlameBend::bend_all(*game_ref, position, owner_size);
    _push_minions();
}

void FlameShieldEntity::_push_minions() {
    // The push is the match's rule (see MatchRules::minion_lateral_push).
    const auto push = game_ref->rules().minion_lateral_push;
    if (!push) return;
    for (Creature* c : game_ref->creatures()) {
        if (!c || c->is_being_freed() || c->owner_player_index == owner_index) continue;
        const double h = c->position.x - position.x;
        const double v = c->position.y - position.y;
        // Y grows downward, so v < 0 means the minion is above. One exactly overhead (h = 0) is
        // pushed to the right.
        if (v < 0.0 && std::fabs(h) <= PUSH_REACH) push(*c, h >= 0.0 ? PUSH : -PUSH);
    }
}

// The hold counters are left out, as they only feed the picture.
void FlameShieldEntity::hash_into(std::vector<int64_t>& out) const {
    out.insert(out.end(), {int64_t{7101}, owner_index, expired ? 1 : 0, deflection_active ? 1 : 0, _age, _turns_left,
                           _counter, bits(_accum), bits(position.x), bits(position.y)});
}

}  // namespace qel

// The match rules the combat side asks of the controller: the win check,
// sides, turns, digging, a mount's soak, and the looks of volcano puffs,
// smoke bursts and booms.

#include "match/GameCombat.h"

#include <algorithm>

#include "core/DetMath.h"
#include "core/MountRules.h"
#include "match/Game.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void GameCombat::_check_win_condition() { _game.verdict().check(false); }

void GameCombat::_spawn_smoke_burst(Point2 at) { _game.events().add(BurstShown{at.narrow(), SMOKE_BURST_SHEET, 1.0}); }

// Called from the constructor. The handler captures this, so it relies on the object staying at
// the same address while connected.
void GameCombat::_show_volcano_puffs() {
    volcanoes.puffed.connect([this](Point2 at, Point2 velocity, bool fire, int start_age) {
        _game.events().add(
            PuffShown{fire ? PuffShown::FIRE : PuffShown::SMOKE, at.narrow(), velocity.narrow(), start_age, fire});
    });
}

// Without team mode, or for a seat outside the team list, each seat is its own side. With teams
// {0, 1, 0}, seats 0 and 2 are side 0, while seat 3 stays 3 and seat -1 stays -1.
int GameCombat::_side_of(int seat) const {
    if (_game.state().team_mode && seat >= 0 && seat < static_cast<int>(_game.state().player_teams.size()))
        return _game.state().player_teams[static_cast<size_t>(seat)];
    return seat;
}

int GameCombat::_turn_number() const { return _game.turns().number(); }

void GameCombat::_dig_circle(Point2 at, double radius) {
    _game.arena_edges().destroy_terrain_circle(at.narrow(), radius);
}

// Returns the damage left for the rider. Each early return hands back the full damage and leaves
// the mount untouched.
int GameCombat::_mount_soak(const UnitRef& unit, int damage, Point2 at, double radius, const Spell& spell) {
    if (damage <= 0) return damage;
    RidingUnit* face = nullptr;
    bool rider_undead = false;
    if (Player* p = unit.player()) {
        if (!p->is_mounted) return damage;
        face = p->mount();
        rider_undead = p->is_undead || p->is_lich;
    } else if (Creature* c = unit.creature()) {
        if (!c->is_mounted) return damage;
        face = c->mount();
        rider_undead = c->is_undead;
    }
    Creature* mount = Creature::of(face);
    if (!mount || mount->creature_hp <= 0) return damage;
    // A living mount does not shield an undead rider, nor the other way round.
    if (mount->is_undead != rider_undead) return damage;
    // A moving mount soaks whatever the distance or knockback; only one at rest has to pass the
    // test below.
    const bool moving = mount->mover && (mount->mover->vel_x != 0.0 || mount->mover->vel_y != 0.0);
    if (!moving) {
        // With radius 30 and a mount of size 40 the reach is 50: a blast at distance 49 is soaked
        // if the spell has knockback, one at exactly 50 is not.
        const double reach = radius + MountRules::size_of(mount->riding()) / 2.0;
        const double d = DetMath::dist(Point2::of(mount->position).narrow(), at.narrow());
        if (spell.knockback_force <= 0.0 || d >= reach) return damage;
    }
    // Capped at the mount's health: 30 damage against 12 health costs the mount 12 and leaves 18
    // for the rider.
    const int share = std::min(damage, mount->creature_hp);
    if (share <= 0) return damage;
    mount->take_damage(share, true);
    return damage - share;
}

// Needs both a recorder and a listening view, since the boom travels as an event.
void GameCombat::_record_boom(Point2 pos, const Spell* spell) {
    if (_game.recording().recorder() && _game.events().has_views())
        _game.events().add(BoomRecorded{pos.x, pos.y, ShownSpell::of(spell)});
}

}  // namespace qel

#pragma once
// A test's answer to what the combat side shows, sounds, records and
// tallies: nothing is drawn or heard, and the calls the tests read are
// noted (minions' deaths, frost puffs, hits, raised minions).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/CombatTally.h"
#include "combat/CombatViews.h"
#include "core/Spell.h"
#include "units/Creature.h"

namespace qel::test {

class NotingCombatViews : public CombatViews, public CombatTally {
public:
    struct Hit {
        int target_seat;
        int damage;
        std::map<std::string, int64_t, std::less<>> tags;
    };
    // Creature types of the minions whose death sounded, in order.
    std::vector<int> deaths;
    std::vector<Point2> frost_puffs;
    std::vector<Point2> frost_puff_velocities;
    std::vector<Hit> hits;
    // (seat, the minion's owner when heard) of every raised minion.
    std::vector<std::pair<int, int>> raised;
    // Every classic spell bank sound heard, by id.
    std::vector<int> bank_sounds;

    void _spawn_explosion_at(Point2, const Spell&, bool) override {}
    void _spawn_unit_puff(Point2, const Spell&) override {}
    void _spawn_arcane_effect(Point2) override {}
    void _spawn_light_burst(Point2) override {}
    void _frost_puff(Point2 at, Point2 velocity16) override {
        frost_puffs.push_back(at);
        frost_puff_velocities.push_back(velocity16);
    }
    void _lightning_crackle(Point2, Point2) override {}
    void _cast_sound(Point2, const Spell&) override {}
    void _impact_sound(Point2, const Spell&) override {}
    void _summon_sound(Point2, const Spell&) override {}
    void _death_sound(Creature& c) override { deaths.push_back(c.creature_type_id); }
    void _bounce_sound(Point2, const Spell*) override {}
    void _bank_sound(int id) override { bank_sounds.push_back(id); }
    std::unique_ptr<ProjectileFlightSound> _start_flight_sound(const Projectile&) override { return nullptr; }
    void _record_boom(Point2, const Spell*) override {}

    void _award_blast_caught(int, int) override {}
    void _award_damage(int, int, int, bool, bool, bool, bool, bool) override {}
    void _award_healed(int, int) override {}
    void _award_summoned(int, int) override {}
    void _award_monkey_died(int) override {}
    void _ach_hit(int target_seat, int, const Spell& spell, double, bool, int damage) override {
        hits.push_back({target_seat, damage, spell.tags});
    }
    void _ach_hurt_minion(int, int) override {}
    void _ach_cast(int, const Spell&) override {}
    void _ach_raised(int seat, Creature& c) override { raised.emplace_back(seat, c.owner_player_index); }
    void _ach_drained(int, int) override {}
};

}  // namespace qel::test

#pragma once
// Scripted answers to what the combat side asks of the match around it,
// one fake per port. Each starts with the headless driver's answers (every
// seat its own side, nothing hidden, no bars, no child shots, no ring
// builder, pictures as they are) and notes the calls the combat side makes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/CombatPorts.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "support/NotingCombatViews.h"

namespace qel::test {

struct FakeCombatRules : CombatRules {
    // Buffs held by (seat, type); none elsewhere.
    std::map<std::pair<int, std::string>, int> buffs;
    bool below_floor = false;
    bool spends_turn = false;
    int _mount_soak(const UnitRef&, int damage, Point2, double, const Spell&) override { return damage; }
    int _side_of(int seat) const override { return seat; }
    bool _map_events_started() const override { return false; }
    bool _turn_opening() const override { return false; }
    int _turn_number() const override { return 0; }
    int _buff_count(int seat, const std::string& type) const override {
        const auto it = buffs.find({seat, type});
        return it == buffs.end() ? 0 : it->second;
    }
    bool _seat_below_floor(int) const override { return below_floor; }
    void _cast_spends_turn() override { spends_turn = true; }
};

struct FakeCombatSmoke : CombatSmoke {
    // (unit id, turns) of every vanish.
    std::vector<std::pair<uint64_t, int>> vanished;
    void _smoke_turn_start(int) override {}
    bool _smoke_hidden(const UnitRef&) override { return false; }
    void _smoke_end_vanish(const UnitRef&) override {}
    void _smoke_set_vanish(const UnitRef& u, int turns) override { vanished.emplace_back(u.id(), turns); }
    bool _smoke_hidden_from(const UnitRef&, const UnitRef&) override { return false; }
    void _smoke_struck(const UnitRef&) override {}
    bool _smoke_marked_by(const UnitRef&, const UnitRef&) override { return false; }
};

struct FakeCombatSpellBars : CombatSpellBars {
    // Spell names of the charges given back to the current seat's bar, and
    // (seat, spell name) of those given back to a seat's own bar.
    std::vector<std::string> current_refunds;
    std::vector<std::pair<int, std::string>> refunds;
    std::vector<std::string> bars_reset_except;
    void _refresh_spell_bar(int) override {}
    void _update_hud() override {}
    void _refund_charge(const Spell& s) override { current_refunds.push_back(s.spell_name); }
    void _refund_charge_to(int seat, const Spell& s) override { refunds.emplace_back(seat, s.spell_name); }
    void _reset_spell_bars_except(const Spell& s) override { bars_reset_except.push_back(s.spell_name); }
};

struct FakeCombatBuilders : CombatBuilders {
    void _spawn_secondary_projectiles(Point2, const Spell&, Point2) override {}
    bool _start_ring_builder(const RingPlan&) override { return false; }
    std::shared_ptr<const Image> _quantize_to_palette(std::shared_ptr<const Image> picture) override { return picture; }
};

struct FakeHealOrbs : HealOrbs {
    int sent = 0;
    void send_heal_orb(Point2, const UnitRef&) override { ++sent; }
};

// One of each, handed to a combat side as its ports.
struct FakeCombatPorts {
    FakeCombatRules rules;
    FakeCombatSmoke smoke;
    FakeCombatSpellBars spell_bars;
    FakeCombatBuilders builders;
    FakeHealOrbs heal_orbs;
    NotingCombatViews views;
    CombatPorts ports() { return CombatPorts{rules, smoke, spell_bars, builders, heal_orbs, views, views}; }
};

}  // namespace qel::test

#pragma once
// The headless combat driver's own answers to what the combat side asks of
// the match around it: every seat its own side, no turn count, no map
// events, buffs, water floor, smoke or spell bars, no child shots or ring
// builder, pictures as they are, no heal orbs, and nothing shown, sounded or
// tallied (the calls the tests read are noted). The driver's tests, the
// determinism probe and the benchmarks run on these answers.

#include "combat/CombatPorts.h"
#include "support/NotingCombatViews.h"

namespace qel {

class DriverCombatAnswers : public CombatRules,
                            public CombatSmoke,
                            public CombatSpellBars,
                            public CombatBuilders,
                            public HealOrbs {
public:
    CombatPorts ports() { return CombatPorts{*this, *this, *this, *this, *this, views, views}; }
    test::NotingCombatViews views;

    int _mount_soak(const UnitRef& unit, int damage, Point2 at, double radius, const Spell& spell) override;
    int _side_of(int seat) const override { return seat; }
    bool _map_events_started() const override { return false; }
    bool _turn_opening() const override { return false; }
    int _turn_number() const override { return 0; }
    int _buff_count(int seat, const std::string& type) const override;
    bool _seat_below_floor(int seat) const override;
    void _cast_spends_turn() override {}

    void _smoke_turn_start(int seat) override;
    bool _smoke_hidden(const UnitRef& unit) override;
    void _smoke_end_vanish(const UnitRef& unit) override;
    void _smoke_set_vanish(const UnitRef& unit, int turns) override;
    bool _smoke_hidden_from(const UnitRef& caster, const UnitRef& unit) override;
    void _smoke_struck(const UnitRef& caster) override;
    bool _smoke_marked_by(const UnitRef& unit, const UnitRef& caster) override;

    void _refresh_spell_bar(int seat) override;
    void _update_hud() override {}
    void _refund_charge(const Spell& record) override;
    void _refund_charge_to(int seat, const Spell& record) override;
    void _reset_spell_bars_except(const Spell& spent) override;

    void _spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity) override;
    bool _start_ring_builder(const RingPlan& plan) override;
    std::shared_ptr<const Image> _quantize_to_palette(std::shared_ptr<const Image> picture) override { return picture; }

    void send_heal_orb(Point2 from, const UnitRef& to) override;
};

}  // namespace qel

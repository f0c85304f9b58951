#pragma once
// The named null objects of the combat, unit and look ports: neutral answers
// the root binds where nothing is drawn or the shipped program has no real
// answer yet. Each one says why through its marker; one standing in for an
// answer still to be built carries the title of the work that binds it (the
// port table test lists those).

#include <memory>

#include "app/NullPorts.h"
#include "combat/HealOrbs.h"
#include "units/CreatureLook.h"
#include "units/PlayerLook.h"
#include "units/UnitLooks.h"

namespace qel {

// No orb flies from a drain payout to the caster it heals (a fixture that
// draws nothing); the blast pays the health itself.
class NullHealOrbs final : public HealOrbs, public NullPortMarker {
public:
    void send_heal_orb(Point2 from, const UnitRef& to) override {
        (void)from;
        (void)to;
    }
    NullPortNote null_port() const override {
        return {"NullHealOrbs", "nothing is drawn: the heal itself is paid", ""};
    }
};

// The steps of a wendrel no view draws: nothing is drawn or heard.
class NullPlayerLook : public PlayerLook, public NullPortMarker {
public:
    void rebuild(Player&) override {}
    void refresh_facing(Player&) override {}
    void refresh_tower_preview(Player&) override {}
    void step_footsteps(Player&) override {}
    void step_limbs(Player&, double) override {}
    void test_landing_sound(Player&) override {}
    void show_stun_birds(Player&, bool, double) override {}
    void emit_flight_puff(Player&, Vec2, bool) override {}
    void tower_entered(Player&) override {}
    void tower_left(Player&) override {}
    void transform_visual_set(Player&) override {}
    void start_charge_sound(Player&) override {}
    void stop_charge_sound(Player&) override {}
    void flame_aura(Player&) override {}
    NullPortNote null_port() const override {
        return {"NullPlayerLook", "a wendrel no view draws: its drawing steps have nothing to draw", ""};
    }
};

// The steps of a minion no view draws: nothing is drawn or heard.
class NullCreatureLook : public CreatureLook, public NullPortMarker {
public:
    void rebuild(Creature&, const CreatureLookChoice&) override {}
    void refresh(Creature&) override {}
    void redraw(Creature&) override {}
    void refresh_facing(Creature&) override {}
    void refresh_tower_preview(Creature&) override {}
    void upkeep(Creature&, double) override {}
    void step_walk(Creature&, double) override {}
    void step_anim_speed(Creature&) override {}
    void play_attack(Creature&) override {}
    void swing(Creature&, Vec2, int) override {}
    void stun_birds(Creature&, bool) override {}
    void fist_armed(Creature&, bool) override {}
    void shield_glow(Creature&) override {}
    void bubble(Creature&) override {}
    void silhouette_set(Creature&) override {}
    void hitbox_resized(Creature&) override {}
    void start_charge_sound(Creature&) override {}
    void stop_charge_sound(Creature&) override {}
    void puff_body(Creature&, double) override {}
    void swim_bob(Creature&) override {}
    void tree_sparkle(Creature&, double) override {}
    NullPortNote null_port() const override {
        return {"NullCreatureLook", "a minion no view draws: its drawing steps have nothing to draw", ""};
    }
};

// Every new unit starts undrawn; on screen the match's looks dress it when
// they first see it, so no kind needs more from here.
class NullUnitLooks final : public UnitLooks, public NullPortMarker {
public:
    std::unique_ptr<PlayerLook> player_look() override { return std::make_unique<NullPlayerLook>(); }
    std::unique_ptr<CreatureLook> creature_look() override { return std::make_unique<NullCreatureLook>(); }
    NullPortNote null_port() const override {
        return {"NullUnitLooks", "units start undrawn; the match's looks dress each one a view draws", ""};
    }
};

class NullLookPorts {
public:
    // Stateless, shared by every match of the process.
    static const std::shared_ptr<NullHealOrbs>& no_heal_orbs() {
        static const std::shared_ptr<NullHealOrbs> none = std::make_shared<NullHealOrbs>();
        return none;
    }
    static HealOrbs& heal_orbs() { return *no_heal_orbs(); }
    static const std::shared_ptr<NullUnitLooks>& no_unit_looks() {
        static const std::shared_ptr<NullUnitLooks> none = std::make_shared<NullUnitLooks>();
        return none;
    }
    // The steps of a unit made outside a match (tests, tools).
    static std::unique_ptr<PlayerLook> player_look() { return std::make_unique<NullPlayerLook>(); }
    static std::unique_ptr<CreatureLook> creature_look() { return std::make_unique<NullCreatureLook>(); }
};

}  // namespace qel

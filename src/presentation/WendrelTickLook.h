#pragma once
// The drawing and sound steps a wendrel runs inside its tick, for a wendrel
// drawn by a WendrelLook: footsteps while it walks on the ground, the landing
// sound after four ticks in the air, the flight puffs and void wisps. They
// read the unit and write nothing it reads; their puffs take their drift from
// private generators, so machines that hear or show different things stay in
// step.

#include <functional>

#include "platform/scene/ObjectRef.h"
#include "units/PlayerLook.h"

namespace qel {

class Node;
class OneShotPlayer;
class WendrelLook;

class WendrelTickLook : public PlayerLook {
public:
    static constexpr double FOOTSTEP_PHASE_PER_TICK = 0.4;
    static constexpr int LANDING_MIN_AIR_TICKS = 4;
    static constexpr double TICK = 1.0 / 60.0;

    // `puffs`: where flight puffs and void wisps are put (world space).
    WendrelTickLook(WendrelLook* look, Node* puffs);

    // Whether this machine's side cannot see the wendrel (its steps are silent
    // here and its puffs not shown); unset: seen.
    std::function<bool(const Player&)> unseen;

    // The figure these steps belong to (the staff effects read its limbs and facing).
    WendrelLook* figure() const { return _look.get(); }
    // The figure drawing a wendrel, when its steps are these; null otherwise.
    static WendrelLook* figure_of(const Player& p);

    void step_footsteps(Player& p) override;
    void test_landing_sound(Player& p) override;
    void emit_flight_puff(Player& p, Vec2 at, bool void_wisp) override;
    // The picked spell's charging sound, from the charge's start to its
    // release, on the effects bus (the master bus without one), playing on
    // through pauses and holds.
    void start_charge_sound(Player& p) override;
    void stop_charge_sound(Player& p) override;
    OneShotPlayer* charge_player() const { return _charge.get(); }
    // The figure draws these from the wendrel's state on its own sync.
    void rebuild(Player&) override {}
    void refresh_facing(Player&) override {}
    void refresh_tower_preview(Player&) override {}
    // The figure's limbs move once per tick, by the tick's step.
    void step_limbs(Player& p, double delta) override;
    void show_stun_birds(Player& p, bool shown, double size) override;
    void tower_entered(Player&) override {}
    void tower_left(Player&) override {}
    void transform_visual_set(Player&) override {}
    void flame_aura(Player&) override {}

    // One footstep step of `step` seconds (the tick passes 1/60).
    void _update_walk_sound(Player& p, double step);
    void _update_landing_sound(Player& p);

    double _footstep_phase = 0;
    double _walk_sound_prev_x = 0;
    int _air_ticks = 0;

private:
    void _play(Player& p, int bank_id);
    bool _unseen(const Player& p) const { return unseen && unseen(p); }

    ObjectRef<WendrelLook> _look;
    ObjectRef<Node> _puffs;
    ObjectRef<OneShotPlayer> _charge;
};

}  // namespace qel

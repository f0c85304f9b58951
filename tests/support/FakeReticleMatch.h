#pragma once
// A scripted view of the match for the reticles: every answer is a field a
// test sets. It starts as a match whose seat aims nothing with its unit at
// (400, 300) and the pointer at (500, 300), where every spot check passes
// but the pounce, blink, smoke step and plain spot.

#include "presentation/ReticleMatch.h"

namespace qel::test {

struct FakeReticleMatch : ReticleMatch {
    bool hidden = false, summoning = false, walling = false, targeting = false, aiming = false;
    int chosen = -1, target = -1;
    Vector2 pointer{500, 300};
    Vector2 unit_at{400, 300};
    float radius = 14.0f;
    float size = 40.0f;
    bool ok = true, lands = false, blink_ok = false, smoke_step_ok = false, spot_ok = false;
    bool blocked_exit = false, blocked_entrance = false;
    Vector2 entrance{420, 320};
    float floor = 900.0f;

    bool exists() const override { return true; }
    bool turn_is_private() const override { return hidden; }
    Vector2 view_pointer() const override { return pointer; }
    bool has_unit() const override { return true; }
    Vector2 unit_position() const override { return unit_at; }
    float unit_radius() const override { return radius; }
    float unit_size() const override { return size; }
    int spell_id() const override { return chosen; }
    bool summon_placing() const override { return summoning; }
    bool wall_placing() const override { return walling; }
    bool teleport_active() const override { return targeting; }
    int teleport_spell() const override { return target; }
    bool plain_aim() const override { return aiming; }
    bool summon_spot_ok(Vector2) const override { return ok; }
    bool gate_spot_valid(Vector2) const override { return ok; }
    bool blink_spot_valid(Vector2) const override { return blink_ok; }
    bool smoke_step_spot_valid(Vector2) const override { return smoke_step_ok; }
    bool pounce_lands(Vector2) const override { return lands; }
    bool portal_valid(Vector2) const override { return !blocked_exit && !blocked_entrance; }
    bool spot_valid(Vector2) const override { return spot_ok; }
    Vector2 portal_entrance() const override { return entrance; }
    bool dive_spot_ok(float) const override { return ok; }
    float dive_floor() const override { return floor; }
};

}  // namespace qel::test

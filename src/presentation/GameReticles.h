#pragma once
// The reticles' view of a running match: its acting unit, pointer and click
// modes, and the combat side's spot rules on the pointer (pure queries).

#include "presentation/ReticleMatch.h"

namespace qel {

class Combat;
class Game;

class GameReticles : public ReticleMatch {
public:
    GameReticles(Game& game, Combat& combat) : _game(game), _combat(combat) {}

    bool exists() const override { return true; }
    bool turn_is_private() const override;
    Vector2 view_pointer() const override;
    bool has_unit() const override;
    Vector2 unit_position() const override;
    float unit_radius() const override;
    float unit_size() const override;
    int spell_id() const override;
    bool summon_placing() const override;
    bool wall_placing() const override;
    bool teleport_active() const override;
    int teleport_spell() const override;
    // Aiming a plain shot: the AIM phase with no click mode or targeting open.
    bool plain_aim() const override;
    bool summon_spot_ok(Vector2 at) const override;
    bool gate_spot_valid(Vector2 at) const override;
    bool blink_spot_valid(Vector2 at) const override;
    bool smoke_step_spot_valid(Vector2 at) const override;
    bool pounce_lands(Vector2 at) const override;
    bool portal_valid(Vector2 at) const override;
    bool spot_valid(Vector2 at) const override;
    Vector2 portal_entrance() const override;
    bool dive_spot_ok(float x) const override;
    float dive_floor() const override;

private:
    Game& _game;
    Combat& _combat;
};

}  // namespace qel

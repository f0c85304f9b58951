#pragma once
// The drawing-only shot behaviours ("light_glow", "shock_bomb_explosion")
// as the combat side's projectiles run them: a projectile behaviour whose
// hooks only forward to the effect behaviour, with the shot offered to it
// through FxProjectile. The effects hang on an anchor node in the match's
// effects layer that follows the shot (the shots step outside the scene
// tree). Every hook answers "not handled", so a shot flies, contacts and
// blasts the same whether the behaviour exists or not.
#include <memory>

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/FxBehaviors.h"

namespace qel {

class MatchFx;

class ShotFx : public ProjectileBehavior, public FxProjectile {
public:
    explicit ShotFx(std::unique_ptr<FxProjectileBehavior> fx);
    ~ShotFx() override;
    // Puts both names into the behaviour table (replacing the plain ones).
    static bool register_behaviors();

    FxProjectileBehavior& effect() const { return *_fx; }

    // --- ProjectileBehavior ----------------------------------------------------
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    // --- FxProjectile ------------------------------------------------------------
    Node2D* fx_node() override { return _anchor.get(); }
    Node* fx_game() const override;
    Vector2 fx_position() const override;
    Vector2 fx_velocity() const override;
    bool fx_exploded() const override;
    int fx_ticks() const override;
    const Spell* fx_spell() const override;
    void fx_end_quietly() override;

private:
    bool _bind(Projectile& p);
    std::unique_ptr<FxProjectileBehavior> _fx;
    Projectile* _shot = nullptr;  // the owner of this behaviour: lives as long as it
    ObjectRef<MatchFx> _match;
    ObjectRef<Node2D> _anchor;
};

}  // namespace qel

#pragma once
// The projectile behaviours that only draw: the light glow ("light_glow")
// and the shock bomb explosion ("shock_bomb_explosion"). The projectile
// calls the hooks below (set-up, each 50 Hz step, explosion);
// register_behaviors() puts both names into the behaviour table.
#include "core/SpellBehavior.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/FxSeams.h"

namespace qel {

class LightGlow;

class FxProjectileBehavior : public SpellBehavior {
public:
    virtual void setup(FxProjectile& proj) { (void)proj; }
    virtual void tick(FxProjectile& proj, double delta) { (void)proj, (void)delta; }
    virtual void on_explode(FxProjectile& proj, Vector2 at, double radius) { (void)proj, (void)at, (void)radius; }
};

class LightGlowBehavior : public FxProjectileBehavior {
public:
    static constexpr const char* NAME = "light_glow";
    void setup(FxProjectile& proj) override;
    void tick(FxProjectile& proj, double delta) override;
    void on_explode(FxProjectile& proj, Vector2 at, double radius) override;
    LightGlow* glow() const { return _glow.get(); }

private:
    ObjectRef<LightGlow> _glow;
    int _counter = 0;
};

class ShockBombExplosion : public FxProjectileBehavior {
public:
    static constexpr const char* NAME = "shock_bomb_explosion";
    static constexpr int RAY_COUNT = 10;
    static constexpr int RAY_RADIUS = 96;
    static constexpr int RAY_BIAS_Y = -32;
    static constexpr double SOURCE_PI = 3.14;
    void on_explode(FxProjectile& proj, Vector2 at, double radius) override;
};

class FxBehaviors {
public:
    // Adds both factories; false when either name is already taken.
    static bool register_behaviors();
};

}  // namespace qel

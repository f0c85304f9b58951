/*
 * Ties projectiles to their light and lightning effects through behaviours registered by name. One
 * makes a glow at setup, keeps it in step with the projectile on each tick, may lay a trail of
 * sparks, and leaves a burst at the explosion. The other keeps no state and sends out crackles
 * when its projectile explodes.
 */
#include "presentation/FxBehaviors.h"

#include <cmath>

#include "core/BehaviorRegistry.h"
#include "core/DetMath.h"
#include "core/Spell.h"
#include "presentation/GlowTrail.h"
#include "presentation/LightBurst.h"
#include "presentation/LightGlow.h"
#include "presentation/LightningField.h"

namespace qel {

void LightGlowBehavior::setup(FxProjectile& proj) {
    const Spell* s = proj.fx_spell();
    auto glow = std::make_unique<LightGlow>();
    glow->mode = s ? s->light_glow_mode : LightGlow::MODE_BOLT;
    glow->core = s ? static_cast<float>(s->light_glow_core) : 0.0f;
    glow->radius = s ? static_cast<float>(s->light_glow_radius) : 16.0f;
    Node2D* node = proj.fx_node();
    if (!node) return;
    // An orbit glow becomes the projectile's sibling, set at the global origin and given positions
    // by tick, so it does not move with the node. It copies the projectile's z index for the same
    // reason. Other modes hang below the node and are carried along.
    if (glow->mode == LightGlow::MODE_ORBIT) {
        Node* parent = node->parent();
        if (!parent) return;
        glow->source = node;
        glow->set_z_index(node->z_index());
        LightGlow* g = parent->add(std::move(glow));
        g->set_global_position({0, 0});
        _glow = g;
    } else {
        _glow = node->add(std::move(glow));
    }
}

void LightGlowBehavior::tick(FxProjectile& proj, double) {
    const Spell* s = proj.fx_spell();
    if (s && s->light_trail && !proj.fx_exploded()) {
        Vector2 p = proj.fx_position();
        const float ox = s->light_trail_orbit.x, oy = s->light_trail_orbit.y;
        if (ox != 0.0f || oy != 0.0f) {
            _counter += LightGlow::COUNTER_STEP;
            // 128 counts make SOURCE_PI, half a turn when that is pi. At count 32 with both orbit
            // radii 10, sine and cosine are about 0.707, and 7.07 is cut to 7 on each axis.
            const double a = _counter * LightGlow::SOURCE_PI / 128.0;
            p.x += static_cast<float>(std::trunc(DetMath::sin(a) * ox));
            p.y += static_cast<float>(std::trunc(DetMath::cos(a) * oy));
        }
        if (GlowTrail* trail = GlowTrail::of(proj.fx_game(), "LightSparks"))
            trail->add(p, 8.0f, Color::white(), 8, -6);
    }
    LightGlow* g = _glow.get();
    // The trail above needs no glow, so it is laid before this return.
    if (!g) return;
    if (g->mode == LightGlow::MODE_ORBIT) {
        // An orbit glow is not hidden at the explosion: it is told that its source has ended and
        // goes on by itself.
        g->set_source(proj.fx_position(), !proj.fx_exploded());
    } else if (proj.fx_exploded()) {
        g->hide();
    } else {
        g->age = proj.fx_ticks();
        g->queue_redraw();
    }
}

void LightGlowBehavior::on_explode(FxProjectile& proj, Vector2 at, double) {
    Node2D* node = proj.fx_node();
    // The burst goes to the projectile's parent, so it does not hang on the projectile's own node.
    if (node) LightBurst::spawn_at(node->parent(), at, node->z_index());
}

void ShockBombExplosion::on_explode(FxProjectile& proj, Vector2 at, double) {
    LightningField* field = LightningField::of(proj.fx_game());
    if (!field) return;
    for (int k = 0; k < RAY_COUNT; ++k) {
        const double theta = SOURCE_PI * k / 5.0;
        // Truncation comes before the factor 16, so each component is a whole multiple of 16. Ray
        // 0 has sine 0 and cosine 1: its x is 0 and its y is the truncated sum of bias and radius,
        // times 16.
        const double vx = std::trunc(RAY_RADIUS * DetMath::sin(theta)) * 16.0;
        const double vy = std::trunc(RAY_BIAS_Y + RAY_RADIUS * DetMath::cos(theta)) * 16.0;
        field->add_crackle(at, Vector2{static_cast<float>(vx), static_cast<float>(vy)});
    }
}

bool FxBehaviors::register_behaviors() {
    // Both results are taken before they are joined, so a failed first registration does not skip
    // the second.
    const bool a = BehaviorRegistry::add(BehaviorKind::PROJECTILE, LightGlowBehavior::NAME,
                                         [] { return std::make_unique<LightGlowBehavior>(); });
    const bool b = BehaviorRegistry::add(BehaviorKind::PROJECTILE, ShockBombExplosion::NAME,
                                         [] { return std::make_unique<ShockBombExplosion>(); });
    return a && b;
}

}  // namespace qel

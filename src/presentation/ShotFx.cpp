/*
 * Lets drawing effects run as projectile behaviours. Each hook first calls _bind, which notes the
 * shot and, once the match's effects layer is found, hangs an anchor node there; then the hook
 * passes to the wrapped effect. The effect reads the shot back through the fx_ methods, which
 * answer with defaults when no hook has run yet.
 */
#include "presentation/ShotFx.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "match/Game.h"
#include "presentation/MatchFx.h"

namespace qel {

namespace {
Vector2 v2(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
}  // namespace

ShotFx::ShotFx(std::unique_ptr<FxProjectileBehavior> fx) : _fx(std::move(fx)) {}

ShotFx::~ShotFx() {
    // The layer owns the anchor, so it is queued for freeing, not deleted.
    if (Node2D* a = _anchor.get()) a->queue_free();
}

bool ShotFx::register_behaviors() {
    const bool a = BehaviorRegistry::add(BehaviorKind::PROJECTILE, LightGlowBehavior::NAME, [] {
        return std::make_unique<ShotFx>(std::make_unique<LightGlowBehavior>());
    });
    const bool b = BehaviorRegistry::add(BehaviorKind::PROJECTILE, ShockBombExplosion::NAME, [] {
        return std::make_unique<ShotFx>(std::make_unique<ShockBombExplosion>());
    });
    // Both calls have run by now, so a failed first one doesn't stop the second.
    return a && b;
}

// True once the layer is known. Without a match to draw in it returns false, the hook does
// nothing, and the next hook tries again.
bool ShotFx::_bind(Projectile& p) {
    _shot = &p;
    if (_match) return true;
    Combat* combat = p._find_game_node();
    auto* game = combat ? dynamic_cast<Game*>(&combat->match()) : nullptr;
    MatchFx* fx = game ? MatchFx::of(*game) : nullptr;
    Node* layer = fx ? fx->projectile_container() : nullptr;
    if (!layer) return false;
    _match = fx;
    auto anchor = std::make_unique<Node2D>("ShotAnchor");
    anchor->set_position(v2(p.position));
    _anchor = layer->add(std::move(anchor));
    return true;
}

void ShotFx::setup(Projectile& p) {
    if (_bind(p)) _fx->setup(*this);
}

void ShotFx::tick(Projectile& p, double delta) {
    if (!_bind(p)) return;
    // A position that isn't finite leaves the anchor at its last good place, and the effect still
    // ticks.
    if (Node2D* a = _anchor.get(); a && std::isfinite(p.position.x) && std::isfinite(p.position.y))
        a->set_position(v2(p.position));
    _fx->tick(*this, delta);
}

void ShotFx::on_explode(Projectile& p, Point2 position, double radius) {
    if (!_bind(p)) return;
    _fx->on_explode(*this, v2(position), radius);
}

Node* ShotFx::fx_game() const { return _match.get(); }

Vector2 ShotFx::fx_position() const { return _shot ? v2(_shot->position) : Vector2{}; }

Vector2 ShotFx::fx_velocity() const {
    return _shot ? Vector2{static_cast<float>(_shot->vel_x), static_cast<float>(_shot->vel_y)} : Vector2{};
}

// With no shot bound the effect is told it is over.
bool ShotFx::fx_exploded() const { return !_shot || _shot->has_exploded; }

int ShotFx::fx_ticks() const { return _shot ? static_cast<int>(_shot->tick_count) : 0; }

const Spell* ShotFx::fx_spell() const { return _shot ? _shot->spell.get() : nullptr; }

void ShotFx::fx_end_quietly() {
    if (_shot) _shot->remove_silently();
}

}  // namespace qel

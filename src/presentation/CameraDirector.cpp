/*
 * Chooses the camera's target on each call from three ranked groups: a hurt unit, something
 * flying, a unit in motion. Damage is found by comparing each living unit's health with the value
 * stored by the previous call, so that comparison runs before the phase and manual checks. Between
 * calls the director keeps only those health values and the last hit unit; the current target is
 * read back from the camera.
 */
#include "presentation/CameraDirector.h"

#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "presentation/GameCamera.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

bool gone(const Node* n) { return !n || n->is_being_freed(); }

// Only players and creatures have a mover here; for other nodes the result is null, which the
// motion test treats as settled.
const PixelMover* mover_of(const Node& unit) {
    if (const auto* p = dynamic_cast<const Player*>(&unit)) return p->mover.get();
    if (const auto* c = dynamic_cast<const Creature*>(&unit)) return c->mover.get();
    return nullptr;
}

}  // namespace

std::optional<Vector2> CameraDirector::flock_point(const MapEvents* events) {
    const RavenFlock* f = events ? events->carrying_flock() : nullptr;
    if (!f) return std::nullopt;
    const EventPoint at = f->raven_position(0);
    return Vector2{static_cast<float>(at.x), static_cast<float>(at.y)};
}

// Tower health is added while the player is inside, so damage to the tower counts as a hit: 80 +
// 50 falling to 80 + 30 reads as 130 to 110.
int CameraDirector::_cam_health(const Node& unit) {
    if (const auto* c = dynamic_cast<const Creature*>(&unit)) return c->creature_hp;
    if (const auto* p = dynamic_cast<const Player*>(&unit)) return p->hp + (p->is_in_tower ? p->tower_hp : 0);
    return 0;
}

bool CameraDirector::_cam_unsettled(const Node& unit) {
    const PixelMover* m = mover_of(unit);
    if (!m || m->frozen) return false;
    const bool moving = std::abs(m->vel_x) > 0.01 || std::abs(m->vel_y) > 0.01;
    // A unit in the air without flight mode is unsettled even at zero speed, as at the top of a
    // jump.
    return moving || (!m->on_ground && !m->flight_mode);
}

bool CameraDirector::_cam_flies(const Projectile& shot) {
    if (shot.is_being_freed() || shot.due_free() || shot.has_exploded || shot.static_frozen) return false;
    // Tested before monitoring, so an overhead emitter gets the longer limit of 60 ticks,
    // inclusive, rather than 10.
    if (shot.spell && shot.spell->is_overhead_emitter) return shot.tick_count <= CAM_CLOUD_TICKS;
    if (!shot.monitoring) return shot.tick_count <= CAM_YOUNG_TICKS;
    return true;
}

// Seats come first, then creatures. This order breaks ties, since the first hurt or moving unit
// found wins.
std::vector<Node*> CameraDirector::_cam_units(const Game& game) {
    std::vector<Node*> out;
    for (int s = 0; s < game.seat_count(); ++s) {
        Player* p = game.player(s);
        if (!gone(p) && !game.player_dead(s)) out.push_back(p);
    }
    for (Creature* c : game.state().creatures)
        if (!gone(c) && c->creature_hp > 0) out.push_back(c);
    return out;
}

void CameraDirector::pick_camera_focus(Game& game, GameCamera& camera) {
    if (!game.game_started() || game.state().game_over) return;
    const std::vector<Node*> units = _cam_units(game);
    // Health pass, in every phase.
    Node* hit = nullptr;
    std::vector<std::pair<ObjectRef<Node>, int>> seen;
    seen.reserve(units.size());
    for (Node* u : units) {
        const int hp = _cam_health(*u);
        const auto was = std::find_if(_cam_hp.begin(), _cam_hp.end(), [&](const auto& e) { return e.first == u; });
        // A unit without a stored value cannot be hit on its first call. Healing raises the
        // baseline: 50, 70, 60 counts as a hit on the last step.
        if (!hit && was != _cam_hp.end() && hp < was->second) hit = u;
        seen.emplace_back(ObjectRef<Node>(u), hp);
    }
    // Replacing the whole list also forgets units that died or left.
    _cam_hp = std::move(seen);

    std::vector<Node*> flying;
    if (carrying_flock)
        if (Node* flock = carrying_flock(); !gone(flock)) flying.push_back(flock);
    if (shots)
        for (Projectile* s : shots())
            if (s && _cam_flies(*s)) flying.push_back(s);

    const TurnPhase ph = game.turn_phase();
    if (camera.manual || (ph != TurnPhase::FIRE && ph != TurnPhase::RESOLVE)) {
        // Forgetting the hit here stops an old one from steering the camera when following
        // resumes.
        _cam_hit.reset();
        return;
    }
    if (hit) {
        _cam_hit = hit;
    } else if (Node* h = _cam_hit.get(); h && (gone(h) || !_cam_unsettled(*h))) {
        _cam_hit.reset();
    }
    if (Node* h = _cam_hit.get(); h && !gone(h)) {
        camera.follow_auto(h);
        return;
    }
    Node* current = camera.follow_target.get();
    const auto holds = [&](const std::vector<Node*>& list) {
        return std::find(list.begin(), list.end(), current) != list.end();
    };
    // Staying with the current flyer avoids jumping between shots. A moving unit is no flyer, so
    // it gives way to the first one in the list.
    if (!gone(current) && holds(flying)) return;
    if (!flying.empty()) {
        camera.follow_auto(flying.front());
        return;
    }
    if (!gone(current) && holds(units) && _cam_unsettled(*current)) return;
    // If nothing moves either, the loop ends without a call and the camera keeps its target.
    for (Node* u : units)
        if (_cam_unsettled(*u)) {
            camera.follow_auto(u);
            return;
        }
}

}  // namespace qel

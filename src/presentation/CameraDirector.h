#pragma once
// What the camera follows while a turn plays out (FIRE and RESOLVE): a unit
// that has just been hurt, then whatever flies (a flock carrying something
// first), then a unit still moving; the current choice is kept while it is
// still of interest, so the view does not hop between equal candidates. It
// reads the match and never changes it, and leaves a camera taken by hand
// alone.
//
// Remembered health is keyed by the units' life records, which are never
// reused, so a new unit can never inherit a freed one's health.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gfx/Vector2.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;
class GameCamera;
class MapEvents;
class Node;
class Projectile;

class CameraDirector {
public:
    static constexpr int CAM_YOUNG_TICKS = 10;
    static constexpr int CAM_CLOUD_TICKS = 60;

    // The match's live shots, in order (the combat side's list).
    std::function<std::vector<Projectile*>()> shots;
    // The raven flock while it carries something; none until map events
    // have one.
    std::function<Node*()> carrying_flock;

    void pick_camera_focus(Game& game, GameCamera& camera);
    // Where a flock carrying something is (its lead raven); none otherwise.
    static std::optional<Vector2> flock_point(const MapEvents* events);

    static int _cam_health(const Node& unit);
    static bool _cam_unsettled(const Node& unit);
    static bool _cam_flies(const Projectile& shot);
    static std::vector<Node*> _cam_units(const Game& game);
    Node* followed_hit() const { return _cam_hit.get(); }

private:
    std::vector<std::pair<ObjectRef<Node>, int>> _cam_hp;
    ObjectRef<Node> _cam_hit;
};

}  // namespace qel

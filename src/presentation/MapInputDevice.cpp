/*
 * Answers input questions by passing them to an input map and turns the pointer into world
 * coordinates through the camera.
 */
#include "presentation/MapInputDevice.h"

#include "platform/gfx/Camera2D.h"
#include "platform/input/InputMap.h"

namespace qel {

// The shared map is looked up on each call, not stored, when no map was given.
InputMap& MapInputDevice::_m() const { return _map ? *_map : InputMap::shared(); }

bool MapInputDevice::defines(std::string_view action) const { return _m().has_action(action); }
bool MapInputDevice::is_down(std::string_view action) const { return _m().is_pressed(action); }
bool MapInputDevice::went_down(std::string_view action) const { return _m().is_just_pressed(action); }
bool MapInputDevice::went_up(std::string_view action) const { return _m().is_just_released(action); }

std::optional<Vec2> MapInputDevice::world_pointer() const {
    // Without a camera or a pointer there is no world position, which callers must tell apart from
    // (0, 0).
    if (!camera || !_m().has_pointer()) return std::nullopt;
    const Vector2 w = camera->screen_to_world(_m().pointer());
    return Vec2{w.x, w.y};
}

}  // namespace qel

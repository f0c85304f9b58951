#pragma once
// What the input sample needs of this machine's devices. The presentation
// layer implements it over the key bindings and the pointer; tests and the
// headless host use simple stand-ins.

#include <optional>
#include <string_view>

#include "core/Vec2.h"

namespace qel {

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Whether the key bindings define the action at all.
    virtual bool defines(std::string_view action) const = 0;
    virtual bool is_down(std::string_view action) const = 0;
    // Went down / up since the previous simulation tick.
    virtual bool went_down(std::string_view action) const = 0;
    virtual bool went_up(std::string_view action) const = 0;
    // The device pointer in world pixels, or nothing while the world is not
    // in the scene tree.
    virtual std::optional<Vec2> world_pointer() const = 0;
};

// The touch controls while they are shown.
class TouchSource {
public:
    virtual ~TouchSource() = default;
    // The touch fire button is down: queued tap states first, one per call,
    // then the current state.
    virtual bool take_fire() = 0;
    virtual Vec2 pointer_world() = 0;
};

}  // namespace qel

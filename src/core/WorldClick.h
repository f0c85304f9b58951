#pragma once
// Remembers that the match interface consumed the current fire press (a HUD
// button, the minimap, the spell bar), so that the press does not also act on
// the world. The held bit of fire still passes; the next press after a
// release reaches the world again. This machine's state, held by its
// LocalInput; never part of a world.

#include "core/InputDevice.h"

namespace qel {

class WorldClick {
public:
    void swallow() { _swallowed = true; }
    // Called every frame by the HUD: clears the flag once fire is up on the device.
    void clear_if_released(const InputDevice& device);
    bool is_swallowed() const { return _swallowed; }
    void reset() { _swallowed = false; }

private:
    bool _swallowed = false;
};

}  // namespace qel

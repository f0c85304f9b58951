#pragma once
// Remembers that the match interface consumed the current fire press (a HUD
// button, the minimap, the spell bar), so that the press does not also act on
// the world. The held bit of fire still passes; the next press after a
// release reaches the world again.

#include "core/InputDevice.h"

namespace qel {

class WorldClick {
public:
    static void swallow();
    // Called every frame by the HUD: clears the flag once fire is up on the device.
    static void clear_if_released(const InputDevice& device);
    static bool is_swallowed();
    static void reset();

private:
    static bool _swallowed;
};

}  // namespace qel

/*
 * Lets fire reach the world again once the device reports it up.
 */
#include "core/WorldClick.h"

namespace qel {

void WorldClick::clear_if_released(const InputDevice& device) {
    if (!device.is_down("fire")) _swallowed = false;
}

}  // namespace qel

#include "core/WorldClick.h"

namespace qel {

bool WorldClick::_swallowed = false;

void WorldClick::swallow() { _swallowed = true; }

void WorldClick::clear_if_released(const InputDevice& device) {
    if (!device.is_down("fire")) _swallowed = false;
}

bool WorldClick::is_swallowed() { return _swallowed; }
void WorldClick::reset() { _swallowed = false; }

}  // namespace qel

#pragma once
// The flame form part of the determinism probe: the Harpy's boost and the
// dragon's share over tables, a crown's eruption, the flame bends over a fan
// of shots, and the firewalk trail's drops along a walk.

#include <cstdint>

namespace qel {

uint64_t probe_flame_form(const char* content_dir);

}  // namespace qel

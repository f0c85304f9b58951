#pragma once
// The lasting fields part of the determinism probe: field clocks made on
// every phase of the six-tick pattern, a fan of shots hung in static fields
// and let go, choke bites and smoke clouds over turn starts.

#include <cstdint>

namespace qel {

uint64_t probe_fields();

}  // namespace qel

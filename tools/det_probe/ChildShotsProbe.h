#pragma once
// The child shots part of the determinism probe: blasts of every scatter
// pattern over rolling land, children pre-advanced, flown until they end;
// the children bounce without end and have no behaviour, so they burst at
// their age.

#include <cstdint>

namespace qel {

uint64_t probe_child_shots();

}  // namespace qel

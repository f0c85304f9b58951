#pragma once
// The unit effects part of the determinism probe: the elf solver over a grid
// of targets, glyph ring angles from many positions, and a match with a
// glyph ring, a portal, elf bursts, a frost giant's snowfall and Hydration's
// jitter, hashed as it runs.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_unit_effects(const std::string& content_root);

}  // namespace qel

#pragma once
// The combat part of the determinism probe: shots of every kind (plain,
// bouncing, fuse bombs that bounce off units, rollers, stickers, homers,
// arrows, carpet carriers, piercers, footprint shots of shipped pictures)
// over a generated arena with wendrels and minions, each blast through the
// damage pipeline, for a few hundred ticks.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_combat(const std::string& content_root);

}  // namespace qel

#pragma once
// The spell bar panels' counts in the determinism probe: a scripted two-seat
// match with the packaged starter spells limited to two uses each, in which
// every turn picks the next spell with uses left and casts it (or clicks a
// placement), hashed from its exact tick trace and, every 30 ticks, the
// remaining charges of every seat's panel.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_panels(const std::string& content_root);

}  // namespace qel

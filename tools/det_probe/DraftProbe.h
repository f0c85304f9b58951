#pragma once
// The draft part of the determinism probe: a clash of two computer seats and
// an arena draft of three, each drafted in a match from a fixed seed, then
// the books the seats were given and a stretch of play with them.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_drafts(const std::string& content_root);

}  // namespace qel

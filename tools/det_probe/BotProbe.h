#pragma once
// The computer players' part of the determinism probe: a short match of two
// bots on a counted thinking clock (work counted, not timed), hashed from its
// input log, its exact tick trace and its full state. The bots' forecasts,
// solver and scoring run in binary64 through DetMath, so both builds must
// think, and so play, alike.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_bots(const std::string& content_root);

}  // namespace qel

#pragma once
// Turn openings that reach the hooks hanging under shots: a headless match
// in which the seats take turns casting fissures (which wait for their
// caster's next turn to erupt) and clockwork bombs (which count their
// owner's turns down to a burst); hashed from the full state every few
// ticks.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_shot_hooks(const std::string& content_root);

}  // namespace qel

#pragma once
// The settling shots' part of the determinism probe: chain lightning balls
// in a pit with wendrels, mud and vine fills, napalm globs whose ground is
// dug away, a clockwork bomb counting turn starts down, pebbles, droplets,
// thorn mines, a mega boulder and a meteor on a generated arena; every
// shot's position in sixteenths and the hit points hashed each tick, the
// terrain at the end.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_settling(const std::string& content_root);

}  // namespace qel

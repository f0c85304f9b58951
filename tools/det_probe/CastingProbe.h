#pragma once
// Casting in the determinism probe: a scripted two-seat match with its combat
// side and the spell behaviours, whose seats take turns casting a plain shot,
// a fan, a sequence that stops when its caster is hurt, and a sky volley at
// each other until a verdict, hashed from its exact tick trace, its full state
// and the verdict.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_casting(const std::string& content_root);

}  // namespace qel

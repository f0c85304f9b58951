#pragma once
// The match controller with its combat side and map events: a headless
// match on each of two event arenas (monkeys, a volcano), events from the
// first turn, where the seats cast what lasts (storm shields, decay auras,
// rain, dark defences, storms, plague bombs, chain lightning) through the
// controller's cast dispatch; hashed from the full state every few ticks.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_game_lasting(const std::string& content_root);

}  // namespace qel

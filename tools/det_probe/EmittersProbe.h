#pragma once
// The second spell behaviours' part of the determinism probe: a storm burst,
// blizzard gusts over a fan of shots, a maelstrom's bursts, a deluge, melee
// strikes and digging charges of minions, a conductor rod, a fissure, a
// raining cloud, a rising star, a shadow rain, a whip, dynamite, an arcane
// bomb and Ocean's Fury, cast from the shipped records over a generated
// arena; every shot's position in sixteenths and every unit's hit points
// hashed each tick, the terrain at the end.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_emitters(const std::string& content_root);

}  // namespace qel

#pragma once
// The tower silhouettes a bot's placement tests read, kept for its match.
// The match's own store is read but never written (a forecast changes no
// cache of the match); a record the match has not met yet is read from its
// picture once instead of at every test.

#include <map>
#include <string>

#include "combat/Towers.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class BotTowerShapes {
public:
    // The silhouette the match's test would use for the spell.
    const Towers::ShapeEntry& of(Combat& combat, const Spell& spell);

private:
    std::map<std::string, Towers::ShapeEntry> _read;
};

}  // namespace qel

#include "bot/BotTowerShapes.h"

#include "combat/Combat.h"
#include "units/UnitMatch.h"

namespace qel {

const Towers::ShapeEntry& BotTowerShapes::of(Combat& combat, const Spell& spell) {
    const std::string key = Towers::key_of(spell);
    const auto& kept = combat.towers._tower_check_shapes;
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    // The picture and the pedestal rule are part of the name here, so an
    // edited record under the same name is read again, as the match's
    // fresh read would.
    const std::string mine = key + '\n' + std::to_string(spell.spell_id) + '\n' + spell.tower_sprite.path;
    if (const auto it = _read.find(mine); it != _read.end()) return it->second;
    return _read.emplace(mine, Towers::entry_for(combat.match().tower_shape_for(spell))).first->second;
}

}  // namespace qel

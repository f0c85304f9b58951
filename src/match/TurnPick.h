#pragma once
// The seat's pick of this turn: the spell picked and the click mode its cast
// waits in (a target, an arrow's mark, a seed's spot, ...). Match state: the
// tick and the casting rules change it, alike on every peer.

#include <utility>

#include "core/Spell.h"

namespace qel {

class TurnPick {
public:
    enum Mode : int { NO_MODE = -1, TARGETED = 0, ARROW, SEED, WALL, SUMMON, CONFIRM, TOWER };

    const SpellPtr& spell() const { return _spell; }
    void set_spell(SpellPtr spell) { _spell = std::move(spell); }
    Mode mode() const { return _mode; }
    void set_mode(Mode mode) { _mode = mode; }

private:
    SpellPtr _spell;
    Mode _mode = NO_MODE;
};

}  // namespace qel

#pragma once
// Questions about a record that several subsystems ask the same way.

#include "core/Spell.h"

namespace qel {

class SpellTraits {
public:
    // A plain ballistic shot: a BALL with damage and nothing that bends,
    // delays, stops or replaces its flight. Computer players aim only these
    // with the simple throw model.
    static bool flies_plainly(const Spell& spell);
};

}  // namespace qel

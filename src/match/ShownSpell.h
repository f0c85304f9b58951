#pragma once
// How a match event holds a spell record.

#include <cstdint>
#include <memory>

#include "core/Spell.h"

namespace qel {

// A spell record as an event carries it: its own copy, and the identity of
// the record it came from, which the sound's repeat rules compare (never
// dereferenced). Empty for a shot without a record.
struct ShownSpell {
    std::shared_ptr<const Spell> record;
    std::uintptr_t identity = 0;

    static ShownSpell of(const Spell* spell) {
        if (!spell) return {};
        return {std::make_shared<const Spell>(*spell), reinterpret_cast<std::uintptr_t>(spell)};
    }
    // A shared record is kept alive by the event itself: no copy.
    static ShownSpell of(const SpellPtr& spell) {
        if (!spell) return {};
        return {spell, reinterpret_cast<std::uintptr_t>(spell.get())};
    }
    const Spell* get() const { return record.get(); }
};

}  // namespace qel

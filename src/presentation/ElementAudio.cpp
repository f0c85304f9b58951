/*
 * Fills ten sound handles from a parallel list of packaged paths, then answers lookups by spell
 * type, with null for a type outside the ten.
 */
#include "presentation/ElementAudio.h"

#include "presentation/SoundFiles.h"

namespace qel {

ElementAudio ElementAudio::packaged() {
    ElementAudio a;
    // Paired with PACKAGED by index alone, so the order here has to match the paths there; a swap
    // would give two elements each other's sound. The loop runs to PACKAGED's size, so a path
    // added there needs a field here.
    SoundPtr* fields[] = {&a.arcane_charge,    &a.flame_charge,     &a.frost_charge,  &a.stone_charge,
                          &a.storm_charge,     &a.underdark_charge, &a.overlight_charge, &a.nature_charge,
                          &a.seas_charge,      &a.cogs_charge};
    for (std::size_t i = 0; i < PACKAGED.size(); ++i) *fields[i] = SoundFiles::load(PACKAGED[i]);
    return a;
}

SoundPtr ElementAudio::get_charge_sound(SpellType t) const {
    switch (t) {
        case SpellType::ARCANE: return arcane_charge;
        case SpellType::FLAME: return flame_charge;
        case SpellType::FROST: return frost_charge;
        case SpellType::STONE: return stone_charge;
        case SpellType::STORM: return storm_charge;
        case SpellType::UNDERDARK: return underdark_charge;
        case SpellType::OVERLIGHT: return overlight_charge;
        case SpellType::NATURE: return nature_charge;
        case SpellType::SEAS: return seas_charge;
        case SpellType::COGS: return cogs_charge;
        default: return nullptr;
    }
}

}  // namespace qel

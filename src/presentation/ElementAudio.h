#pragma once
// The charge-up sounds of the book elements, consulted when the classic bank
// has no charge-up loop for a spell. Void and Smoke have none.
#include <array>
#include <string_view>

#include "core/SpellType.h"
#include "presentation/SoundStream.h"

namespace qel {

class ElementAudio {
public:
    // The packaged sound of each element, in SpellType order (Arcane..Cogs).
    static constexpr std::array<std::string_view, 10> PACKAGED = {
        "Audio/Elements/arcane_charge.wav",    "Audio/Elements/flame_charge.wav",
        "Audio/Elements/frost_charge.wav",     "Audio/Elements/stone_charge.wav",
        "Audio/Elements/storm_charge.wav",     "Audio/Elements/underdark_charge.wav",
        "Audio/Elements/overlight_charge.wav", "Audio/Elements/nature_charge.wav",
        "Audio/Elements/seas_charge.wav",      "Audio/Elements/cogs_charge.wav",
    };

    SoundPtr arcane_charge, flame_charge, frost_charge, stone_charge, storm_charge, underdark_charge,
        overlight_charge, nature_charge, seas_charge, cogs_charge;

    // The record with the packaged sounds (each null when its file is missing).
    static ElementAudio packaged();
    SoundPtr get_charge_sound(SpellType spell_type) const;
};

}  // namespace qel

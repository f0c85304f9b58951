#pragma once
// A preset's spells in a row: each spell's icon, 24 x 24, two pixels apart,
// its name as the tooltip. Shown under a saved spellbook's name in the
// presets dialog.

#include <memory>
#include <vector>

#include "platform/ui/HBoxContainer.h"

namespace qel {

class SpellStrip : public HBoxContainer {
public:
    static constexpr float ICON = 24.0f;
    static constexpr int GAP = 2;

    // The spells of these ids that exist (unknown ids are left out).
    static std::unique_ptr<SpellStrip> of_ids(const std::vector<int>& ids);
};

}  // namespace qel

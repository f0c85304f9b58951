#pragma once
// Pictures the behaviours draw, read once from the content by path and kept
// as textures for the process. A missing or unreadable picture is logged
// once and answers an invalid handle: its drawing is left out.

#include <string_view>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class BehaviourPictures {
public:
    static constexpr const char* BIRD_FRAME[2] = {"Spells/Book of Cogs/Pictures/cuckoo_bird_0.png",
                                                  "Spells/Book of Cogs/Pictures/cuckoo_bird_1.png"};
    static constexpr const char* ICON_SHEET = "Spells/Spell Sprite Sheet/icon_sheet.png";
    static constexpr int ICON_CELL = 40;
    static constexpr int ICON_COLUMNS = 10;
    static constexpr const char* SHEET64 = "Spells/Spell Sprite Sheet/64.png";
    static constexpr const char* RING = "Spells/Book of Storm/Pictures/storm_shield_ring.png";
    static constexpr const char* WAVE_FRAME[6] = {
        "Spells/Spell Sprite Sheet/waves/Spell008.png", "Spells/Spell Sprite Sheet/waves/Spell009.png",
        "Spells/Spell Sprite Sheet/waves/Spell010.png", "Spells/Spell Sprite Sheet/waves/Spell011.png",
        "Spells/Spell Sprite Sheet/waves/Spell012.png", "Spells/Spell Sprite Sheet/waves/Spell013.png"};

    static TextureHandle texture(std::string_view path);
};

}  // namespace qel

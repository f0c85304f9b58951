#pragma once
// Small square icons cut from two packaged sheets (the element icons of the
// spell books and the wendrel editor's buttons) and the icon of each arena.
// A cut icon is a region of its sheet's texture (no pixels are copied; its
// corner may fall on a half pixel), made once and kept for the process.

#include <array>
#include <string>
#include <string_view>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Rect2.h"

namespace qel {

struct UiIcon {
    TextureHandle texture;
    Rect2 region;  // in sheet pixels
    bool valid() const { return texture.valid(); }
};

struct IconBounds {
    int x, y, w, h;
};

struct OutfitIcon {
    std::string_view key;
    IconBounds bounds;
};

struct MapIcon {
    std::string_view map_name;
    std::string_view picture;
};

class UiIcons {
public:
    static constexpr const char* ELEMENTS = "UI/Elements/Elements.png";
    static constexpr int ELEMENT_CELL_W = 124;
    static constexpr int ELEMENT_CELL_H = 143;
    static constexpr int ELEMENT_COLUMNS = 4;
    static constexpr int ELEMENT_FRAMES = 13;
    static constexpr const char* OUTFITS = "UI/Character Creation/Character Creation Buttons.png";
    static constexpr const char* MAP_ICON_FOLDER = "UI/Map Icons/";
    static constexpr const char* EMPTY_FRAME = "UI/Map Icons/empty_frame.png";

    static constexpr std::array<IconBounds, 13> ELEMENT_BOUNDS = {{
        {22, 19, 91, 85},   {157, 12, 72, 87},  {273, 29, 81, 68},   {393, 11, 87, 91}, {24, 155, 79, 90},
        {139, 153, 85, 90}, {280, 156, 65, 86}, {380, 154, 112, 90}, {21, 298, 87, 87}, {142, 294, 90, 94},
        {249, 334, 123, 95}, {393, 298, 88, 88}, {4, 442, 112, 120},
    }};
    static constexpr std::array<OutfitIcon, 7> OUTFIT_BOUNDS = {{
        {"body", {16, 5, 33, 56}},       {"face", {74, 5, 43, 56}},    {"left_hand", {133, 5, 57, 56}},
        {"right_hand", {200, 5, 56, 56}}, {"hat_hair", {266, 5, 54, 56}}, {"neck", {333, 5, 48, 56}},
        {"random", {401, 5, 47, 56}},
    }};
    static constexpr std::array<MapIcon, 11> MAP_ICONS = {{
        {"Arcane Crystals", "arcane_crystals.png"}, {"Grassy Hills", "grassy_hills.png"},
        {"Redur'o Dudizera", "reduro_dudizera.png"}, {"Sky Castles", "sky_castles.png"},
        {"Zovud Odova", "zovud_odova.png"},         {"Verad Izize", "verad_izize.png"},
        {"Goblin Caves", "goblin_caves.png"},       {"Rod'Or Areririd", "mosle_harmless.png"},
        {"Graveyard", "graveyard.png"},             {"Ashen Shrines", "ashen_shrines.png"},
        {"Dodozazoz", "ashen_shrines.png"},
    }};

    static UiIcon element(int frame);
    static int element_frame(int book);
    static UiIcon outfit(std::string_view which);
    // The arena's icon (whole picture), or an invalid icon.
    static UiIcon map_icon(std::string_view map_name);

    // The square of at least min_side around bounds, kept inside the sheet.
    static UiIcon _cut(const std::string& key, const char* sheet, IconBounds bounds, int min_side);
    // Where that square lies on a sheet of the given size (no caching).
    static Rect2 square_on_sheet(IconBounds bounds, int min_side, int sheet_w, int sheet_h);
    static void clear_cache();
};

}  // namespace qel

/*
 * Looks up menu icons as a texture plus the region to draw. Elements and outfits are cut from
 * shared sheets through _cut, which squares their bounds and caches the result by key. Map icons
 * use a whole picture and bypass that cache, except "Random", which is an outfit icon.
 */
#include "ui/UiIcons.h"

#include <algorithm>
#include <map>

#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

std::map<std::string, UiIcon, std::less<>>& cache() {
    static std::map<std::string, UiIcon, std::less<>> c;
    return c;
}

// The corner of a square of `side` centred on `centre`, kept inside a sheet
// of `extent`; a sheet smaller than the square gives corner 0 and the
// sheet's own extent.
void place(double centre, double side, int extent, float& corner, float& length, bool& cut_short) {
    if (extent < side) {
        corner = 0.0f;
        length = static_cast<float>(std::max(extent, 0));
        cut_short = true;
        return;
    }
    // Near a border the square slides inward instead of shrinking: on a 512 px sheet, a side of
    // 100 centred at 500 starts at 412, not 450.
    corner = static_cast<float>(std::clamp(centre - side / 2.0, 0.0, extent - side));
    length = static_cast<float>(side);
}

}  // namespace

Rect2 UiIcons::square_on_sheet(IconBounds b, int min_side, int sheet_w, int sheet_h) {
    // Bounds of 80 x 120 with a minimum of 100 give a side of 120, so the icon is not cropped or
    // distorted.
    const double side = std::max({min_side, b.w, b.h});
    Rect2 r;
    bool cut_short = false;
    place(b.x + b.w / 2.0, side, sheet_w, r.position.x, r.size.x, cut_short);
    place(b.y + b.h / 2.0, side, sheet_h, r.position.y, r.size.y, cut_short);
    if (cut_short) Log::warn("UI ", "icon sheet of ", sheet_w, "x", sheet_h, " is smaller than its ", side, " px icons");
    return r;
}

// A hit looks at the key alone, so a key must stand for one sheet, bounds and minimum. The "e" and
// "o" prefixes keep the two sheets apart. A missing texture is cached as an empty icon until
// clear_cache.
UiIcon UiIcons::_cut(const std::string& key, const char* sheet, IconBounds bounds, int min_side) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    UiIcon icon;
    const TextureHandle t = UiPictures::texture(sheet);
    if (t.valid()) {
        icon.texture = t;
        icon.region = square_on_sheet(bounds, min_side, TextureRegistry::shared().width(t), TextureRegistry::shared().height(t));
    }
    c.emplace(key, icon);
    return icon;
}

UiIcon UiIcons::element(int frame) {
    frame = std::clamp(frame, 0, ELEMENT_FRAMES - 1);
    return _cut("e" + std::to_string(frame), ELEMENTS, ELEMENT_BOUNDS[static_cast<size_t>(frame)], 100);
}

// Maps -1, 10 and 11 to 10, 11 and 12. Other numbers pass unchecked; element() clamps them.
int UiIcons::element_frame(int book) {
    if (book == -1) return 10;
    if (book == 10) return 11;
    if (book == 11) return 12;
    return book;
}

UiIcon UiIcons::outfit(std::string_view which) {
    for (const auto& o : OUTFIT_BOUNDS)
        if (o.key == which) return _cut("o" + std::string(which), OUTFITS, o.bounds, 58);
    Log::warn("UI ", "no outfit icon of that name");
    return {};
}

UiIcon UiIcons::map_icon(std::string_view map_name) {
    if (map_name == "Random") return outfit("random");
    for (const auto& m : MAP_ICONS) {
        if (m.map_name != map_name) continue;
        UiIcon icon;
        icon.texture = UiPictures::texture(std::string(MAP_ICON_FOLDER) + std::string(m.picture));
        if (icon.texture.valid())
            icon.region = {{0, 0},
                           {static_cast<float>(TextureRegistry::shared().width(icon.texture)),
                            static_cast<float>(TextureRegistry::shared().height(icon.texture))}};
        return icon;
    }
    // An unlisted map gives an empty icon without a warning.
    return {};
}

void UiIcons::clear_cache() { cache().clear(); }

}  // namespace qel

#pragma once
// What lies behind an arena: its sky gradient, its background picture and
// how far that picture is moved down. The classic arenas take theirs from
// the arena backdrop table (the one the menus show them with); any other
// arena keeps the defaults: the grassy sky and no picture.

#include <string>
#include <string_view>

#include "platform/gfx/Color.h"

namespace qel {

struct ArenaBackdrop {
    static constexpr Color DEFAULT_SKY_TOP{0.306f, 0.471f, 0.471f, 1.0f};
    static constexpr Color DEFAULT_SKY_BOTTOM{0.722f, 0.855f, 0.855f, 1.0f};

    Color sky_top_color = DEFAULT_SKY_TOP;
    Color sky_bottom_color = DEFAULT_SKY_BOTTOM;
    std::string background_texture;  // content path; empty: none
    float background_offset_y = 0.0f;

    // The backdrop of the arena a map registry entry names (by its scene).
    static ArenaBackdrop for_arena(std::string_view arena_name);
    // By the scene key of the arena ("grassy_hills", "dodozazoz", ...).
    static ArenaBackdrop for_scene(std::string_view scene_key);
};

}  // namespace qel

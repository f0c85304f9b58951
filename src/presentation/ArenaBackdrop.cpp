/*
 * Finds an arena's sky and background by reducing its registry entry to a scene key and looking
 * that up in the menu's table; a failed lookup returns the defaults.
 */
#include "presentation/ArenaBackdrop.h"

#include "ui/UiLookTables.h"
#include "world/MapRegistry.h"

namespace qel {

ArenaBackdrop ArenaBackdrop::for_scene(std::string_view scene_key) {
    ArenaBackdrop out;
    const MapBackdrop* m = UiLookTables::map(scene_key);
    if (!m) return out;
    // Forces the sky opaque whatever alpha the table holds.
    out.sky_top_color = m->sky_top.with_alpha(1.0f);
    out.sky_bottom_color = m->sky_bottom.with_alpha(1.0f);
    out.background_texture = std::string(UiLookTables::MAP_BACKGROUND_FOLDER) + std::string(m->picture);
    out.background_offset_y = static_cast<float>(m->top_offset);
    return out;
}

ArenaBackdrop ArenaBackdrop::for_arena(std::string_view arena_name) {
    if (arena_name.empty()) return {};
    const nlohmann::json assets = MapRegistry::instance().get_map_assets(arena_name);
    const auto it = assets.find("scene_path");
    if (it == assets.end() || !it->is_string()) return {};
    const std::string scene = it->get<std::string>();
    const auto slash = scene.rfind('/');
    // Keeps what follows the last slash, so "a/b" gives "b"; a path without a slash is used whole.
    // The view points into the local string, which outlives the call.
    return for_scene(slash == std::string::npos ? std::string_view(scene) : std::string_view(scene).substr(slash + 1));
}

}  // namespace qel

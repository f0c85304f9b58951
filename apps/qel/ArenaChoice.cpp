/*
 * Moves a map type between a settings record and the map registry. type_in is the one reader of
 * "map_type", select hands a type to ArenaSelection, and the other methods build on these two.
 * apply selects first and writes the settings afterwards, because the map's name is read back from
 * the registry; name_current copies what is in force and leaves the registry alone.
 */
#include "ArenaChoice.h"

#include "world/ArenaSelection.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

constexpr int MAX_TYPE = ArenaSelection::MAX_TYPE;

}  // namespace

int ArenaChoice::type_in(const nlohmann::json& settings) {
    if (!settings.is_object()) return -1;
    const auto it = settings.find("map_type");
    if (it == settings.end() || !it->is_number_integer()) return -1;
    const int64_t t = it->get<int64_t>();
    // Compared as 64-bit before the narrowing, so a huge number gives -1 instead of wrapping into
    // the range.
    return t >= 0 && t <= MAX_TYPE ? static_cast<int>(t) : -1;
}

bool ArenaChoice::select(MapRegistry& reg, int map_type) { return ArenaSelection::select_type(reg, map_type); }

void ArenaChoice::apply(MapRegistry& reg, nlohmann::json& settings, int map_type) {
    if (map_type < 0) map_type = type_in(settings);
    if (!select(reg, map_type)) return;
    if (settings.is_object()) {
        settings["map"] = reg.current_map_name;
        settings["map_type"] = map_type;
    }
}

void ArenaChoice::name_current(const MapRegistry& reg, nlohmann::json& settings) {
    if (!settings.is_object() || type_in(settings) >= 0) return;
    const auto named = settings.find("map");
    // Only a different map stops here: a missing, non-string or empty "map" counts as no name.
    if (named != settings.end() && named->is_string() && !named->get<std::string>().empty() &&
        MapRegistry::canonical(named->get<std::string>()) != reg.current_map_name)
        return;
    const auto type = reg.current_map_data.find("classic_type");
    if (type == reg.current_map_data.end() || !type->is_number_integer()) return;
    const int64_t t = type->get<int64_t>();
    if (t < 0 || t > MAX_TYPE) return;
    settings["map"] = reg.current_map_name;
    settings["map_type"] = t;
}

bool ArenaChoice::select_recorded(MapRegistry& reg, const nlohmann::json& record) {
    // A record without a usable type passes -1, which select refuses, and the map's name is tried
    // next.
    if (select(reg, type_in(record))) return true;
    if (!record.is_object()) return false;
    const auto map = record.find("map");
    if (map == record.end() || !map->is_string()) return false;
    const std::string name = MapRegistry::canonical(map->get<std::string>());
    if (name.empty() || !reg.has_map(name)) return false;
    reg.select_map(name);
    return true;
}

}  // namespace qel

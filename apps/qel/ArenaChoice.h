#pragma once
// The arena a command-line match plays: the map type of --map, else the
// settings' "map_type", selected on the registry the match reads its land
// from. The settings then name it ("map", "map_type"), so peers that take the
// host's settings and records re-played later build the same arena.

#include <nlohmann/json.hpp>

namespace qel {

class MapRegistry;

class ArenaChoice {
public:
    // map_type: --map's type, or below 0 for none. Nothing changes when
    // neither names a type.
    static void apply(MapRegistry& reg, nlohmann::json& settings, int map_type);
    // The registry's arena alone, for a match that carries its map otherwise
    // (a window's recording names it); false for no type.
    static bool select(MapRegistry& reg, int map_type);
    // The type the settings name (0 to 10), else -1.
    static int type_in(const nlohmann::json& settings);
    // A window's match names the arena in force in its settings ("map",
    // "map_type") unless they name one already (a type, or another map), so
    // that its replay builds the same arena whatever the registry holds then.
    static void name_current(const MapRegistry& reg, nlohmann::json& settings);
    // The arena a replay recorded, selected: its "map_type", else its "map"
    // when that is a known arena; false, and nothing changed, for neither.
    static bool select_recorded(MapRegistry& reg, const nlohmann::json& record);
};

}  // namespace qel

#pragma once
// A joining or watching machine plays on the host's arena, not the one it
// had selected itself: the settings name the arena, and the map data record
// the host sent with them describes it. Both came from another machine, so
// an arena the registry does not know, or a record out of bounds, is refused
// with one line and this machine's choice stands.

#include <nlohmann/json.hpp>

namespace qel {

class MapRegistry;

class HostArena {
public:
    // Selects the settings' "map" when it differs from the selected one, then
    // lays the host's record (when it sent one) over the selection. True when
    // anything changed.
    static bool take(MapRegistry& reg, const nlohmann::json& settings, const nlohmann::json& host_map_data);
};

}  // namespace qel

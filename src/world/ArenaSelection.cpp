/*
 * Copies a registry entry's name and record into the registry's current-map fields, or resets
 * those fields to the default name and an empty record.
 */
#include "world/ArenaSelection.h"

#include "world/MapRegistry.h"

namespace qel {

namespace {

constexpr int SKY_VARIANT = 6;
constexpr int SKY_CASTLES = 2;

}  // namespace

bool ArenaSelection::select_type(MapRegistry& reg, int type) {
    if (type < 0 || type > MAX_TYPE) return false;
    const int entry_type = type == SKY_VARIANT ? SKY_CASTLES : type;
    for (const MapRegistry::MapEntry& e : reg.maps())
        if (e.classic_type == entry_type) {
            reg.current_map_name = e.name;
            reg.current_map_data = e.data;
        }
    // Written after the copy, so type 6 reads 6 here although its entry was found under 2.
    reg.current_map_data["classic_type"] = type;
    return true;
}

void ArenaSelection::select_default(MapRegistry& reg) {
    reg.current_map_name = std::string(DEFAULT_MAP);
    reg.current_map_data = nlohmann::json::object();
}

}  // namespace qel

#include "ArenaChoice.h"

#include "world/MapRegistry.h"

namespace qel {

namespace {

constexpr int MAX_TYPE = 10;
// Type 6 has no arena entry of its own: it is built on the sky castles'.
constexpr int SKY_VARIANT = 6;
constexpr int SKY_CASTLES = 2;

}  // namespace

int ArenaChoice::type_in(const nlohmann::json& settings) {
    if (!settings.is_object()) return -1;
    const auto it = settings.find("map_type");
    if (it == settings.end() || !it->is_number_integer()) return -1;
    const int64_t t = it->get<int64_t>();
    return t >= 0 && t <= MAX_TYPE ? static_cast<int>(t) : -1;
}

bool ArenaChoice::select(MapRegistry& reg, int map_type) {
    if (map_type < 0 || map_type > MAX_TYPE) return false;
    const int entry_type = map_type == SKY_VARIANT ? SKY_CASTLES : map_type;
    for (const MapRegistry::MapEntry& e : reg.maps())
        if (e.classic_type == entry_type) {
            reg.current_map_name = e.name;
            reg.current_map_data = e.data;
        }
    reg.current_map_data["classic_type"] = map_type;
    return true;
}

void ArenaChoice::apply(MapRegistry& reg, nlohmann::json& settings, int map_type) {
    if (map_type < 0) map_type = type_in(settings);
    if (!select(reg, map_type)) return;
    if (settings.is_object()) {
        settings["map"] = reg.current_map_name;
        settings["map_type"] = map_type;
    }
}

}  // namespace qel

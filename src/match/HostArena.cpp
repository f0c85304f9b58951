/*
 * Applies another machine's arena to the registry in two separate steps, the map name and then its
 * data record, so an unknown name does not keep a valid record from being taken.
 */
#include "match/HostArena.h"

#include <string>

#include "platform/log/Log.h"
#include "world/MapDataRecord.h"
#include "world/MapRegistry.h"

namespace qel {

bool HostArena::take(MapRegistry& reg, const nlohmann::json& settings, const nlohmann::json& host_map_data) {
    bool changed = false;
    const auto map = settings.is_object() ? settings.find("map") : settings.end();
    if (settings.is_object() && map != settings.end() && map->is_string() &&
        !map->get_ref<const std::string&>().empty()) {
        const std::string name = MapRegistry::canonical(map->get<std::string>());
        if (!reg.find(name)) {
            Log::error("Client: the host's arena ", name.substr(0, 64), " is not known here; keeping ",
                       reg.current_map_name);
        } else if (name != reg.current_map_name) {
            Log::info("Client: the host's arena is ", name, " (this machine had ", reg.current_map_name, " selected)");
            reg.select_map(name);
            changed = true;
        }
    }
    // Without a record, the result tells only whether the selection changed.
    if (!host_map_data.is_object() || host_map_data.empty()) return changed;
    if (!MapDataRecord::from_json(host_map_data, false)) {
        Log::error("Client: the host's map data record is refused; building this machine's own");
        return changed;
    }
    // Set after select_map, so the host's record has the last word; it counts as a change even
    // when the name was already selected.
    reg.current_map_data = host_map_data;
    return true;
}

}  // namespace qel

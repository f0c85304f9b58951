/*
 * Replaces the match's debris node with one built for the current map, or leaves none when the map
 * is of another type or the water or terrain is absent.
 */
#include "world/DebrisPlacement.h"

#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "world/MapRegistry.h"

namespace qel {

DebrisNode* DebrisPlacement::place(Game& g) {
    // Removal comes before the tests, so debris from an earlier map goes away even when the new
    // one gets none.
    if (Node* old = g.find_child(DebrisNode::NAME)) g.remove_child(old);
    // The process's registry when the match was handed none.
    const MapRegistry& reg = g.registry ? *g.registry : MapRegistry::instance();
    const nlohmann::json& map = reg.current_map_data;
    if (GameSettings::int_of(map, "classic_terrain_type", -1) != DebrisNode::ASHEN_SHRINES_TYPE) return nullptr;
    const Water* water = g.water();
    const PixelTerrain* terrain = g.pixel_terrain();
    if (!water || !terrain) return nullptr;
    auto node = std::make_unique<DebrisNode>();
    node->set_z_index(28);
    node->add_to_group("hold_scenery");
    // Setup needs the water height and terrain width, hence the checks above.
    node->debris.setup(water->water_y_position, terrain->width,
                       static_cast<uint64_t>(GameSettings::int_of(map, "seed", 0)));
    return g.add(std::move(node));
}

}  // namespace qel

/*
 * Builds the debris node for a matching map and draws its pieces from one sheet. place seeds the
 * pieces from the water line, terrain width and map seed; on_draw then asks for each piece's
 * current pose.
 */
#include "match/DebrisPlacement.h"

#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/gfx/TextureRegistry.h"
#include "world/ContentTexture.h"
#include "world/MapRegistry.h"

namespace qel {

DebrisNode::DebrisNode() : CanvasItem(NAME) { sheet = ContentTexture::load(SHEET, "DEBRIS"); }

// Gives back the texture taken in the constructor; a sheet that failed to load has nothing to
// release.
DebrisNode::~DebrisNode() {
    if (sheet.valid()) TextureRegistry::shared().release(sheet);
}

// The pose is the middle of a piece, so half a cell is taken off both ways. The kind picks the
// column of the sheet: kind 2 starts two cell widths in.
void DebrisNode::on_draw(CanvasCommandList& canvas) {
    if (!sheet.valid()) return;
    const float w = static_cast<float>(DodozazozDebris::CELL_W), h = static_cast<float>(DodozazozDebris::CELL_H);
    for (const DebrisPiece& p : debris.pieces) {
        const DebrisPose pose = debris.pose(p);
        TextureDrawOptions o;
        o.flip_h = pose.flip;
        o.rotation = static_cast<float>(pose.angle);
        o.filter = TextureFilter::NEAREST;
        const Rect2 at{Vector2{static_cast<float>(pose.at.x) - w / 2, static_cast<float>(pose.at.y) - h / 2},
                       Vector2{w, h}};
        canvas.draw_texture_rect_region(sheet, at,
                                        Rect2{Vector2{w * static_cast<float>(pose.kind), 0.0f}, Vector2{w, h}}, o);
    }
}

// The old node goes before any check, so a map that no longer qualifies is left without debris and
// the result is null. The match owns the new node; the returned pointer only refers to it.
DebrisNode* DebrisPlacement::place(Game& g) {
    if (Node* old = g.find_child(DebrisNode::NAME)) g.remove_child(old);
    // The process's registry when the match was handed none.
    const MapRegistry& reg = g.ports().registry ? *g.ports().registry : MapRegistry::instance();
    const nlohmann::json& map = reg.current_map_data;
    // A map without the field reads as -1 and gets no debris.
    if (GameSettings::int_of(map, "classic_type", -1) != DebrisNode::ASHEN_SHRINES_TYPE) return nullptr;
    const Water* water = g.water();
    const PixelTerrain* terrain = g.pixel_terrain();
    if (!water || !terrain) return nullptr;
    auto node = std::make_unique<DebrisNode>();
    node->set_z_index(28);
    node->add_to_group("hold_scenery");
    node->debris.setup(water->water_y_position, terrain->width,
                       static_cast<uint64_t>(GameSettings::int_of(map, "seed", 0)));
    return g.add(std::move(node));
}

}  // namespace qel

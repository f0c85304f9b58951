/*
 * Answers position questions against the two lines held by a Water node, and keeps one
 * process-wide ice patch for skidding units. Callers get the node from water_of, which may return
 * null, and pass it by reference to the tests, which change nothing. The patch comes in through
 * load_ice, which decodes the sheet and hands it to set_ice_sheet. freeze_under then stamps it
 * into the terrain, and leaves the terrain alone while no patch is loaded.
 */
#include "core/WaterRules.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/ContentDir.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

Image WaterRules::_ice;
int WaterRules::_ice_top = 0;

namespace {

constexpr size_t MAX_SHEET_BYTES = size_t{16} << 20;

int whole(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

Water* WaterRules::water_of(const Node* node) {
    if (node == nullptr || !node->is_inside_tree()) return nullptr;
    Node* scene = node->tree()->current_scene();
    if (scene == nullptr) return nullptr;
    return dynamic_cast<Water*>(scene->find_child(Water::NODE_NAME));
}

double WaterRules::surface_y(const Water& water) { return water.water_y_position; }

double WaterRules::floor_y(const Water& water) { return water.floor_y_position; }

bool WaterRules::is_submerged(Vec2 centre, const Water& water) {
    return double{centre.y} > water.water_y_position;
}

bool WaterRules::is_sunk_out(Vec2 centre, double radius, const Water& water, double arena_width) {
    const double x = centre.x, y = centre.y;
    // The sides let the whole radius pass first: with radius 16 a unit is out at x below -656.
    // Below, the lower edge decides, so with the floor at 960 it is out from y = 1072 on, equality
    // included.
    return y + radius >= water.floor_y_position + SUNK_BELOW_FLOOR || x < -SIDE_LIMIT - radius ||
           x > arena_width + SIDE_LIMIT + radius;
}

bool WaterRules::projectile_gone(Vec2 pos, const Water& water, double arena_width) {
    const double x = pos.x, y = pos.y;
    return x < -SIDE_LIMIT || x > arena_width + SIDE_LIMIT || y > water.floor_y_position;
}

bool WaterRules::projectile_gone(double x, double y, const Water& water, double arena_width) {
    return x < -SIDE_LIMIT || x > arena_width + SIDE_LIMIT || y > water.floor_y_position;
}

int WaterRules::sunk_turn_health(int health) {
    // Half the health is lost, but at least 25, and the result stops at 0: 100 leaves 50, 51
    // leaves 26, 40 leaves 15, and 25 or less leaves 0.
    return std::max(0, health - std::max(SUNK_TURN_DAMAGE_MIN, health / 2));
}

bool WaterRules::is_skid_state(int creature_type_id) {
    return std::find(SKID_STATES.begin(), SKID_STATES.end(), creature_type_id) != SKID_STATES.end();
}

bool WaterRules::ice_under(const PixelTerrain* terrain, double x, double line_y) {
    if (terrain == nullptr) return false;
    const int px = whole(x), py = whole(line_y);
    for (int k = 0; k < 4; ++k)
        if (terrain->is_solid(px, py + k)) return true;
    return false;
}

void WaterRules::freeze_under(PixelTerrain* terrain, double x, double surface_line) {
    if (terrain == nullptr) return;
    if (_ice.empty()) {
        static bool warned = false;
        if (!warned) Log::warn("WaterRules: no ice patch loaded; skidding leaves no ice");
        warned = true;
        return;
    }
    const int px = whole(x);
    // Raises the patch by its empty rows: with _ice_top 5 and the line at 928 it is placed at 923,
    // so row 5 lands on 928.
    const int top = whole(surface_line) - _ice_top;
    // The left edges lie one patch width apart, so the ice has no gap: px = 100 covers columns 76
    // to 123.
    for (int left : {px - 24, px - 8, px + 8}) terrain->stamp_image_at(&_ice, Vec2i{left, top});
}

bool WaterRules::set_ice_sheet(const Image& sheet) {
    const int x0 = ICE_FRAME * ICE_FRAME_SIZE;
    if (sheet.width() < x0 + ICE_FRAME_SIZE || sheet.height() < ICE_FRAME_SIZE) {
        Log::warn("WaterRules: ice sheet of ", sheet.width(), " x ", sheet.height(),
                  " has no frame ", ICE_FRAME, "; ice patch unchanged");
        return false;
    }
    Image patch(ICE_FRAME_SIZE, ICE_FRAME_SIZE);
    patch.blit_rect(sheet, {x0, 0, ICE_FRAME_SIZE, ICE_FRAME_SIZE}, 0, 0);
    int top = 0;
    for (; top < ICE_FRAME_SIZE; ++top) {
        bool any = false;
        for (int x = 0; x < ICE_FRAME_SIZE && !any; ++x) any = patch.get_pixel(x, top).a > 0;
        if (any) break;
    }
    // A fully transparent frame has no visible row, so the offset falls back to 0 rather than 16.
    if (top == ICE_FRAME_SIZE) top = 0;
    _ice = std::move(patch);
    _ice_top = top;
    return true;
}

bool WaterRules::load_ice(const ContentDir& content) {
    // A patch already present, also one given to set_ice_sheet directly, is kept and nothing is
    // read.
    if (!_ice.empty()) return true;
    const auto bytes = content.read(ICE_SHEET_PATH, MAX_SHEET_BYTES);
    if (!bytes) {
        Log::warn("WaterRules: cannot read the ice sheet ", ICE_SHEET_PATH);
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const Image sheet = ImageIO::decode(std::span<const uint8_t>(data, bytes->size()));
    if (sheet.empty()) {
        Log::warn("WaterRules: the ice sheet ", ICE_SHEET_PATH, " is not a picture");
        return false;
    }
    return set_ice_sheet(sheet);
}

}  // namespace qel

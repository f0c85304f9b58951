#pragma once
// What units, projectiles, spells, map events, bots and the HUD share about
// the sea under the arena: where its lines are, when a unit is under the
// surface or sunk for good, when a projectile is lost, how fast sinking goes,
// and the ice that skidding units freeze under themselves.
//
// Stateless apart from the ice patch, which is cut once from the spell
// sprite sheet and kept for the life of the process.

#include <array>

#include "core/Vec2.h"
#include "platform/image/Image.h"

namespace qel {

class ContentDir;
class Node;
class PixelTerrain;
class Water;

class WaterRules {
public:
    static constexpr double TICK_RATE = 50.0;
    // One pixel per sub-step.
    static constexpr double SINK_SPEED = 1.0 * TICK_RATE;
    static constexpr double SUNK_BELOW_FLOOR = 128.0;
    static constexpr double PARK_BELOW_FLOOR = 256.0;
    static constexpr double SIDE_LIMIT = 640.0;
    static constexpr int SUNK_TURN_DAMAGE_MIN = 25;
    static constexpr int GATE_SPELL_ID = 4;
    static constexpr int TREE_STATE = 12;
    static constexpr std::array<int, 3> SKID_STATES = {22, 4, 5};
    static constexpr int SKID_MIN_HEALTH = 5;

    // The ice patch: frame 9 of the 16-pixel frames of this sheet.
    static constexpr const char* ICE_SHEET_PATH = "Spells/Spell Sprite Sheet/16.png";
    static constexpr int ICE_FRAME = 9;
    static constexpr int ICE_FRAME_SIZE = 16;

    // The "Water" child of the running scene, when the node is in a tree.
    static Water* water_of(const Node* node);
    static double surface_y(const Water& water);
    static double floor_y(const Water& water);

    static bool is_submerged(Vec2 centre, const Water& water);
    static bool is_sunk_out(Vec2 centre, double radius, const Water& water, double arena_width);
    static bool projectile_gone(Vec2 pos, const Water& water, double arena_width);
    // The same rule on a shot's binary64 position.
    static bool projectile_gone(double x, double y, const Water& water, double arena_width);
    // Health a sunk wendrel keeps after one of its turns ends.
    static int sunk_turn_health(int health);
    static bool is_skid_state(int creature_type_id);

    // Whether any of the four pixels from the line down is solid.
    static bool ice_under(const PixelTerrain* terrain, double x, double line_y);
    // Three patches side by side, their first visible row on the surface.
    static void freeze_under(PixelTerrain* terrain, double x, double surface_y);

    // The ice patch is cut from the sheet once; false (and one logged line)
    // when the sheet is missing or too small, which leaves skidding without
    // ice and changes nothing else.
    static bool load_ice(const ContentDir& content);
    static bool set_ice_sheet(const Image& sheet);
    static const Image& ice_patch() { return _ice; }
    static int ice_top_row() { return _ice_top; }

private:
    static Image _ice;
    static int _ice_top;
};

}  // namespace qel

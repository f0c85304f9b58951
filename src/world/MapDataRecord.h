#pragma once
// The map data record, version 1: what the registry holds for each map and
// what the waiting room sends to joining peers. On the wire it is JSON, so
// numbers may arrive as reals; whole-number fields are read as whole numbers.
//
// Records from outside are bounded: width, height and the height list may be
// at most MAX_SCALE times the largest classic arena (3840 x 960 px), and a
// record that fails any check is refused whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

struct MapDataRecord {
    static constexpr int VERSION = 1;
    static constexpr int TILE_SIZE = 32;
    static constexpr int MAX_SCALE = 4;
    static constexpr int MAX_WIDTH_TILES = MAX_SCALE * 3840 / TILE_SIZE;   // 480
    static constexpr int MAX_HEIGHT_TILES = MAX_SCALE * 960 / TILE_SIZE;   // 120
    static constexpr int MAX_WIDTH_PX = MAX_WIDTH_TILES * TILE_SIZE;
    static constexpr int MAX_HEIGHT_PX = MAX_HEIGHT_TILES * TILE_SIZE;
    static constexpr size_t MAX_TEXT = 1024;

    int version = 0;
    int width = 60;
    int height = 30;
    int terrain_width = 60;
    int terrain_offset_x = 0;
    std::vector<int32_t> height_map;
    int64_t seed = 12345;
    bool use_classic = false;
    int classic_type = 5;  // the stated default of a record read without one
    double top_left_curve = 0.0, bottom_left_curve = 0.0;
    double top_right_curve = 0.0, bottom_right_curve = 0.0;
    double curve_intensity = 1.0;
    int top_left_radius = 0, top_right_radius = 0;
    std::string look;
    std::string prerendered_path;

    // Reads a record with the defaults of missing or ill-formed keys. Nothing
    // when the record is not an object, its version is not 1, or a value is
    // out of bounds; the reason is logged.
    // require_version false checks the bounds and forms only (records of the
    // registry's own table and of apply_to_generator).
    static std::optional<MapDataRecord> from_json(const nlohmann::json& j, bool require_version = true);
    // Classic records carry "use_classic" and no "height_map"; height-list
    // records the reverse.
    nlohmann::json to_json() const;
};

}  // namespace qel

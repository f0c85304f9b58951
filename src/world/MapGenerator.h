#pragma once
// The map object of a match: turns map settings into the arena picture and
// hands it to the destructible terrain.
//
// Routes (generate_map): the art-file builder when its files are present and
// no custom settings apply; Sky Castles towers or platforms; custom towers;
// otherwise the height route: classic heights and their extras, the render
// pipeline (shape, overlays, textures, edges, bridge, decorations, palette
// snap) and custom cave lines. Every classic draw comes from the map's
// ClassicRNG in a fixed order; everything on the way is integer or DetMath,
// so every peer builds the same bytes.
//
// Pictures and map data records from other peers are bounded before they are
// used, and a bad one is refused whole, leaving the current map as it was.
//
// Out-of-range input is refused, never clamped into a different arena.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ClassicRNG.h"
#include "core/ColorF.h"
#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "platform/scene/Node.h"
#include "world/CaveLine.h"
#include "world/ClassicDoodads.h"
#include "world/ClassicTerrainGen.h"
#include "world/CustomTerrain.h"
#include "world/IslandStamps.h"
#include "world/MapContent.h"
#include "world/MapDataRecord.h"
#include "world/MapPalette.h"
#include "world/RgbaView.h"
#include "world/SurfaceStamps.h"
#include "world/TowerPoint.h"

namespace qel {

class MapGenerator : public Node {
public:
    static constexpr int TILE_SIZE = 32;
    // Classic map type -> art map type of the art files.
    static constexpr int MAP_TYPE_TO_ART_TYPE[11] = {3, 0, 6, 1, 4, 5, 6, 7, 8, 2, 9};
    static constexpr const char* PALETTE_DUMP_PATH = "shaders/Color Palettes.txt";
    static constexpr const char* PRERENDERED_ROOT = "Map Assets/PreRendered/";
    static constexpr const char* DEFAULT_DOODAD_PATH = "Map Assets/Maps/Levels/Grassy_Hills/Doodads/";
    static constexpr const char* DAMAGE_CUTOUT_PATH = "Damage Cutout/damage_90_pixels.png";
    // Encoded pictures from outside larger than this are refused unread.
    static constexpr size_t MAX_PICTURE_BYTES = size_t(64) << 20;

    explicit MapGenerator(std::string name = "Map");
    ~MapGenerator() override;

    // --- settings (per-map scenes override these) -------------------------
    int map_width = 60;
    int map_height = 30;
    int64_t map_seed = 12345;
    bool use_classic_generation = true;
    int classic_terrain_type = 0;
    bool force_seed = false;
    std::string map_look;
    int border_padding = 77;
    int terrain_width = 50;
    int terrain_height = 30;
    bool auto_center = true;
    int terrain_offset_x = 0;
    Image dirt_texture, grass_texture, slope_texture;
    bool enable_grass = true, enable_edge_grass = true, enable_underhang_dirt = true;
    double grass_vertical_offset = 0.0;
    double grass_horizontal_offset = 0.0;
    double edge_grass_inset = 0.0;
    int grass_top_nudge_px = 1;
    int underhang_nudge_px = 5;
    Image damage_cutout_texture;
    ColorF crater_rim_upper_color{0.467f, 0.467f, 0.467f, 1.0f};
    ColorF crater_rim_lower_color{1.0f, 1.0f, 1.0f, 1.0f};
    int crater_rim_width = 4;
    bool enable_doodads = true;
    int min_total_doodads = 8, max_total_doodads = 12;
    std::string doodad_path;
    bool quantize_to_palette = true;
    // Edge curves and corner radii (carried by the map data record).
    double top_left_curve = 0.0, bottom_left_curve = 0.0;
    double top_right_curve = 0.0, bottom_right_curve = 0.0;
    double curve_intensity = 1.0;
    double left_curve_start = 0.0, right_curve_start = 0.0;
    int top_left_radius = 0, top_right_radius = 0;
    // Custom terrain, cave lines and towers; off with their defaults.
    bool use_custom_terrain = false;
    CustomTerrain::Settings custom;  // its border_padding gives way to the node's
    std::vector<std::optional<CaveLine>> cave_lines;
    std::vector<std::optional<TowerPoint>> tower_points;

    // Where packaged files are read from ("Map Assets/...", "shaders/..."):
    // with content_root empty, the engine's content root and override pack;
    // else that folder with override_pack (empty: none) over it.
    std::filesystem::path content_root;
    std::filesystem::path override_pack;
    MapContent content() const { return MapContent::of(content_root, override_pack); }
    void set_content(const MapContent& c) {
        content_root = c.root();
        override_pack = c.override_pack();
    }

    // --- working state -----------------------------------------------------
    // The terrain picture. The destructible terrain shares this very object
    // (through _terrain_picture), so digging changes it in place and the
    // picture handed out as PNG is the land as it stands.
    std::shared_ptr<Image> _terrain_picture = std::make_shared<Image>();
    Image& terrain_image = *_terrain_picture;
    // The destructible terrain child "PixelTerrain"; null until a build ends.
    PixelTerrain* pixel_terrain = nullptr;
    std::vector<int32_t> height_map;        // tile rows per terrain column
    std::vector<int32_t> pixel_height_map;  // surface y per sample

    // Developer and test switch: false builds classic types on the
    // generator's own route even when the art files are present.
    bool allow_art_files = true;
    // True when terrain_image came from the prebuild with the terrain's
    // hollow pass already run; the terrain set-up then skips its own pass.
    bool terrain_image_hollowed = false;
    // Doodads placed by the last art-file build.
    int original_doodads_placed = 0;

    // Bound by netplay: true while this machine has joined a game it does not
    // host, so the map waits for the host's record instead of building.
    std::function<bool()> waiting_for_host;

    // --- operations --------------------------------------------------------
    // Entering the tree builds the map unless the match controller will:
    // with "game_settings" handed over, a pre-rendered picture chosen, or a
    // host to wait for.
    void on_enter_tree() override;
    void generate_map();
    void generate_from_height_map(const std::vector<int32_t>& heights);
    // False (and nothing changed) for a record that is refused.
    bool import_map_data(const nlohmann::json& record);
    // The current settings as a record (classic or height-list).
    MapDataRecord export_map_data() const;
    bool load_texture_map(const std::string& path, int target_width = 0, int target_height = 0);
    bool load_terrain_from_png_bytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> get_terrain_png_bytes() const;
    int find_surface_y(int x_tile) const;
    int get_surface_y(int x_tile) const { return find_surface_y(x_tile); }
    void destroy_terrain_circle(double x, double y, double radius) { destroy_terrain(x, y, radius); }
    void destroy_terrain(double x, double y, double radius);
    void quantize_doodad_image_to_palette(Image& picture);
    // Developer aid: writes the picture as "generated_map_<date>.png" into
    // folder; the path written, or "" on failure.
    std::string save_map_to_png(const std::filesystem::path& folder);

    bool has_pixel_terrain() const { return pixel_terrain != nullptr; }
    bool is_displayed() const { return _displayed; }
    const std::vector<std::vector<int32_t>>& cave_layers() const { return _cave_layers; }
    const std::vector<IslandStamps::Stamp>& stalagmite_data() const { return _stalagmite_data; }
    const std::vector<IslandStamps::Decoration>& crystal_decorations() const { return _crystal_decorations; }
    const ClassicTerrainGen::MosMeta& mos_meta() const { return _mos_meta; }
    const std::optional<ClassicRNG>& classic_rng() const { return _classic_rng; }
    // Doodad pictures by file name (without extension), and the whole-number names.
    const std::map<std::string, Image>& doodads() const { return _doodads; }
    const std::vector<int>& doodad_numbers() const { return _doodad_numbers; }
    int total_doodads_placed() const { return _total_doodads_placed; }
    const std::vector<ClassicDoodads::Seat>& structure_seats() const { return _structure_disks; }
    // A packaged picture (override pack first); empty when missing.
    Image load_packaged_picture(const std::string& rel) const;

private:
    bool _build_original_map();
    void _generate_classic_height_map();
    void _render_terrain_to_image();
    void _generate_sky_castles_terrain();
    void _generate_custom_towers_image();
    void _apply_terrain_image(Image image);
    void _generate_height_map_from_image();
    void _display_terrain();
    void _make_pixel_terrain();
    void _clear();
    void _load_doodads();
    void _load_damage_cutout();
    void _apply_damage_cutout(double x, double y);
    void _stamp_edge_curves(const RgbaView& view);
    void _draw_bridge(const RgbaView& view);
    RgbaView _doodad_by_index(int index);
    // The doodad step: the classic pass on the map's ClassicRNG, or the
    // fallback placement when there is none.
    void _stamp_doodads(const RgbaView& image, const RgbaView& structures);
    void _carve_seats(const RgbaView& terrain, const RgbaView& structures, const RgbaView& surface_scan);
    int _fill_margin() const;

    const MapPalette::Palette& _get_map_palette(const std::string& folder);
    const MapPalette::BucketTable& _get_wja_table(const std::string& folder);
    void _quantize_to_map_palette(Image& image);
    void _quantize_doodads_wja(Image& layer);

    std::vector<std::vector<int32_t>> _cave_layers;
    std::vector<IslandStamps::Stamp> _stalagmite_data;
    std::vector<IslandStamps::Decoration> _crystal_decorations;
    ClassicTerrainGen::MosMeta _mos_meta;
    std::optional<ClassicRNG> _classic_rng;
    Image _base_terrain_scan;
    std::map<std::string, Image> _doodads;
    std::vector<int> _doodad_numbers;
    std::vector<std::string> _doodad_order;  // names in load order
    std::vector<ClassicDoodads::Seat> _structure_disks;
    std::vector<int32_t> _raw_surface_y, _carved_surface_y;
    int _total_doodads_placed = 0;
    Image _plank;
    bool _plank_tried = false;
    bool _displayed = false;

    std::map<std::string, MapPalette::Palette> _palettes;
    std::map<std::string, MapPalette::BucketTable> _wja_tables;
    std::optional<std::map<std::string, MapPalette::Palette>> _palette_dump;
};

}  // namespace qel

/*
 * Builds an arena's terrain picture and its diggable terrain from a seed, a list of tile heights
 * or a finished picture. generate_map chooses one route and each route ends the same way:
 * terrain_image is filled, _display_terrain marks it shown, and _make_pixel_terrain puts a fresh
 * PixelTerrain child in place. _clear has to run before a build, because the later steps decide
 * what to draw by which lists are empty. The classic generator in _classic_rng passes from the
 * terrain step to the doodad step, so the order of its draws is part of what a seed means.
 * Palettes and the damage cutout outlive _clear and are loaded once.
 */
#include "world/MapGenerator.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <ctime>

#include "platform/image/ImageIO.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/PngCodec.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "core/DetMath.h"
#include "world/CaveShapes.h"
#include "world/FallbackDoodads.h"
#include "world/MapDoodadZone.h"
#include "world/MapPrebuild.h"
#include "world/MapRegistry.h"
#include "world/OriginalArt.h"
#include "world/OriginalMap.h"
#include "world/SmokePalette.h"
#include "world/RopeBridge.h"
#include "world/SkyCastles.h"
#include "world/TerrainColumns.h"

namespace qel {

namespace {

// The view only borrows the pixels. It must not be used after the image is assigned, moved from or
// destroyed.
RgbaView view_of(Image& img) { return RgbaView{img.data(), img.width(), img.height()}; }
// RgbaView holds a writable pointer, so constness is cast away here. A view made from a const
// image is for reading only; writing through it would change pixels the caller promised to leave
// alone.
RgbaView view_of(const Image& img) {
    return RgbaView{const_cast<uint8_t*>(img.data()), img.width(), img.height()};
}

const char* yes_no(bool b) { return b ? "true" : "false"; }

// Bounds for pictures from paths and peers: the same largest size that a map record may have. The
// product is widened to 64 bits before multiplying, so the pixel limit cannot overflow an int.
ImageLimits peer_picture_limits() {
    ImageLimits l;
    l.max_width = MapDataRecord::MAX_WIDTH_PX;
    l.max_height = MapDataRecord::MAX_HEIGHT_PX;
    l.max_pixels = int64_t(MapDataRecord::MAX_WIDTH_PX) * MapDataRecord::MAX_HEIGHT_PX;
    return l;
}

// Nine digits at most keeps the value at or below 999999999, which fits a 32-bit int, so the
// std::stoi in _load_doodads cannot throw. Signs, blanks and the empty string are refused.
bool is_whole_number(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

MapGenerator::MapGenerator(std::string name) : Node(std::move(name)) {}
MapGenerator::~MapGenerator() = default;

Image MapGenerator::load_packaged_picture(const std::string& rel) const { return content().load_picture(rel); }

// --- building -------------------------------------------------------------

void MapGenerator::on_enter_tree() {
    // Comes before the early returns, so that craters have their cutout even when the map itself
    // arrives later by another way.
    _load_damage_cutout();
    MapRegistry& reg = MapRegistry::instance();
    if (reg.has_meta(MapRegistry::GAME_SETTINGS)) return;
    const nlohmann::json& rec = reg.current_map_data;
    // A non-empty prerendered_path means the map is a ready picture, so nothing is generated. The
    // type check comes before the get, which would throw on a value that is not a string.
    if (rec.is_object()) {
        auto it = rec.find("prerendered_path");
        if (it != rec.end() && it->is_string() && !it->get<std::string>().empty()) return;
    }
    // The hook may be unset, so it is tested before it is called. A waiting client must not draw a
    // seed of its own, or it would build a different arena from the host's.
    if (waiting_for_host && waiting_for_host()) {
        Log::info("Multiplayer client: waiting for map sync before generating");
        return;
    }
    // A forced seed is kept as it was set. Otherwise one random_device value is widened to 64
    // bits, so a drawn seed is never negative.
    if (!force_seed) map_seed = static_cast<int64_t>(std::random_device{}());
    Log::info("[MapGenerator] force_seed=", yes_no(force_seed), " seed=", map_seed);
    generate_map();
}

// Tries the routes in a fixed order: original art, sky castles, custom towers, then the height
// route. The first three return when they have built a map; only a failed art build falls through
// to the rest.
void MapGenerator::generate_map() {
    Log::info("[generate_map] seed=", map_seed, " classic_type=", classic_terrain_type,
              " use_classic=", yes_no(use_classic_generation), " force_seed=", yes_no(force_seed));
    // Classic types dictate their own size, so the map and terrain sizes set on the node are
    // overwritten before the offset and every later step read them.
    if (use_classic_generation) {
        const auto [w, h] = ClassicTerrainGen::get_dimensions(classic_terrain_type);
        map_width = terrain_width = w / TILE_SIZE;
        map_height = terrain_height = h / TILE_SIZE;
    }
    // Whole tiles only: a 31-tile terrain in a 40-tile map starts at column 4, leaving five empty
    // columns on the right. For classic maps both widths are equal, so the offset is 0.
    if (auto_center) terrain_offset_x = (map_width - terrain_width) / 2;
    _load_doodads();
    _clear();

    // Hand-drawn terrain, towers or caves rule out the art route, which takes none of those lists.
    // A cave line needs two points, so a single point counts as no cave.
    const bool custom_lists = use_custom_terrain || !tower_points.empty() || cave_lines.size() >= 2;
    if (use_classic_generation && !custom_lists && allow_art_files && OriginalArt::available(content()) &&
        _build_original_map()) {
        return;
    }
    if (use_classic_generation && classic_terrain_type == ClassicTerrainGen::ASHEN_SHRINES) {
        Log::warn("[generate_map] Ashen Shrines needs the art files; building the height route");
    }
    if (use_classic_generation && (classic_terrain_type == ClassicTerrainGen::SKY_CASTLES ||
                                   classic_terrain_type == ClassicTerrainGen::SKY_CASTLES_PLATFORMS)) {
        _generate_sky_castles_terrain();
        return;
    }
    if (!tower_points.empty()) {
        _generate_custom_towers_image();
        return;
    }
    _generate_classic_height_map();
    _render_terrain_to_image();
    // Caves are cut after the picture is finished but before _make_pixel_terrain runs. They
    // therefore go through grass, doodads and land alike, and show no grass along their edges from
    // the stamping steps.
    if (cave_lines.size() >= 2) {
        CustomTerrain::apply_cave_lines(view_of(terrain_image), cave_lines, map_seed);
    }
    _display_terrain();
    _make_pixel_terrain();
}

// Returns false when the art resources cannot be had or the build gives no width, and generate_map
// then goes on to the other routes. This route fills neither height list, so find_surface_y
// afterwards answers map_height - 1 for each tile.
bool MapGenerator::_build_original_map() {
    const int type = classic_terrain_type;
    // The range check guards the table lookup: types 0 to 10 are looked up, while any other number
    // takes art type 3.
    const int art = (type >= 0 && type <= 10) ? MAP_TYPE_TO_ART_TYPE[type] : 3;
    height_map.clear();
    pixel_height_map.clear();
    // A map built ahead is asked for by type, seed and look together, since a change in any of the
    // three would give another picture.
    if (auto pre = MapPrebuild::take(type, map_seed, map_look)) {
        terrain_image = std::move(pre->image);
        // The mark travels with the picture until _make_pixel_terrain hands it on and resets it.
        terrain_image_hollowed = pre->hollowed;
        original_doodads_placed = 0;
        Log::info("[generate_map] original build: type ", type, " seed ", map_seed, ", built in the waiting room");
    } else {
        const MapContent files = content();
        const auto res = OriginalArt::resources(files);
        if (!res) return false;
        const auto clouds = OriginalArt::dodozazoz_clouds(files);
        const OriginalMap::Result r =
            OriginalMap::build(*res, *clouds, art, map_seed, ClassicTerrainGen::size_override());
        if (r.w <= 0) return false;
        terrain_image = OriginalArt::to_image(r.s4.px, r.w, r.h, SmokePalette::palette_for(*res, art, map_look));
        terrain_image_hollowed = false;
        original_doodads_placed = static_cast<int>(r.doodads.size());
        Log::info("[generate_map] original build: type ", type, " seed ", map_seed, ", ", r.doodads.size(),
                  " doodads");
    }
    _display_terrain();
    _make_pixel_terrain();
    return true;
}

// Fills pixel_height_map, one height per pixel column, and derives the tile heights from it. For
// classic types it also leaves the overlay lists and the generator behind, which
// _render_terrain_to_image and _stamp_doodads use next.
void MapGenerator::_generate_classic_height_map() {
    const auto [w, h] = ClassicTerrainGen::get_dimensions(classic_terrain_type);
    if (use_custom_terrain) {
        // The node's padding is the one margin: the profile, the column fill
        // and the edge curves must leave the same side columns empty.
        CustomTerrain::Settings settings = custom;
        settings.border_padding = border_padding;
        pixel_height_map = CustomTerrain::generate_profile(settings, w, h, map_seed);
    } else {
        auto prof = ClassicTerrainGen::generate_with_rng(classic_terrain_type, w, h, map_seed);
        if (classic_terrain_type == ClassicTerrainGen::ROD_OR_ARERIRID) _mos_meta = prof.mos;
        pixel_height_map = std::move(prof.heights);
        // The generator is kept in the state the height profile left it in. The overlays below
        // draw from it by reference and the doodads go on from there, so an added, dropped or
        // reordered draw changes everything after it for the same seed.
        _classic_rng.emplace(prof.rng);
        ClassicRNG& rng = *_classic_rng;
        switch (classic_terrain_type) {
            case ClassicTerrainGen::GOBLIN_CAVES:
                _cave_layers = ClassicTerrainGen::generate_goblin_overlay(rng, w, h);
                break;
            case ClassicTerrainGen::GRAVEYARD:
                _cave_layers = ClassicTerrainGen::generate_graveyard_overlay(rng, w, h);
                break;
            case ClassicTerrainGen::VERAD_IZIZE:
                _cave_layers = ClassicTerrainGen::generate_swamp_overlay(rng, w, h);
                break;
            case ClassicTerrainGen::ZOVUD_ODOVA:
                _stalagmite_data = IslandStamps::generate_caps(
                    rng, pixel_height_map, w, h, TerrainColumns::margin_for_type(classic_terrain_type));
                break;
            case ClassicTerrainGen::ARCANE_CRYSTALS:
                _stalagmite_data = IslandStamps::generate_drips(
                    rng, pixel_height_map, w, h, TerrainColumns::margin_for_type(classic_terrain_type));
                // The decorations must be drawn after the drips: both take numbers from the same
                // generator.
                _crystal_decorations = IslandStamps::generate_decorations(rng, w, h);
                break;
            default:
                break;
        }
    }
    height_map = ClassicTerrainGen::to_tile_heightmap(pixel_height_map, terrain_width, TILE_SIZE);
    // Holds each tile row within 0 to terrain_height, so that later steps get no row above the
    // picture or below the terrain.
    for (auto& v : height_map) v = std::clamp(v, 0, terrain_height);
    if (use_custom_terrain) {
        Log::info("Custom terrain: ", pixel_height_map.size(), " pixel heights, ", height_map.size(),
                  " tile columns");
    } else {
        Log::info("Classic terrain type ", classic_terrain_type, ": ", pixel_height_map.size(),
                  " pixel heights, ", height_map.size(), " tile columns");
    }
}

// The margin of side columns left empty by the fill. Caps and drips are generated with the same
// margin_for_type value, so the stamps and the land they hang on agree about where the terrain
// begins.
int MapGenerator::_fill_margin() const {
    if (use_custom_terrain) return border_padding;
    return TerrainColumns::margin_for_type(classic_terrain_type);
}

// Paints in a strict order: land, caves and stamps, a scan copy, dirt, seats, grass, bridge,
// decorations, and last the doodad layers and the palette. Heights and overlay lists must be ready
// before the call, and empty lists skip their step.
void MapGenerator::_render_terrain_to_image() {
    const int px_w = map_width * TILE_SIZE;
    const int px_h = map_height * TILE_SIZE;
    terrain_image = Image(px_w, px_h);
    RgbaView view = view_of(terrain_image);
    if (!pixel_height_map.empty()) TerrainColumns::fill(view, pixel_height_map, _fill_margin());
    if (!_cave_layers.empty()) {
        switch (classic_terrain_type) {
            case ClassicTerrainGen::VERAD_IZIZE:
                CaveShapes::apply_swamp(view, _cave_layers, pixel_height_map);
                break;
            case ClassicTerrainGen::GRAVEYARD: CaveShapes::apply_graveyard(view, _cave_layers); break;
            case ClassicTerrainGen::GOBLIN_CAVES:
                CaveShapes::apply_goblin(view, _cave_layers, pixel_height_map);
                break;
            default: break;
        }
    }
    if (!_stalagmite_data.empty()) IslandStamps::apply_stamps(view, _stalagmite_data);
    // A full copy of the bare shape, taken before dirt and grass change the picture. Grass,
    // underhang and doodad placement read the surface from this copy and not from the half-painted
    // image.
    _base_terrain_scan = terrain_image;
    if (!dirt_texture.empty()) SurfaceStamps::tile_dirt(view, view_of(dirt_texture));

    // These stay empty unless there are doodads, and surface_scan stays empty unless there are
    // seats to carve. The emptiness of surface_scan is what selects the scan used for grass
    // further down.
    Image organic, structures, surface_scan;
    const bool layers = enable_doodads && !_doodads.empty();
    if (layers) {
        organic = Image(px_w, px_h);
        structures = Image(px_w, px_h);
        // Doodads are drawn into two separate layers before the grass, because the seats of the
        // structures change the ground that the grass must follow.
        _stamp_doodads(view_of(organic), view_of(structures));
        if (!_structure_disks.empty()) {
            // The seats are carved into a copy as well as into the terrain, so grass follows the
            // carved ground while _base_terrain_scan keeps the shape from before the carving.
            surface_scan = _base_terrain_scan;
            _carve_seats(view, view_of(structures), view_of(surface_scan));
        }
    }
    SurfaceStamps::Style style;
    style.grass_vertical_offset = grass_vertical_offset;
    style.grass_horizontal_offset = grass_horizontal_offset;
    style.edge_grass_inset = edge_grass_inset;
    style.grass_top_nudge_px = grass_top_nudge_px;
    style.underhang_nudge_px = underhang_nudge_px;
    style.enable_underhang_dirt = enable_underhang_dirt;
    const RgbaView scan = view_of(surface_scan.empty() ? _base_terrain_scan : surface_scan);
    if (enable_grass && !grass_texture.empty()) {
        SurfaceStamps::stamp_grass(view, view_of(grass_texture), scan, style);
    }
    if (enable_underhang_dirt && !slope_texture.empty()) {
        SurfaceStamps::stamp_underhang(view, view_of(slope_texture), scan, style);
    }
    if (enable_edge_grass) _stamp_edge_curves(view);
    if (classic_terrain_type == ClassicTerrainGen::ROD_OR_ARERIRID) _draw_bridge(view);
    if (!_crystal_decorations.empty()) {
        IslandStamps::apply_decorations(view, _crystal_decorations,
                                        [this](int index) { return _doodad_by_index(index); });
    }
    // These two types lose their bottom pixel row and rightmost pixel column. It happens before
    // the layers are merged, so only what is painted so far is cleared; doodad pixels blended in
    // afterwards may still lie there.
    if (classic_terrain_type == ClassicTerrainGen::GRASSY_HILLS ||
        classic_terrain_type == ClassicTerrainGen::ARCANE_CRYSTALS) {
        for (int x = 0; x < px_w; ++x) view.clear(x, px_h - 1);
        for (int y = 0; y < px_h; ++y) view.clear(px_w - 1, y);
    }
    if (layers) {
        // The layers are snapped while they are still apart from the land, so the bucket table
        // touches doodad pixels only. One type leaves its organic layer out of this step.
        _quantize_doodads_wja(structures);
        if (classic_terrain_type != ClassicTerrainGen::REDURO_DUDIZERA) _quantize_doodads_wja(organic);
        // Structures go on top of the terrain, then the terrain goes on top of the organic layer.
        // Organic doodads therefore show only where the land in front of them is not opaque.
        terrain_image.blend_rect(structures, structures.rect(), 0, 0);
        organic.blend_rect(terrain_image, terrain_image.rect(), 0, 0);
        // The view taken at the top pointed at the pixels replaced here, so nothing past this line
        // may draw through it.
        terrain_image = std::move(organic);
    }
    _quantize_to_map_palette(terrain_image);
    Log::info("[generate_map] terrain picture ", terrain_image.width(), "x", terrain_image.height());
}

void MapGenerator::_stamp_edge_curves(const RgbaView& view) {
    if (grass_texture.empty()) return;
    SurfaceStamps::Style style;
    style.grass_vertical_offset = grass_vertical_offset;
    style.grass_horizontal_offset = grass_horizontal_offset;
    style.edge_grass_inset = edge_grass_inset;
    style.enable_underhang_dirt = enable_underhang_dirt;
    const double B = static_cast<double>(map_height) * TILE_SIZE;
    // Walks inward from one side to the first column that holds land and gives its top in pixels.
    // A column at map_height is empty; if all are empty the result is the bottom of the map. For
    // example, a first land column with tile height 5 gives row 160.
    auto first_land = [this](bool from_left) -> double {
        const int n = static_cast<int>(height_map.size());
        for (int k = 0; k < n; ++k) {
            const int i = from_left ? k : n - 1 - k;
            if (height_map[i] < map_height) return 32.0 * height_map[i];
        }
        return 32.0 * map_height;
    };
    // Only custom terrain leaves border_padding empty at its sides, so only there must the curve
    // start that much further in. Without it the grass would be stamped beside the land.
    const double pad = use_custom_terrain ? border_padding : 0.0;
    // A side with both curves at zero is left as it is, and the right side below follows the same
    // rule.
    if (top_left_curve != 0.0 || bottom_left_curve != 0.0) {
        SurfaceStamps::EdgeSide side;
        side.left = true;
        side.edge_x = terrain_offset_x * 32.0 + pad;
        side.start_row = first_land(true);
        side.bottom = B;
        side.curve_start = left_curve_start;
        side.top_curve = top_left_curve;
        side.bottom_curve = bottom_left_curve;
        side.curve_intensity = curve_intensity;
        SurfaceStamps::stamp_edge_curve_side(view, view_of(grass_texture), view_of(slope_texture), side, style);
    }
    if (top_right_curve != 0.0 || bottom_right_curve != 0.0) {
        SurfaceStamps::EdgeSide side;
        side.left = false;
        // The right edge is measured from the terrain's own end and not from the map's, and the
        // padding is taken off instead of added.
        side.edge_x = (terrain_offset_x + terrain_width) * 32.0 - pad;
        side.start_row = first_land(false);
        side.bottom = B;
        side.curve_start = right_curve_start;
        side.top_curve = top_right_curve;
        side.bottom_curve = bottom_right_curve;
        side.curve_intensity = curve_intensity;
        SurfaceStamps::stamp_edge_curve_side(view, view_of(grass_texture), view_of(slope_texture), side, style);
    }
}

void MapGenerator::_draw_bridge(const RgbaView& view) {
    if (!_mos_meta.valid || pixel_height_map.size() < 2) return;
    // The flag is set before loading, so a missing plank picture is looked for once per node and
    // not at every build.
    if (!_plank_tried) {
        _plank_tried = true;
        _plank = load_packaged_picture(RopeBridge::PLANK_PATH);
    }
    if (_plank.empty()) {
        Log::warn("[_draw_bridge] could not load plank sprite: ", RopeBridge::PLANK_PATH);
        return;
    }
    RopeBridge::draw(view, view_of(_plank), _mos_meta, pixel_height_map);
}

// Covers both sky types. Towers keep their generator and get castles instead of grass; platforms
// get grass and the fallback doodads.
void MapGenerator::_generate_sky_castles_terrain() {
    const auto [W, H] = ClassicTerrainGen::get_dimensions(classic_terrain_type);
    std::vector<ClassicTerrainGen::Rect> rects;
    std::vector<int32_t> tx, th;
    const bool towers = classic_terrain_type == ClassicTerrainGen::SKY_CASTLES;
    if (towers) {
        auto t = ClassicTerrainGen::generate_towers_full(W, H, map_seed);
        rects = t.rects;
        tx = t.x_pos;
        th = t.tower_h;
        // stamp_castles goes on drawing from the state the tower layout ended in. The later
        // dereference of _classic_rng relies on this line, and both depend on the same towers
        // flag.
        _classic_rng.emplace(t.rng);
    } else {
        rects = ClassicTerrainGen::generate_platforms(W, H, map_seed);
    }
    height_map = SkyCastles::tile_heights(rects, terrain_width, map_height);
    terrain_image = Image(W, H);
    RgbaView view = view_of(terrain_image);
    SkyCastles::fill_rectangles(view, rects, view_of(dirt_texture));
    if (!towers && enable_grass && !grass_texture.empty()) {
        SurfaceStamps::Style style;
        style.grass_vertical_offset = grass_vertical_offset;
        style.grass_horizontal_offset = grass_horizontal_offset;
        style.grass_top_nudge_px = grass_top_nudge_px;
        SurfaceStamps::stamp_grass(view, view_of(grass_texture), RgbaView{}, style);
    }
    if (enable_doodads && !_doodads.empty()) {
        if (towers) {
            SkyCastles::stamp_castles(view, *_classic_rng, tx, th,
                                      [this](int kind) { return _doodad_by_index(kind); });
        } else {
            // No generator was kept for platforms and _clear dropped any older one, so
            // _stamp_doodads takes its fallback branch, which does not use the empty structures
            // view passed here.
            _stamp_doodads(view, RgbaView{});
        }
    }
    _display_terrain();
    _make_pixel_terrain();
    Log::info("Sky Castles ", towers ? "towers" : "platforms", ": ", rects.size(),
              " rectangles rendered to image");
}

// Lays out the drawn tower points as rectangles. _classic_rng is empty on this route, so the
// doodads come from the fallback placement.
void MapGenerator::_generate_custom_towers_image() {
    const int W = map_width * TILE_SIZE, H = map_height * TILE_SIZE;
    auto layout = SkyCastles::layout_custom(tower_points, W, H, terrain_width, map_height, map_seed);
    height_map = layout.tile_heights;
    terrain_image = Image(W, H);
    RgbaView view = view_of(terrain_image);
    SkyCastles::fill_rectangles(view, layout.rects, view_of(dirt_texture));
    if (enable_grass && !grass_texture.empty()) {
        SurfaceStamps::Style style;
        style.grass_vertical_offset = grass_vertical_offset;
        style.grass_horizontal_offset = grass_horizontal_offset;
        style.grass_top_nudge_px = grass_top_nudge_px;
        SurfaceStamps::stamp_grass(view, view_of(grass_texture), RgbaView{}, style);
    }
    if (enable_doodads && !_doodads.empty()) _stamp_doodads(view, RgbaView{});
    _display_terrain();
    _make_pixel_terrain();
    Log::info("Custom towers: ", layout.rects.size(), " towers rendered to image");
}

// Rebuilds a map from one height per tile column. The argument must not be the node's own
// height_map, because _clear empties that list before the copy is made. No overlays or generator
// exist afterwards, so doodads come from the fallback placement.
void MapGenerator::generate_from_height_map(const std::vector<int32_t>& heights) {
    _load_doodads();
    _clear();
    height_map = heights;
    terrain_width = static_cast<int>(height_map.size());
    // The map may grow to hold the terrain but does not shrink, so a wider map keeps its empty
    // columns.
    map_width = std::max(map_width, terrain_width);
    pixel_height_map.clear();
    pixel_height_map.reserve(height_map.size());
    // Each tile gives a single entry, the top of the tile in pixels: tile row 5 becomes 160 with
    // 32-pixel tiles.
    for (int32_t v : height_map) pixel_height_map.push_back(v * TILE_SIZE);
    _render_terrain_to_image();
    _display_terrain();
    _make_pixel_terrain();
    Log::info("Generated map from height_map: ", height_map.size(), " columns");
}

// Checks the whole record before it changes a single setting, then assigns the settings and
// rebuilds. The rebuild must come last because it reads them, and it takes terrain_width anew from
// the number of heights.
bool MapGenerator::import_map_data(const nlohmann::json& record) {
    auto r = MapDataRecord::from_json(record);
    if (!r) return false;
    if (r->height_map.empty()) {
        // Refused whole, so the current map and settings stay as they are.
        Log::warn("[map_data] No height_map in imported data");
        return false;
    }
    if (static_cast<int64_t>(r->height_map.size()) > MapDataRecord::MAX_WIDTH_TILES) return false;
    map_width = r->width;
    map_height = r->height;
    terrain_width = r->terrain_width;
    terrain_offset_x = r->terrain_offset_x;
    map_seed = r->seed;
    use_classic_generation = r->use_classic;
    classic_terrain_type = r->classic_type;
    top_left_curve = r->top_left_curve;
    bottom_left_curve = r->bottom_left_curve;
    top_right_curve = r->top_right_curve;
    bottom_right_curve = r->bottom_right_curve;
    curve_intensity = r->curve_intensity;
    top_left_radius = r->top_left_radius;
    top_right_radius = r->top_right_radius;
    generate_from_height_map(r->height_map);
    return true;
}

MapDataRecord MapGenerator::export_map_data() const {
    MapDataRecord r;
    r.version = MapDataRecord::VERSION;
    r.width = map_width;
    r.height = map_height;
    r.terrain_width = terrain_width;
    r.terrain_offset_x = terrain_offset_x;
    r.seed = map_seed;
    r.use_classic = use_classic_generation;
    r.classic_type = classic_terrain_type;
    // Heights are written only for non-classic maps; a classic one is described by its type, seed
    // and look. import_map_data refuses a record without heights, so a classic record cannot be
    // brought back through it.
    if (!use_classic_generation) r.height_map = height_map;
    r.top_left_curve = top_left_curve;
    r.bottom_left_curve = bottom_left_curve;
    r.top_right_curve = top_right_curve;
    r.bottom_right_curve = bottom_right_curve;
    r.curve_intensity = curve_intensity;
    r.top_left_radius = top_left_radius;
    r.top_right_radius = top_right_radius;
    r.look = map_look;
    return r;
}

// --- pictures ---------------------------------------------------------------

bool MapGenerator::load_texture_map(const std::string& path, int target_width, int target_height) {
    // Unlike the loader for picture bytes, a failure here clears the current map before returning
    // false.
    Image img = content().load_picture(path, peer_picture_limits());
    if (img.empty()) {
        Log::warn("Failed to load texture: ", path);
        _clear();
        return false;
    }
    // Scaling needs both targets to be positive; a zero or negative one keeps the picture's own
    // size.
    if (target_width > 0 && target_height > 0 &&
        (img.width() != target_width || img.height() != target_height)) {
        img = img.resized(target_width, target_height, Interpolation::BILINEAR);
    }
    _clear();
    _apply_terrain_image(std::move(img));
    return true;
}

bool MapGenerator::load_terrain_from_png_bytes(std::span<const uint8_t> bytes) {
    // Decoded (within bounds) before anything is cleared: a bad picture from
    // a peer leaves the current map in place.
    Image img;
    // Oversized input is not decoded at all. The image then stays empty, so it takes the same
    // failure path as a broken picture.
    if (bytes.size() <= MAX_PICTURE_BYTES) img = ImageIO::decode(bytes, peer_picture_limits());
    if (img.empty()) {
        Log::warn("Failed to load terrain from picture bytes");
        return false;
    }
    _clear();
    _apply_terrain_image(std::move(img));
    return true;
}

std::vector<uint8_t> MapGenerator::get_terrain_png_bytes() const {
    if (terrain_image.empty()) return {};
    return PngCodec::encode(terrain_image);
}

// Takes a finished picture as the map and works out the sizes and heights from it. The tile sizes
// must be set before the heights are read, since the scan runs over map_width columns.
void MapGenerator::_apply_terrain_image(Image image) {
    terrain_image = std::move(image);
    // Rounds up, so a partly covered last tile still counts: with 32-pixel tiles, 100 pixels give
    // (100 + 31) / 32 = 4 tiles.
    map_width = (terrain_image.width() + TILE_SIZE - 1) / TILE_SIZE;
    map_height = (terrain_image.height() + TILE_SIZE - 1) / TILE_SIZE;
    _display_terrain();
    _generate_height_map_from_image();
    _make_pixel_terrain();
    Log::info("[generate_map] terrain picture applied: ", terrain_image.width(), "x",
              terrain_image.height(), " px, ", map_width, "x", map_height, " tiles");
}

void MapGenerator::_generate_height_map_from_image() {
    terrain_width = map_width;
    terrain_offset_x = 0;
    // Columns start at map_height, the value for empty, and keep it when the scan below finds no
    // land.
    height_map.assign(static_cast<size_t>(terrain_width), map_height);
    const uint8_t* px = terrain_image.data();
    const int w = terrain_image.width(), h = terrain_image.height();
    for (int t = 0; t < terrain_width; ++t) {
        // One pixel column near the tile's middle stands for the whole tile. The clamp serves a
        // partly covered last tile: in a 100-pixel picture, tile 3 would read column 112 and reads
        // column 99 instead.
        const int x = std::min(t * TILE_SIZE + 16, w - 1);
        for (int y = 0; y < h; ++y) {
            // Land is a pixel at least half opaque. The index is widened to size_t before
            // multiplying, and the 3 picks the alpha byte of the four.
            if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] >= 128) {
                height_map[t] = y / TILE_SIZE;
                break;
            }
        }
    }
}

// Takes a map column, not a terrain column; the offset is removed in 64 bits so that extreme
// values cannot overflow. Columns outside the terrain answer the last map row, while an empty
// column inside it can answer map_height itself.
int MapGenerator::find_surface_y(int x_tile) const {
    const int64_t i = int64_t(x_tile) - terrain_offset_x;
    if (i < 0 || i >= static_cast<int64_t>(height_map.size()) || i >= terrain_width) return map_height - 1;
    return height_map[static_cast<size_t>(i)];
}

// --- digging ----------------------------------------------------------------

void MapGenerator::destroy_terrain(double x, double y, double radius) {
    // The pixel terrain does the digging when there is one. Otherwise the picture is cut with the
    // cutout, whose own size sets the crater, and the radius is not used.
    if (pixel_terrain != nullptr) {
        pixel_terrain->destroy_circle(Vec2{static_cast<float>(x), static_cast<float>(y)}, radius);
        return;
    }
    if (!terrain_image.empty() && !damage_cutout_texture.empty()) _apply_damage_cutout(x, y);
}

// Cuts a crater into terrain_image in two passes: the first notes where land was and clears a
// circle, the second paints the cutout's rim onto the noted pixels. The note is needed because the
// cleared pixels no longer tell land from air.
void MapGenerator::_apply_damage_cutout(double cx, double cy) {
    const Image& cut = damage_cutout_texture;
    const int cw = cut.width(), ch = cut.height();
    const int64_t left = static_cast<int64_t>(cx) - cw / 2;
    const int64_t top = static_cast<int64_t>(cy) - ch / 2;
    RgbaView view = view_of(terrain_image);
    const RgbaView cv = view_of(cut);
    std::vector<uint8_t> noted(static_cast<size_t>(cw) * ch, 0);
    const int64_t r = cw / 2;
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const int64_t tx = left + x, ty = top + y;
            if (!view.inside(tx, ty)) continue;
            noted[static_cast<size_t>(y) * cw + x] = view.alpha(tx, ty) >= ALPHA_LAND_01;
            const int64_t dx = x - cw / 2, dy = y - ch / 2;
            // Strictly inside the circle: with a 64-pixel cutout r is 32, so a pixel 31 away on
            // the axis goes and one 32 away stays.
            if (dx * dx + dy * dy < r * r) view.clear(tx, ty);
        }
    }
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            // Pixels that were air, or lay outside the picture, were left at 0, so no rim is
            // painted in the sky and view.at is reached only for coordinates that passed the
            // bounds check.
            if (!noted[static_cast<size_t>(y) * cw + x]) continue;
            const uint8_t* s = cv.at(x, y);
            if (s[3] < ALPHA_LAND_01) continue;
            // Near-black cutout pixels, with all three channels under 26, are not painted: inside
            // the circle they leave the hole, outside it the old land.
            if (s[0] < 26 && s[1] < 26 && s[2] < 26) continue;
            std::copy(s, s + 4, view.at(left + x, top + y));
        }
    }
    _display_terrain();
}

// --- state ------------------------------------------------------------------

void MapGenerator::_clear() {
    height_map.clear();
    pixel_height_map.clear();
    _cave_layers.clear();
    _stalagmite_data.clear();
    _crystal_decorations.clear();
    _classic_rng.reset();
    _base_terrain_scan = Image();
    terrain_image = Image();
    terrain_image_hollowed = false;
    _displayed = false;
    if (pixel_terrain != nullptr) {
        // pixel_terrain is a bare pointer to a child node, so it is set to null along with the
        // removal. destroy_terrain tests it and would otherwise dig in a terrain that is gone.
        remove_child(pixel_terrain);
        pixel_terrain = nullptr;
    }
}

void MapGenerator::_display_terrain() { _displayed = !terrain_image.empty(); }

// Replaces any earlier pixel terrain, so calling it twice does not leave two children. It does
// nothing while terrain_image is empty.
void MapGenerator::_make_pixel_terrain() {
    if (terrain_image.empty()) return;
    if (pixel_terrain != nullptr) {
        remove_child(pixel_terrain);
        pixel_terrain = nullptr;
    }
    auto terrain = std::make_unique<PixelTerrain>();
    PixelTerrain::InitOptions options;
    // The terrain gets its own copy of the cutout, so a later change to damage_cutout_texture
    // reaches it only at the next build.
    if (!damage_cutout_texture.empty()) options.cutout = std::make_shared<Image>(damage_cutout_texture);
    options.upper_color = crater_rim_upper_color;
    options.lower_color = crater_rim_lower_color;
    options.rim_w = crater_rim_width;
    options.hollowed = terrain_image_hollowed;
    // Reset after the options have taken it, so that a later terrain built from another picture is
    // not treated as hollowed.
    terrain_image_hollowed = false;  // the mark is used up
    terrain->init_from_image(_terrain_picture, options);
    pixel_terrain = add(std::move(terrain));
    Log::info("[generate_map] terrain ", terrain_image.width(), "x", terrain_image.height());
}

void MapGenerator::_load_damage_cutout() {
    if (!damage_cutout_texture.empty()) return;
    damage_cutout_texture = load_packaged_picture(DAMAGE_CUTOUT_PATH);
}

// Reloads the doodad pictures at each build, since the folder can change with the map. The node's
// own path wins, then the current map's assets, then the default folder.
void MapGenerator::_load_doodads() {
    _load_damage_cutout();
    _doodads.clear();
    _doodad_numbers.clear();
    _doodad_order.clear();
    std::string folder = doodad_path;
    if (folder.empty()) {
        const auto assets = MapRegistry::instance().get_map_assets(MapRegistry::instance().current_map_name);
        if (auto it = assets.find("doodad_path"); it != assets.end() && it->is_string()) folder = it->get<std::string>();
    }
    if (folder.empty()) folder = DEFAULT_DOODAD_PATH;
    const MapContent files = content();
    for (const std::string& name : files.files(folder, "png")) {
        // Five characters is the shortest usable name: "7.png" gives the key "7", while ".png"
        // alone would give an empty key.
        if (name.size() < 5 || name.starts_with("Map Doodads")) continue;
        Image img = files.load_picture(folder + "/" + name);
        if (img.empty()) continue;
        const std::string key = name.substr(0, name.size() - 4);
        // Each key enters the order list once, even if its picture is replaced. The fallback
        // placement receives the names in this order, so it does not hang on how the picture map
        // sorts them.
        if (_doodads.find(key) == _doodads.end()) _doodad_order.push_back(key);
        _doodads[key] = std::move(img);
    }
    if (_doodads.empty()) {
        // The named set the fallback placement knows, from the Grassy Hills folder.
        static constexpr std::pair<const char*, const char*> NAMED[] = {
            {"tree", "treegrassy.png"},     {"bigtree", "bigtreegrassy.png"}, {"bush", "bushgrassy.png"},
            {"hut", "hutgrassy.png"},       {"castle", "castlegrassy.png"},   {"tower", "towergrassy.png"},
            {"fence", "fencegrassy.png"},   {"signpost", "signpostgrassy.png"}};
        for (const auto& [key, file] : NAMED) {
            Image img = load_packaged_picture(std::string(DEFAULT_DOODAD_PATH) + file);
            if (img.empty()) continue;
            _doodad_order.push_back(key);
            _doodads[key] = std::move(img);
        }
    }
    // Collected apart and sorted by value, because sorted as text "10" would come before "9" and
    // _doodad_by_index would pick other pictures.
    for (const auto& [name, img] : _doodads) {
        if (is_whole_number(name)) _doodad_numbers.push_back(std::stoi(name));
    }
    std::sort(_doodad_numbers.begin(), _doodad_numbers.end());
}

// Gives an empty view when no picture fits. The view borrows from _doodads and ends with the next
// _load_doodads.
RgbaView MapGenerator::_doodad_by_index(int index) {
    // The (k mod 8)-th smallest numbered picture, else the one named k.
    const int local = ((index % 8) + 8) % 8;
    // With pictures 8 to 15, index 11 has local 3 and gives picture 11; index -1 has local 7 and
    // gives 15. With only three numbered pictures, local 3 is out of range and the picture named
    // "11" is looked for instead.
    if (!_doodad_numbers.empty() && local < static_cast<int>(_doodad_numbers.size())) {
        // The name is rebuilt from the number, so a file named "07" is looked up as "7" and
        // missed; the lookup by plain index then follows.
        auto it = _doodads.find(std::to_string(_doodad_numbers[size_t(local)]));
        if (it != _doodads.end()) return view_of(it->second);
    }
    auto it = _doodads.find(std::to_string(index));
    if (it == _doodads.end()) return RgbaView{};
    return view_of(it->second);
}

// Places doodads with the running classic generator when there is one, else with the fallback
// rules. The fallback draws everything into the first view; the classic way also fills the
// structures layer and returns the seats for _carve_seats.
void MapGenerator::_stamp_doodads(const RgbaView& image, const RgbaView& structures) {
    _total_doodads_placed = 0;
    // Cleared before the branch: the fallback makes no seats, and leftovers from an earlier map
    // would be carved into this one.
    _structure_disks.clear();
    if (!_classic_rng || !use_classic_generation) {
        FallbackDoodads::Context ctx;
        ctx.pictures = &_doodads;
        ctx.names = _doodad_order;
        ctx.height_map = height_map;
        ctx.pixel_height_map = pixel_height_map;
        ctx.terrain_width = terrain_width;
        ctx.terrain_height = terrain_height;
        ctx.terrain_offset_x = terrain_offset_x;
        ctx.map_height = map_height;
        ctx.classic_type = classic_terrain_type;
        ctx.map_seed = map_seed;
        ctx.min_total = min_total_doodads;
        ctx.max_total = max_total_doodads;
        for (const auto& child : children()) {
            // The zones are borrowed from this node's children, and the context holding them lasts
            // only for this call.
            if (auto* z = dynamic_cast<const MapDoodadZone*>(child.get())) ctx.zones.push_back(z);
        }
        _total_doodads_placed = FallbackDoodads::stamp(image, ctx);
        return;
    }
    const int t = classic_terrain_type;
    const int art = (t >= 0 && t <= 10) ? MAP_TYPE_TO_ART_TYPE[t] : 0;
    // Reads the ground from the bare scan and draws on from the terrain's generator, so it must
    // run after the scan is taken and before anything else draws.
    auto result = ClassicDoodads::stamp(image, structures, view_of(_base_terrain_scan), *_classic_rng, art,
                                        _crystal_decorations, [this](int k) { return _doodad_by_index(k); });
    _structure_disks = std::move(result.seats);
    _raw_surface_y = std::move(result.raw_surface);
    _carved_surface_y = std::move(result.carved_surface);
    _total_doodads_placed = result.placed;
}

void MapGenerator::_carve_seats(const RgbaView& terrain, const RgbaView& structures, const RgbaView& surface_scan) {
    const RgbaView dirt = dirt_texture.empty() ? RgbaView{} : view_of(dirt_texture);
    // Each seat is a copy, so shifting its centre below leaves _structure_disks unchanged.
    for (ClassicDoodads::Seat seat : _structure_disks) {
        if (seat.silhouette) {
            ClassicDoodads::carve_silhouette_seat(terrain, structures, seat);
            // Every carve is done twice, on the picture and on the scan. If one were left out,
            // grass would be stamped along ground that no longer matches the picture.
            ClassicDoodads::carve_silhouette_seat(surface_scan, structures, seat);
            continue;
        }
        const int64_t bc = ClassicDoodads::basin_center_x(seat.cx, seat.r, _raw_surface_y, _carved_surface_y);
        // A negative centre means no shift.
        if (bc >= 0) {
            const double shift = double(bc - seat.cx) * 0.1;  // BASIN_SHIFT_FACTOR
            // Moves the seat a tenth of the way to the basin's centre, rounding halves away from
            // zero so that left and right behave alike. A distance of 27 gives 2.7 and moves 3,
            // -27 moves -3, and 24 moves 2.
            seat.cx += static_cast<int64_t>(shift < 0 ? -DetMath::floor(-shift + 0.5) : DetMath::floor(shift + 0.5));
        }
        ClassicDoodads::carve_disk_seat(terrain, seat, dirt);
        // The scan is carved with no dirt texture, since only its shape is used.
        ClassicDoodads::carve_disk_seat(surface_scan, seat, RgbaView{});
    }
}

// --- palettes ---------------------------------------------------------------

const MapPalette::Palette& MapGenerator::_get_map_palette(const std::string& folder) {
    // Looks in four places, cheapest first: the palettes in memory, the dump, the folder's
    // palette.bin, and last a scan of the folder's pictures. Whatever is found, even an empty
    // palette, is kept in memory, so callers must check for empty.
    if (auto it = _palettes.find(folder); it != _palettes.end()) return it->second;
    if (!_palette_dump) {
        // The holder is filled before the file is looked for, so a missing or unreadable dump is
        // tried once and then counts as empty.
        _palette_dump.emplace();
        const MapContent files = content();
        if (files.exists(PALETTE_DUMP_PATH)) {
            if (auto text = files.read(PALETTE_DUMP_PATH, Files::DEFAULT_MAX_BYTES)) {
                *_palette_dump = MapPalette::parse_dump(*text);
                Log::info("[quantize] loaded palette dump: ", _palette_dump->size(), " maps");
            }
        }
    }
    if (auto it = _palette_dump->find(folder); it != _palette_dump->end() && !it->second.empty()) {
        Log::info("[quantize] palette for ", folder, ": ", it->second.size(), " colors (from dump)");
        return _palettes[folder] = it->second;
    }
    const MapContent files = content();
    const std::string dir = std::string(PRERENDERED_ROOT) + folder;
    const std::string bin = dir + "/palette.bin";
    if (files.exists(bin)) {
        if (auto bytes = files.read(bin, Files::DEFAULT_MAX_BYTES)) {
            auto p = MapPalette::parse_palette_bin(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
            // A file that does not parse is passed over, and the scan below makes a new palette.
            if (p) return _palettes[folder] = *p;
        }
    }
    MapPalette::Palette scanned;
    std::vector<std::string> names = files.files(dir, "png");
    // Sorting fixes the order in which colours are met, so the scan does not depend on how the
    // folder is listed.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        Image img = files.load_picture(dir + "/" + n);
        if (!img.empty()) MapPalette::scan_colours(view_of(img), scanned);
    }
    // The cache goes where the pictures are: into the pack when it has the
    // folder, so a scan that saw the pack's pictures never lands in the root.
    if (const auto out = files.writable_folder(dir); !out.empty()) {
        const auto bytes = MapPalette::encode_palette_bin(scanned);
        AtomicFile::write(out / "palette.bin", std::span<const uint8_t>(bytes));
        Log::info("[quantize] palette for ", folder, ": ", scanned.size(), " colors (scanned + cached)");
    }
    return _palettes[folder] = std::move(scanned);
}

// Built from the palette on first use and kept per folder. A palette changed afterwards would not
// reach a table already built.
const MapPalette::BucketTable& MapGenerator::_get_wja_table(const std::string& folder) {
    if (auto it = _wja_tables.find(folder); it != _wja_tables.end()) return it->second;
    const auto& palette = _get_map_palette(folder);
    Log::info("[wja] doodad lookup table for ", folder, " built from ", palette.size(), " palette colors");
    return _wja_tables[folder] = MapPalette::build_bucket_table(palette);
}

// Leaves the picture as it is when quantizing is off, the type has no palette folder, or the
// palette is empty. It runs on the merged picture, after the doodad layers have had their own
// snapping.
void MapGenerator::_quantize_to_map_palette(Image& image) {
    if (!quantize_to_palette) return;
    const std::string folder(MapPalette::folder_for_type(classic_terrain_type));
    if (folder.empty()) return;
    const auto& palette = _get_map_palette(folder);
    if (palette.empty()) return;
    const int distinct = MapPalette::snap_nearest(view_of(image), palette);
    if (distinct < 0) return;
    int candidates = 0;
    // Counted for the log only; entries whose lower 24 bits are all zero are left out.
    for (uint32_t c : palette) candidates += (c & 0xFFFFFFu) != 0;
    Log::info("[quantize] ", folder, ": snapped ", distinct, " distinct colors -> ", candidates,
              "-color palette");
}

void MapGenerator::_quantize_doodads_wja(Image& layer) {
    if (!quantize_to_palette) return;
    const std::string folder(MapPalette::folder_for_type(classic_terrain_type));
    if (folder.empty()) return;
    const int64_t n = MapPalette::snap_buckets(view_of(layer), _get_wja_table(folder));
    Log::info("[wja] ", folder, ": snapped ", n, " doodad pixels");
}

void MapGenerator::quantize_doodad_image_to_palette(Image& picture) { _quantize_doodads_wja(picture); }

// Returns the path written, or an empty string when there is no picture or the save fails.
std::string MapGenerator::save_map_to_png(const std::filesystem::path& folder) {
    if (terrain_image.empty()) {
        Log::warn("Cannot save map image - generate the map first!");
        return "";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, unlike std::localtime, whose result is shared between
    // threads.
    localtime_r(&now, &local);
    char stamp[32];
    // The time uses hyphens instead of colons, which some file systems refuse in names. It is
    // exact to the second, so two saves into one folder within the same second get the same name.
    // The text takes 19 characters and its end mark, well within the 32.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
    Files::make_folders(folder);
    const auto path = folder / (std::string("generated_map_") + stamp + ".png");
    if (!ImageIO::save_png(path.string(), terrain_image)) {
        Log::warn("Failed to save map image: ", path.string());
        return "";
    }
    Log::info("Map saved to: ", path.string());
    return path.string();
}

}  // namespace qel

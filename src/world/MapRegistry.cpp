/*
 * Holds the table of arenas, picks the current one and feeds its record to a map generator. The
 * constructor fills the table, and start_up turns tutorial pictures into height records.
 * select_map then copies a record into current_map_data and settles its seed or pre-rendered
 * picture, and apply_to_generator passes that copy, or a record given by the caller, to the
 * generator. Changes made for a match go into the copy, so the table's own records stay as built.
 */
#include "world/MapRegistry.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/log/Log.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapDataRecord.h"
#include "world/MapGenerator.h"

namespace qel {

MapRegistry* MapRegistry::_current = nullptr;

namespace {

// Owns the registry that instance() makes for itself. A function-local static is built on first
// use, so it does not depend on the order in which other statics are set up.
std::unique_ptr<MapRegistry>& fallback_instance() {
    static std::unique_ptr<MapRegistry> owned;
    return owned;
}

// Fields shared by the built-in records: no offset, no rounded corners, full curve intensity.
// Callers add the size, the seed and the terrain source.
nlohmann::json base_record() {
    return {{"version", 1},           {"terrain_offset_x", 0},   {"top_left_curve", 0.0},
            {"bottom_left_curve", 0.0}, {"top_right_curve", 0.0}, {"bottom_right_curve", 0.0},
            {"curve_intensity", 1.0},  {"top_left_radius", 0},   {"top_right_radius", 0}};
}

// Reads a whole number, giving the fallback for a missing key or a value that is not a number. A
// real is cut toward zero, so 2.9 gives 2.
int64_t whole(const nlohmann::json& j, const char* key, int64_t fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    if (it->is_number_float()) {
        // A real beyond the whole-number range counts as missing, as in the record reader.
        const double d = it->get<double>();
        // The bound of 9.0e18 lies just inside the int64 limit of about 9.22e18, so the cast below
        // stays defined. NaN and infinity are turned away by the same test.
        if (!std::isfinite(d) || d > 9.0e18 || d < -9.0e18) return fallback;
        return static_cast<int64_t>(d);
    }
    return it->get<int64_t>();
}

double real(const nlohmann::json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

// Only a JSON true counts: a missing key, the number 1 or the string "true" all give false.
bool flag(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

std::string text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return "";
    return it->get<std::string>();
}

}  // namespace

// The first registry alive becomes the current one, and one built while it lives does not replace
// it. The random seed differs between runs, so the drawn map seeds do too.
MapRegistry::MapRegistry() : Node("MapRegistry"), _random(std::random_device{}()) {
    if (_current == nullptr) _current = this;
    _build_tables();
}

// A registry that never became current must leave the pointer to the live one alone.
MapRegistry::~MapRegistry() {
    if (_current == this) _current = nullptr;
}

MapRegistry& MapRegistry::instance() {
    // The constructor sets _current, which is null here, so the dereference below finds the new
    // object.
    if (_current == nullptr) fallback_instance() = std::make_unique<MapRegistry>();
    return *_current;
}

// Fills _maps and _assets from fixed tables. Row order is what get_classic_map_names returns,
// while the type number is separate from the row's position: the seventh row carries type 9.
void MapRegistry::_build_tables() {
    struct Classic {
        const char* name;
        int type;
        const char* folder;
        const char* scene;
    };
    static constexpr Classic CLASSICS[] = {
        {"Grassy Hills", 0, "Grassy_Hills", "grassy_hills"},
        {"Redur'o Dudizera", 1, "Reduro_Dudizera", "reduro_dudizera"},
        {"Sky Castles", 2, "Sky_Castles", "sky_castles"},
        {"Zovud Odova", 3, "Zovud_Odova", "zovud_odova"},
        {"Verad Izize", 4, "Verad_Izize", "verad_izize"},
        {"Graveyard", 5, "Graveyard", "graveyard"},
        {"Goblin Caves", 9, "Goblin_Caves", "goblin_caves"},
        {"Rod'Or Areririd", 7, "Rod_Or_Areririd", "rod_or_areririd"},
        {"Arcane Crystals", 8, "Arcane_Crystals", "arcane_crystals"},
        {"Ashen Shrines", 10, "Ashen_Shrines", "dodozazoz"},
    };
    _maps.clear();
    _assets = nlohmann::json::object();
    for (const Classic& c : CLASSICS) {
        const auto [w, h] = ClassicTerrainGen::get_dimensions(c.type);
        nlohmann::json rec = base_record();
        // get_dimensions counts in pixels and records count in tiles, so a width of 1920 would be
        // stored as 60.
        rec["width"] = w / TILE_SIZE;
        rec["height"] = h / TILE_SIZE;
        rec["terrain_width"] = w / TILE_SIZE;
        // A fixed seed that stays in the table; select_map overwrites it in its own copy when the
        // map is to be generated.
        rec["seed"] = 12345;
        rec["use_classic"] = true;
        rec["classic_type"] = c.type;
        _maps.push_back(MapEntry{c.name, "procedural_classic", c.type, rec, "", {}, false});

        const std::string levels = std::string("Map Assets/Maps/Levels/") + c.folder + "/";
        // Type 2 gets an empty grass path, which apply_to_generator turns into an empty image
        // instead of a load.
        _assets[c.name] = {
            {"scene_path", std::string("scenes/maps/") + c.scene},
            {"grass", c.type == 2 ? std::string() : levels + "grass_dirt/grass.png"},
            {"dirt", levels + "grass_dirt/dirt.png"},
            {"slope", levels + "grass_dirt/grass dirt.png"},
            {"doodad_path", levels + "Doodads/"},
            {"doodad_shader", ""},
            {"spell_shader", ""},
        };
    }
    nlohmann::json flat = base_record();
    flat["width"] = 60;
    flat["height"] = 30;
    flat["terrain_width"] = 60;
    // One height for each of the 60 terrain columns, all equal, so the ground is level.
    flat["height_map"] = std::vector<int>(60, 10);
    flat["seed"] = 0;
    _maps.push_back(MapEntry{"Flat Test", "height_map", -1, flat, "", {}, true});

    nlohmann::json sandbox = base_record();
    sandbox["width"] = 24;
    sandbox["height"] = 10;
    sandbox["terrain_width"] = 24;
    sandbox["height_map"] = {3, 3, 2, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 5, 4, 3, 2, 2, 3, 4, 3, 2, 2, 3};
    sandbox["seed"] = 0;
    sandbox["top_left_curve"] = 0.3;
    sandbox["bottom_left_curve"] = 0.5;
    _maps.push_back(MapEntry{"Sandbox", "height_map", -1, sandbox,
                             "Map Assets/Tutorial Maps/Sandbox.png", {}, false});
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "Tutorial" + std::to_string(i);
        // The null record marks a picture that is not analysed yet; start_up or get_map_sync_data
        // fills it in. The target size of 1920 by 960 pixels equals 60 by 30 tiles.
        _maps.push_back(MapEntry{name, "texture", -1, nullptr,
                                 "Map Assets/Tutorial Maps/" + name + ".png", {1920, 960}, false});
    }
}

// Matches the exact name, case included, and gives null when there is none. The pointer leads into
// _maps, so it holds as long as that vector is not rebuilt. Aliases are not resolved here;
// canonical does that.
const MapRegistry::MapEntry* MapRegistry::find(std::string_view name) const {
    for (const MapEntry& e : _maps) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Casting const away is sound because this method runs on a non-const registry, so the entry
// itself is not const.
MapRegistry::MapEntry* MapRegistry::_find(std::string_view name) {
    return const_cast<MapEntry*>(static_cast<const MapRegistry*>(this)->find(name));
}

// Maps an alias to its table name and passes other names through, known or not.
std::string MapRegistry::canonical(std::string_view name) {
    if (name == "Dodozazoz") return "Ashen Shrines";
    return std::string(name);
}

// Derives a height map by looking down one pixel column per tile for the first pixel that is at
// least half opaque. Heights are tile rows counted from the top, so a first hit at y = 100 gives
// 3. A picture that does not load gives an empty object.
nlohmann::json MapRegistry::analyze_texture(const std::string& path) const {
    Image img = content().load_picture(path);
    if (img.empty()) {
        Log::error("Failed to load texture: ", path);
        return nlohmann::json::object();
    }
    // Rounds up so that a partly filled last tile still counts: 1000 pixels give 1031 / 32 = 32
    // tiles.
    const int wt = (img.width() + TILE_SIZE - 1) / TILE_SIZE;
    const int ht = (img.height() + TILE_SIZE - 1) / TILE_SIZE;
    // A column without an opaque pixel keeps ht, one past the last row, which means no ground.
    std::vector<int> heights(static_cast<size_t>(wt), ht);
    const uint8_t* px = img.data();
    for (int t = 0; t < wt; ++t) {
        // The middle of a partial last tile may lie outside the picture. At a width of 1000, tile
        // 31 would sample x = 1008 and is held to 999.
        const int x = std::min(t * TILE_SIZE + 16, img.width() - 1);
        for (int y = 0; y < img.height(); ++y) {
            if (px[(static_cast<size_t>(y) * img.width() + x) * 4 + 3] >= 128) {
                heights[t] = y / TILE_SIZE;
                break;
            }
        }
    }
    nlohmann::json rec = base_record();
    rec["width"] = wt;
    rec["height"] = ht;
    rec["terrain_width"] = wt;
    rec["height_map"] = heights;
    rec["seed"] = 0;
    return rec;
}

void MapRegistry::start_up() {
    for (MapEntry& e : _maps) {
        // Entries that already have a record are passed over, so running this again repeats only
        // pictures that failed before.
        if (e.type != "texture" || !e.data.is_null()) continue;
        nlohmann::json rec = analyze_texture(e.texture_path);
        if (rec.empty()) continue;
        Log::info("MapRegistry: ", e.name, " from picture: ", rec["width"].get<int>(), "x",
                  rec["height"].get<int>(), " tiles");
        e.data = std::move(rec);
    }
}

// Returns the stored record, analysing a texture map on demand if start_up has not filled it. A
// success is stored in the table; a failure is not, so the next call tries again. An unknown name
// gives an empty object.
nlohmann::json MapRegistry::get_map_sync_data(std::string_view name) {
    MapEntry* e = _find(name);
    if (e == nullptr) {
        Log::error("Unknown map: ", name);
        return nlohmann::json::object();
    }
    if (e->data.is_null() || e->data.empty()) {
        if (e->type == "texture") {
            nlohmann::json rec = analyze_texture(e->texture_path);
            if (!rec.empty()) e->data = rec;
            return rec;
        }
        return nlohmann::json::object();
    }
    return e->data;  // a deep copy
}

// Starts from an empty scene_path, so that key is present even for maps with no asset entry, such
// as "Flat Test".
nlohmann::json MapRegistry::get_map_assets(std::string_view name) const {
    nlohmann::json out = {{"scene_path", ""}};
    auto it = _assets.find(std::string(name));
    if (it != _assets.end()) {
        for (auto kv = it->begin(); kv != it->end(); ++kv) out[kv.key()] = kv.value();
    }
    return out;
}

// Makes a map current and fixes what varies per match: a pre-rendered picture if wanted and found,
// else a fresh seed for classic maps. An unknown name still becomes current_map_name, with an
// empty record that apply_to_generator refuses.
void MapRegistry::select_map(std::string_view requested) {
    const std::string name = canonical(requested);
    current_map_name = name;
    current_map_data = get_map_sync_data(name);
    const MapEntry* e = find(name);
    // Type 10 takes the procedural path even when pre-rendered pictures are wanted.
    if (use_prerendered && e != nullptr && e->classic_type >= 0 && e->classic_type != 10) {
        const auto assets = get_map_assets(name);
        const std::string doodads = text(assets, "doodad_path");
        // The asset folder name F of ".../Levels/F/Doodads/".
        std::string folder;
        const std::string marker = "Levels/";
        if (auto p = doodads.find(marker); p != std::string::npos) {
            // "Map Assets/Maps/Levels/Sky_Castles/Doodads/" is first cut to
            // "Sky_Castles/Doodads/", then to "Sky_Castles".
            folder = doodads.substr(p + marker.size());
            folder = folder.substr(0, folder.find('/'));
        }
        std::vector<std::string> pngs;
        for (const auto& n : content().files("Map Assets/PreRendered/" + folder)) {
            if (n.ends_with(".png")) pngs.push_back(n);
        }
        // Sorting ties a drawn number to the same picture whatever order the listing came in.
        std::sort(pngs.begin(), pngs.end());
        // The list must hold something before the modulo below, which would otherwise divide by
        // zero.
        if (!folder.empty() && !pngs.empty()) {
            const std::string pick = pngs[_random.next_u32() % pngs.size()];
            const std::string path = "Map Assets/PreRendered/" + folder + "/" + pick;
            current_map_data["prerendered_path"] = path;
            Log::info("Selected map: ", name, " (pre-rendered: ", path, ")");
            return;
        }
    }
    if (flag(current_map_data, "use_classic")) {
        // Zero is a valid forced seed; only a negative value means none. A drawn seed is an
        // unsigned 32-bit number widened to 64 bits, so it is never negative.
        current_map_data["seed"] =
            debug_force_seed >= 0 ? debug_force_seed : static_cast<int64_t>(_random.next_u32());
    }
    std::string seed = "n/a";
    if (current_map_data.is_object() && current_map_data.contains("seed")) {
        seed = current_map_data["seed"].dump();
    }
    Log::info("Selected map: ", name, " (procedural, seed ", seed, ")");
}

// Chooses one of three routes: classic generation when use_classic is true, a height map when a
// filled array is present, else import_map_data. A null or empty argument stands for the current
// record.
bool MapRegistry::apply_to_generator(MapGenerator& gen, const nlohmann::json& given) {
    const nlohmann::json record =
        (given.is_null() || (given.is_object() && given.empty())) ? current_map_data : given;
    if (!record.is_object() || record.empty()) {
        Log::error("No map data to apply");
        return false;
    }
    // Bounds first: a bad record changes nothing on the generator.
    if (!MapDataRecord::from_json(record, false)) return false;

    const bool classic = flag(record, "use_classic");
    // Kept as a lambda because the classic and height-map routes need it, while import_map_data is
    // handed the whole record and must not find these fields changed beforehand.
    auto set_shape = [&]() {
        gen.map_width = static_cast<int>(whole(record, "width", 60));
        gen.map_height = static_cast<int>(whole(record, "height", 30));
        gen.terrain_offset_x = static_cast<int>(whole(record, "terrain_offset_x", 0));
        gen.top_left_curve = real(record, "top_left_curve", 0.0);
        gen.bottom_left_curve = real(record, "bottom_left_curve", 0.0);
        gen.top_right_curve = real(record, "top_right_curve", 0.0);
        gen.bottom_right_curve = real(record, "bottom_right_curve", 0.0);
        gen.curve_intensity = real(record, "curve_intensity", 1.0);
        gen.top_left_radius = static_cast<int>(whole(record, "top_left_radius", 0));
        gen.top_right_radius = static_cast<int>(whole(record, "top_right_radius", 0));
    };
    if (classic) {
        set_shape();
        gen.terrain_width = static_cast<int>(whole(record, "terrain_width", 50));
        // With force_seed set, the generator keeps the seed it already has.
        if (!gen.force_seed) gen.map_seed = whole(record, "seed", 12345);
        gen.use_classic_generation = true;
        gen.classic_terrain_type = static_cast<int>(whole(record, "classic_type", 0));
        gen.map_look = text(record, "look");
        // Textures follow current_map_name and not the record, so the matching map has to be
        // current even when a record is passed in.
        const auto assets = get_map_assets(current_map_name);
        const std::string grass = text(assets, "grass");
        const std::string dirt = text(assets, "dirt");
        const std::string slope = text(assets, "slope");
        // An empty path clears the image, so grass from an earlier map does not stay on one that
        // has none.
        gen.grass_texture = grass.empty() ? Image() : gen.load_packaged_picture(grass);
        gen.dirt_texture = dirt.empty() ? Image() : gen.load_packaged_picture(dirt);
        if (!slope.empty()) gen.slope_texture = gen.load_packaged_picture(slope);
        gen.generate_map();
        return true;
    }
    auto hm = record.find("height_map");
    if (hm != record.end() && hm->is_array() && !hm->empty()) {
        set_shape();
        std::vector<int32_t> heights;
        for (const auto& v : *hm) {
            // Reals are cut toward zero, so a height of 3.7 becomes 3.
            heights.push_back(static_cast<int32_t>(v.is_number_float() ? v.get<double>() : v.get<int64_t>()));
        }
        gen.generate_from_height_map(heights);
        return true;
    }
    return gen.import_map_data(record);
}

std::vector<std::string> MapRegistry::get_classic_map_names() const {
    std::vector<std::string> out;
    for (const MapEntry& e : _maps) {
        if (e.type == "procedural_classic") out.push_back(e.name);
    }
    return out;
}

bool MapRegistry::is_texture_map(std::string_view name) const {
    const MapEntry* e = find(name);
    return e != nullptr && e->type == "texture";
}

// An empty result can mean an unknown name or a map without a picture; has_map tells them apart.
std::string MapRegistry::get_texture_path(std::string_view name) const {
    const MapEntry* e = find(name);
    return e ? e->texture_path : std::string();
}

std::vector<int> MapRegistry::get_target_size(std::string_view name) const {
    const MapEntry* e = find(name);
    return e ? e->target_size : std::vector<int>{};
}

}  // namespace qel

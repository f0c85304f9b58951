#pragma once
// The process-wide table of arenas: each map's data record and assets, the
// current map with its record and seed, and the named values that screens
// hand to one another (kept as this object's tags, untouched otherwise).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/det/Pcg32.h"
#include "platform/scene/Node.h"
#include "world/MapContent.h"

namespace qel {

class MapGenerator;

class MapRegistry : public Node {
public:
    static constexpr int TILE_SIZE = 32;

    // Hand-off keys between screens.
    static constexpr const char* GAME_SETTINGS = "game_settings";
    static constexpr const char* REPLAY_PATH = "replay_path";
    static constexpr const char* REPLAY_FORCE_STATE = "replay_force_state";
    static constexpr const char* REPLAY_SEEK_FRAME = "replay_seek_frame";
    static constexpr const char* REPLAY_SEEK_SECONDS = "replay_seek_seconds";
    static constexpr const char* INPUT_REPLAY = "input_replay";
    static constexpr const char* PLAYER_LOADOUT = "player_loadout";
    static constexpr const char* RESIM_PROBE = "resim_probe";
    static constexpr const char* RESIM_TRACE = "resim_trace";
    static constexpr const char* RESIM_TRACE_EXACT = "resim_trace_exact";

    struct MapEntry {
        std::string name;
        std::string type;      // "procedural_classic", "height_map", "texture"
        int classic_type = -1; // -1 for non-classic entries
        nlohmann::json data;   // map data record; null until made (texture maps)
        std::string texture_path;
        std::vector<int> target_size;
        bool test_map = false;
    };

    MapRegistry();
    ~MapRegistry() override;

    // The live registry; made on first use when none was created (a scene
    // tree may own it as a singleton instead).
    static MapRegistry& instance();

    // Where "Map Assets/..." pictures are read from: with content_root empty,
    // the engine's content root and override pack; else that folder with
    // override_pack (empty: none) over it.
    std::filesystem::path content_root;
    std::filesystem::path override_pack;
    MapContent content() const { return MapContent::of(content_root, override_pack); }
    void set_content(const MapContent& c) {
        content_root = c.root();
        override_pack = c.override_pack();
    }

    // --- state ---------------------------------------------------------------
    std::string current_map_name = "Grassy Hills";
    nlohmann::json current_map_data = nlohmann::json::object();
    int64_t debug_force_seed = -1;
    bool use_prerendered = false;

    const std::vector<MapEntry>& maps() const { return _maps; }
    const MapEntry* find(std::string_view name) const;
    bool has_map(std::string_view name) const { return find(name) != nullptr; }

    static std::string canonical(std::string_view name);
    void select_map(std::string_view name);
    nlohmann::json get_map_sync_data(std::string_view name);
    nlohmann::json get_map_assets(std::string_view name) const;
    // False when there was nothing to apply or the record was refused.
    bool apply_to_generator(MapGenerator& generator, const nlohmann::json& record = {});
    std::vector<std::string> get_classic_map_names() const;
    bool is_texture_map(std::string_view name) const;
    std::string get_texture_path(std::string_view name) const;
    std::vector<int> get_target_size(std::string_view name) const;

    // Makes the records of texture maps from their pictures.
    void start_up();
    // A record from a picture: tile columns sampled at t * 32 + 16.
    nlohmann::json analyze_texture(const std::string& path) const;

    // Hand-off values.
    void set_meta(const std::string& key, nlohmann::json value) { set_tag(key, std::move(value)); }
    bool has_meta(std::string_view key) const { return has_tag(key); }
    nlohmann::json get_meta(std::string_view key, nlohmann::json fallback = nullptr) const {
        return get_tag(key, std::move(fallback));
    }
    bool remove_meta(std::string_view key) { return remove_tag(key); }

    void on_enter_tree() override { start_up(); }

private:
    void _build_tables();
    MapEntry* _find(std::string_view name);

    std::vector<MapEntry> _maps;
    nlohmann::json _assets;  // map name -> asset entry
    Pcg32 _random;

    static MapRegistry* _current;
};

}  // namespace qel

#pragma once
// A map's prepared arena: no scene files ship, so a prepared arena is a JSON
// record of generator fields at the path its assets name ("scene_path", with
// ".json" added when it has no extension), read from content. Without one
// the general generator builds the arena from the map's own record.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class ContentDir;

class ArenaScene {
public:
    static constexpr size_t MAX_BYTES = 64 * 1024;

    // The record at the scene path; none when the path is empty, unsafe or
    // names no file (silently), or when the file is no JSON object (one line).
    static std::optional<nlohmann::json> load(const ContentDir* content, const std::string& scene_path);
    // The map record with the scene's fields laid over it.
    static nlohmann::json merged(const nlohmann::json& map_record, const nlohmann::json& scene);
};

}  // namespace qel

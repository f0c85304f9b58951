/*
 * Reads a map's optional scene record from the content and lays it over the map's own record. load
 * checks the path before touching the content, and returns none for every failure. An absent file
 * is normal and stays silent, while a bad path, an unreadable file or wrong JSON is logged.
 */
#include "match/ArenaScene.h"

#include "core/ContentDir.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Content paths only: relative, no parent steps, no backslashes.
bool safe_path(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = p.find('/', start);
        const std::string part = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Whole parts are compared, so "a..b" passes and "a/../b" does not.
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> ArenaScene::load(const ContentDir* content, const std::string& scene_path) {
    if (!content || scene_path.empty()) return std::nullopt;
    if (!safe_path(scene_path)) {
        Log::warn("Failed to load per-map scene: ", scene_path, " (not a content path)");
        return std::nullopt;
    }
    const size_t slash = scene_path.rfind('/');
    // The search starts at the last slash, so a dot in a folder name is no extension:
    // "maps.v2/cave" still gets ".json".
    const bool has_ext = scene_path.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    const std::string path = has_ext ? scene_path : scene_path + ".json";
    if (!content->exists(path)) return std::nullopt;
    const std::optional<std::string> bytes = content->read(path, MAX_BYTES);
    if (!bytes) {
        Log::warn("Failed to load per-map scene: ", path, " (unreadable or over ", MAX_BYTES, " bytes)");
        return std::nullopt;
    }
    // With exceptions off, broken text yields a discarded value, which is no object either, so one
    // test catches both.
    nlohmann::json rec = nlohmann::json::parse(*bytes, nullptr, false);
    if (!rec.is_object()) {
        Log::warn("Failed to load per-map scene: ", path, " (not a JSON object)");
        return std::nullopt;
    }
    return rec;
}

// Only top-level keys merge: a nested object in the scene replaces the map's whole object under
// that key. A map record that is no object counts as empty.
nlohmann::json ArenaScene::merged(const nlohmann::json& map_record, const nlohmann::json& scene) {
    nlohmann::json out = map_record.is_object() ? map_record : nlohmann::json::object();
    for (auto it = scene.begin(); it != scene.end(); ++it) out[it.key()] = it.value();
    return out;
}

}  // namespace qel

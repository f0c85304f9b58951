/*
 * Reads the build stamp on first use and answers later calls from the held copy, which set_current
 * can replace. The text goes through from_stamp, which starts from default names, takes over the
 * fields that pass the name check and applies the environment's override last. A missing or bad
 * stamp leaves the defaults standing instead of failing.
 */
#include "online/BuildInfo.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

std::optional<BuildInfo>& held() {
    static std::optional<BuildInfo> info;
    return info;
}

// An absent field or one that is not a string gives "" without a warning; text that breaks the
// name rule is logged too. Callers read "" as not given.
std::string field(const nlohmann::json& stamp, const char* key) {
    auto it = stamp.find(key);
    if (it == stamp.end() || !it->is_string()) return "";
    std::string text = it->get<std::string>();
    if (text.empty() || text.size() > BuildInfo::FIELD_MAX || !BuildInfo::plain_name(text)) {
        Log::warn("BUILD ", "build stamp field \"", key, "\" is not a plain name; ignored");
        return "";
    }
    return text;
}

}  // namespace

// Empty text passes, so callers test for emptiness themselves.
bool BuildInfo::plain_name(std::string_view text) {
    for (char c : text) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

BuildInfo BuildInfo::from_stamp(std::string_view text, bool developer, std::string_view id_override) {
    BuildInfo info;
    info.id = developer ? "dev" : "unstamped";
    info.base.clear();
    if (!text.empty()) {
        // Oversized text becomes null and a parse error becomes a discarded value, not an
        // exception, so the object test below turns both away.
        auto stamp = text.size() > MAX_STAMP_BYTES ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
        if (!stamp.is_object()) {
            Log::warn("BUILD ", "build stamp ", STAMP, " is not a JSON object; ignored");
        } else {
            if (std::string id = field(stamp, "id"); !id.empty()) info.id = id;
            info.base = field(stamp, "base");
            info.version = field(stamp, "version");
        }
    }
    // The base follows the stamp, not an override of the id.
    if (info.base.empty()) info.base = info.id;
    // With the stamp {"id": "b12"} and the override "x", the id becomes "x" while the base stays
    // "b12".
    if (!id_override.empty()) {
        if (id_override.size() <= FIELD_MAX && plain_name(id_override)) info.id = std::string(id_override);
        else Log::warn("BUILD ", "the build id override is not a plain name; ignored");
    }
    return info;
}

BuildInfo BuildInfo::read_current() {
    std::string text;
    std::filesystem::path path = UserPaths::resolve(STAMP);
    if (!path.empty()) {
        if (auto read = Files::read(path, MAX_STAMP_BYTES)) text = *read;
    }
    return from_stamp(text, Device::is_developer_build(), Env::get("QEL_BUILD_ID"));
}

const BuildInfo& BuildInfo::current() {
    auto& info = held();
    if (!info) info = read_current();
    return *info;
}

void BuildInfo::set_current(const BuildInfo& info) { held() = info; }

}  // namespace qel

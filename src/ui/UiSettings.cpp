/*
 * Reads and writes the settings file with no cache: each typed getter loads the whole file again,
 * so it sees what was last saved. An empty optional means the file was unusable, while a missing
 * key gives the caller's default, and callers can tell the two apart.
 */
#include "ui/UiSettings.h"

#include <cmath>

#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

std::filesystem::path UiSettings::path() { return UserPaths::user_path(FILE_NAME); }

std::optional<ConfigFile> UiSettings::read() {
    const auto p = path();
    if (p.empty()) return std::nullopt;
    ConfigFile cfg;
    if (!cfg.load(p)) return std::nullopt;
    return cfg;
}

std::optional<double> UiSettings::real(std::string_view key, double def) {
    auto cfg = read();
    if (!cfg) return std::nullopt;
    if (!cfg->has(UI, key)) return def;
    // NaN as the fallback sends an unusable value into the same branch as a stored NaN or
    // infinity, so one check covers them all.
    const double v = cfg->get_real(UI, key, std::nan(""));
    if (!std::isfinite(v)) {
        Log::warn("UI ", "settings key ", key, " is not a finite number; using ", def);
        return def;
    }
    return v;
}

std::optional<std::string> UiSettings::text(std::string_view key, std::string_view def) {
    auto cfg = read();
    if (!cfg) return std::nullopt;
    return cfg->get_text(UI, key, def);
}

std::optional<bool> UiSettings::flag(std::string_view key, bool def) {
    auto cfg = read();
    if (!cfg) return std::nullopt;
    return cfg->get_bool(UI, key, def);
}

// Returns false, after a warning, when there is no folder or the edit fails, so a caller can keep
// its value in memory and still know it was not saved.
bool UiSettings::write(const std::function<void(ConfigFile&)>& change) {
    const auto p = path();
    if (p.empty()) {
        Log::warn("UI ", "no user data folder; setting not saved");
        return false;
    }
    if (!ConfigFile::edit(p, change)) {
        Log::warn("UI ", "could not save ", p.string());
        return false;
    }
    return true;
}

}  // namespace qel

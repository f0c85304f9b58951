#include "forms/StaffMode.h"

#include <system_error>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

std::filesystem::path StaffMode::settings_path() { return UserPaths::user_path(FILE); }

bool StaffMode::wanted() { return wanted(settings_path()); }

bool StaffMode::wanted(const std::filesystem::path& file) {
    ConfigFile cfg;
    // An unreadable file counts as the switch being on.
    if (!cfg.load(file)) return true;
    return cfg.get_bool(SECTION, KEY, true);
}

bool StaffMode::set_wanted(bool on) { return set_wanted(settings_path(), on); }

bool StaffMode::set_wanted(const std::filesystem::path& file, bool on) {
    ConfigFile cfg;
    // Only a missing file starts empty: writing an unusable one back whole
    // would wipe every other section.
    if (!cfg.load(file)) {
        Log::warn("Uber mode switch not saved: the settings file ", file.string(), " could not be used");
        return false;
    }
    cfg.set_bool(SECTION, KEY, on);
    if (!cfg.save(file)) {
        Log::warn("Uber mode switch not saved: writing ", file.string(), " failed");
        return false;
    }
    return true;
}

bool StaffMode::offered(const StaffLobby* lobby) {
    if (Env::DEVELOPER && Env::dev_get("QEL_STAFF") == "1") return true;
    if (!lobby) return false;
    const std::optional<bool> staff = lobby->is_staff();
    return staff.value_or(false);
}

}  // namespace qel

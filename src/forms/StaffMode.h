#pragma once
// The staff player's one switch for both uber forms: "arcane_mode" of
// section "staff" in the user settings file, on by default, and whether the
// switch is offered at all. Read on every call, so every reader sees a
// change at once; saving it keeps the rest of the file as it was.

#include <filesystem>
#include <optional>

namespace qel {

// The lobby connection as the switch asks it: whether the logged-in account
// is staff (none: the connection cannot say).
class StaffLobby {
public:
    virtual ~StaffLobby() = default;
    virtual std::optional<bool> is_staff() const { return std::nullopt; }
};

class StaffMode {
public:
    static constexpr const char* FILE = "settings.cfg";
    static constexpr const char* SECTION = "staff";
    static constexpr const char* KEY = "arcane_mode";

    static std::filesystem::path settings_path();

    static bool wanted();
    static bool wanted(const std::filesystem::path& file);
    // False (logged, nothing written) when the file exists but cannot be
    // used, or when the save fails.
    static bool set_wanted(bool on);
    static bool set_wanted(const std::filesystem::path& file, bool on);
    // The development switch (QEL_STAFF = "1", developer builds only), else
    // the lobby's word.
    static bool offered(const StaffLobby* lobby);
};

}  // namespace qel

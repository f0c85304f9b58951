#pragma once
// The kit's access to "settings.cfg" in the user data folder. Reads answer
// whether the file could be used; every write goes through ConfigFile::edit
// (load whole, set one key, save whole), so keys of other screens survive and
// a file that could not be read is never replaced by one holding only the
// new key.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/ConfigFile.h"

namespace qel {

class UiSettings {
public:
    static constexpr const char* FILE_NAME = "settings.cfg";
    static constexpr const char* UI = "ui";

    static std::filesystem::path path();
    // The file's content; nothing when it exists but cannot be used (or the
    // user data folder is unusable).
    static std::optional<ConfigFile> read();
    // A real of section "ui": nothing when the file cannot be read; the
    // default when the key is missing, not a number or not finite.
    static std::optional<double> real(std::string_view key, double def);
    static std::optional<std::string> text(std::string_view key, std::string_view def);
    static std::optional<bool> flag(std::string_view key, bool def);
    static bool write(const std::function<void(ConfigFile&)>& change);
};

}  // namespace qel

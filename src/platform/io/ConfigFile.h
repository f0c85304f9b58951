#pragma once
// INI-style settings file ("settings.cfg" and friends):
//
//   [ui]
//   text_size=16
//   hud_scale=1.25
//   fullscreen=true
//   ui_theme="dark"
//   [keys]
//   move_left=[97, 1073741904]
//   [account]
//   earned={"first_win":true}
//
// Values are kept as their stored text and typed on access: integers, reals,
// booleans (true/false, also yes/no, on/off, 1/0 when hand-edited), text
// (written as a JSON string literal so any character survives; a bare value
// reads as itself), integer lists and structured values as one-line JSON.
// Sections and keys keep the order in which they first appeared, so a file
// written back reads the same. Comments (";" or "#") are not kept: the file
// is always written whole by the program.
//
// Loading never loses what is on disk: a file that cannot be used at all is
// moved aside to "<name>.bad"; a file with some broken lines loads the rest
// and leaves a copy of the original as "<name>.bad". Either way one line per
// problem is logged.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class ConfigFile {
public:
    static constexpr size_t MAX_BYTES = size_t(4) << 20;

    // Replaces the content with the file's. A missing file is a fresh start
    // (true, empty). False when the file exists but could not be used; the
    // content is then empty and the file has been moved aside.
    bool load(const std::filesystem::path& path);
    // Writes the whole content atomically to the loaded (or given) path.
    bool save() const;
    bool save(const std::filesystem::path& path) const;
    const std::filesystem::path& path() const { return _path; }

    // The text form, for callers that store it elsewhere (encrypted files).
    std::string to_text() const;
    // Replaces the content; broken lines are skipped with one logged line
    // each. Returns the number of broken lines.
    size_t parse_text(std::string_view text, std::string_view source = "settings");

    bool has(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    void erase(std::string_view section, std::string_view key);
    void erase_section(std::string_view section);
    void clear() { _sections.clear(); }
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Each getter returns the default when the key is missing or its value
    // does not have the asked form.
    int64_t get_int(std::string_view section, std::string_view key, int64_t def = 0) const;
    double get_real(std::string_view section, std::string_view key, double def = 0.0) const;
    bool get_bool(std::string_view section, std::string_view key, bool def = false) const;
    std::string get_text(std::string_view section, std::string_view key, std::string_view def = {}) const;
    std::vector<int64_t> get_ints(std::string_view section, std::string_view key,
                                  const std::vector<int64_t>& def = {}) const;
    nlohmann::json get_json(std::string_view section, std::string_view key,
                            const nlohmann::json& def = nullptr) const;
    // The stored text itself, or nothing.
    std::optional<std::string> get_raw(std::string_view section, std::string_view key) const;

    // Setters refuse (one logged line) names that could not be read back: an
    // empty name, a line break, "=" in a key, "]" in a section, or a key
    // starting with "[", ";" or "#".
    bool set_int(std::string_view section, std::string_view key, int64_t value);
    bool set_real(std::string_view section, std::string_view key, double value);
    bool set_bool(std::string_view section, std::string_view key, bool value);
    bool set_text(std::string_view section, std::string_view key, std::string_view value);
    bool set_ints(std::string_view section, std::string_view key, const std::vector<int64_t>& value);
    bool set_json(std::string_view section, std::string_view key, const nlohmann::json& value);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* _find(std::string_view section) const;
    const Entry* _find(std::string_view section, std::string_view key) const;
    bool _set(std::string_view section, std::string_view key, std::string value);
    void _keep_aside(bool move) const;

    std::vector<Section> _sections;
    std::filesystem::path _path;
};

}  // namespace qel

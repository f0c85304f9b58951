#pragma once
// Saved wendrels: one small JSON file per wendrel in the user data folder's
// "characters/", named by the same rule as the spellbook presets, so names
// that differ only in case share a file. The newest file is the current
// wendrel (Outfit::latest_character_data reads it).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class SavedWendrels {
public:
    static constexpr size_t NAME_CHARACTERS = 20;

    // The trimmed name, or empty when it is blank or longer than NAME_CHARACTERS
    // characters (the field never lets more through).
    static std::string clean_name(std::string_view name);
    // "characters/<file>" for a name; empty for a blank name.
    static std::filesystem::path path_for(std::string_view name);
    // Writes {"name", "outfit"} atomically (tab-indented), creating the
    // folder; false (one logged line) when the name is blank or the file
    // can't be written, the previous file then left as it was.
    static bool save(std::string_view name, const nlohmann::json& outfit);
    // Every readable saved wendrel as {"name", "outfit", "file"}, in natural
    // order ignoring case.
    static std::vector<nlohmann::json> saved_characters();
    // Removes one saved file by its bare file name; anything that is not a
    // plain ".json" name inside the folder is refused.
    static bool remove(std::string_view file);
    // The outfit record as written: all nine parts, the four colours and
    // the entrance.
    static nlohmann::json full_outfit(const nlohmann::json& outfit);
};

}  // namespace qel

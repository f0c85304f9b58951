/*
 * Keeps each named outfit as one JSON file in the characters folder. Saving trims the name,
 * derives the file name from it and writes a complete outfit. Listing reads the files back and
 * adds to each record the file name it came from, which is what remove() expects, not the display
 * name. Failures give false, an empty path or a shorter list, so one bad file does not hide the
 * others.
 */
#include "progression/SavedWendrels.h"

#include <algorithm>

#include "core/Loadout.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "units/Outfit.h"

namespace qel {

namespace {

std::filesystem::path folder() { return UserPaths::user_path(Outfit::CHARACTERS_DIR); }

// Returns a view into the caller's text, so the result must not outlive it.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Characters of UTF-8 text (continuation bytes not counted).
size_t characters(std::string_view s) {
    // UTF-8 continuation bytes have 10 as their top two bits. A two-byte letter such as C3 A9
    // therefore counts once, and the name limit is in characters, not bytes.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// An empty result means the name cannot be used: nothing but blanks, or too long after trimming.
// Names are refused rather than cut short.
std::string SavedWendrels::clean_name(std::string_view name) {
    const std::string_view t = trim(name);
    if (t.empty() || characters(t) > NAME_CHARACTERS) return {};
    return std::string(t);
}

// Empty when the name yields no file name or there is no user folder, so callers must test the
// result before using it.
std::filesystem::path SavedWendrels::path_for(std::string_view name) {
    const std::string file = Loadout::preset_file_name(name);
    const std::filesystem::path dir = folder();
    if (file.empty() || dir.empty()) return {};
    return dir / file;
}

// Builds the outfit from the known keys only, so extra keys are dropped and missing or wrongly
// typed ones get a neutral value: -1 for a part, "ffffff" for a colour, an empty string for the
// entrance.
nlohmann::json SavedWendrels::full_outfit(const nlohmann::json& outfit) {
    nlohmann::json out = nlohmann::json::object();
    const nlohmann::json src = outfit.is_object() ? outfit : nlohmann::json::object();
    const auto orig = src.find("original");
    nlohmann::json parts = nlohmann::json::object();
    for (std::string_view part : Outfit::ORIGINAL_PARTS) {
        const std::string key(part);
        int v = -1;
        // Clamped as a 64-bit value before narrowing, so a huge number ends at the limit and does
        // not wrap into some other piece.
        if (orig != src.end() && orig->is_object() && orig->contains(key) && (*orig)[key].is_number_integer())
            v = static_cast<int>(std::clamp<int64_t>((*orig)[key].get<int64_t>(), Outfit::PART_MIN, Outfit::PART_MAX));
        parts[key] = v;
    }
    out["original"] = parts;
    for (std::string_view key : Outfit::COLOUR_KEYS) {
        const auto it = src.find(std::string(key));
        out[std::string(key)] = it != src.end() && it->is_string() && Outfit::is_hex6(it->get<std::string>())
                                    ? it->get<std::string>()
                                    : std::string("ffffff");
    }
    const auto e = src.find("entrance");
    out["entrance"] = e != src.end() && e->is_string() && Outfit::is_entrance_kind(e->get<std::string>())
                          ? e->get<std::string>()
                          : std::string();
    return out;
}

bool SavedWendrels::save(std::string_view name, const nlohmann::json& outfit) {
    const std::string clean = clean_name(name);
    const std::filesystem::path path = path_for(clean);
    if (clean.empty() || path.empty()) {
        Log::warn("WENDREL not saved: ", clean.empty() ? "no usable name" : "no user data folder");
        return false;
    }
    // The folder may not exist before the first save, so it is made before writing.
    if (!Files::make_folders(path.parent_path())) return false;  // logged by make_folders
    // The name is stored inside the file as well, because the file name is only derived from it
    // and need not match it.
    const nlohmann::json doc = {{"name", clean}, {"outfit", full_outfit(outfit)}};
    if (!Json::write_file(path, doc)) {
        Log::warn("WENDREL could not write ", path.string());
        return false;
    }
    return true;
}

// Each outfit is returned as the file holds it, without passing through full_outfit(), so readers
// must expect missing or odd values.
std::vector<nlohmann::json> SavedWendrels::saved_characters() {
    std::vector<nlohmann::json> out;
    const std::filesystem::path dir = folder();
    if (dir.empty() || !Files::is_folder(dir)) return out;
    for (const std::string& file : Files::list(dir, Files::Kind::FILES)) {
        if (!ends_with(file, ".json")) continue;
        // The size limit is given to the reader, so the limit applies before parsing.
        const auto text = Files::read(dir / file, Outfit::MAX_CHARACTER_BYTES);
        if (!text) continue;  // already logged by the reader
        const auto doc = Json::parse(*text, {}, file);
        if (!doc || !doc->is_object() || !doc->contains("outfit") || !(*doc)["outfit"].is_object()) {
            // Warns only if the text did parse; a document that failed to parse is skipped without
            // a line from here.
            if (doc) Log::warn("WENDREL skipped ", file, ": no outfit");
            continue;
        }
        // Drops the five characters of ".json" as a fallback: "Bob.json" is listed as "Bob" when
        // the document has no usable name.
        std::string name = file.substr(0, file.size() - 5);
        if (const auto n = doc->find("name"); n != doc->end() && n->is_string() && !n->get<std::string>().empty())
            name = n->get<std::string>();
        out.push_back({{"name", name}, {"outfit", (*doc)["outfit"]}, {"file", file}});
    }
    // Stable, so files with equal names keep the order in which the folder listing gave them.
    std::stable_sort(out.begin(), out.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return Loadout::natural_compare(a["name"].get<std::string>(), b["name"].get<std::string>()) < 0;
    });
    return out;
}

bool SavedWendrels::remove(std::string_view file) {
    const std::filesystem::path dir = folder();
    // Accepts only a bare file name. Slashes, backslashes and colons could lead to another folder
    // or drive, so "../a.json" is refused, as are names with a leading dot, outer blanks or a zero
    // byte.
    const bool plain =
        !file.empty() && ends_with(file, ".json") && file.find_first_of("/\\:") == std::string_view::npos &&
        file.find('\0') == std::string_view::npos && file != ".json" && trim(file) == file && file.substr(0, 1) != ".";
    if (dir.empty() || !plain) {
        // The refused text can be of any length, so only its first 64 bytes go into the log.
        Log::warn("WENDREL not deleting ", std::string(file.substr(0, 64)), ": not a saved wendrel file");
        return false;
    }
    const std::filesystem::path path = dir / std::string(file);
    // A folder can also be named like a saved file, so the path must exist and not be a folder
    // before it is removed.
    if (!Files::is_folder(dir) || !Files::exists(path) || Files::is_folder(path)) {
        Log::warn("WENDREL not deleting ", std::string(file), ": no such file");
        return false;
    }
    return Files::remove(path);
}

}  // namespace qel

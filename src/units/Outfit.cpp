/*
 * Turns outfit records from JSON into checked values and finds the newest saved character on disk.
 * Records from peers are rebuilt by network_dict from known keys alone, while from_dict moves old
 * beard numbers to their newer slots and fills an Outfit. Loading a saved character runs the
 * installed part cleaning first and then from_dict. A bad field falls back by itself, so one wrong
 * value does not cost the rest of the record. The mouth list, the mouth generator and the cleaning
 * function are statics shared by the whole process.
 */
#include "units/Outfit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/det/Pcg32.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr const char* TAG = "OUTFIT ";

// A relative path inside the content root: no root, drive, backslash, NUL or
// ".." step.
bool is_content_path(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Compares whole steps between slashes: "a/../b" is refused at its second step, while "a..b"
    // passes. A path that ends in a slash gives one last empty step, for which start equals the
    // size, and substr allows that.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// The size test refuses a bare ".json" with no name before it. The comparison is case sensitive,
// so "A.JSON" does not count.
bool ends_with_json(std::string_view name) { return name.size() > 5 && name.substr(name.size() - 5) == ".json"; }

}  // namespace

// In part maps 0 is a real piece and -1 means nothing is worn, so this look has no hat and no
// beard.
const nlohmann::json& Outfit::NEW_PLAYER() {
    static const nlohmann::json v = {{"robe", 0}, {"head", 0}, {"staff", 0}, {"glove", 0}, {"hat", -1}, {"beard", -1}};
    return v;
}

const nlohmann::json& Outfit::NEW_PLAYER_LOOK() {
    static const nlohmann::json v = {{"primary_color", "ff00ff"},
                                     {"secondary_color", "ff00ff"},
                                     {"hair_color", "ffff33"},
                                     {"skin_color", "ffcc99"}};
    return v;
}

// Beard 50 is one of the numbers that migrate moves: read through from_dict, this map ends up with
// necklace 6 and beard -1.
const nlohmann::json& Outfit::ORIGINAL_DEFAULT() {
    static const nlohmann::json v = {{"robe", 28},  {"head", 0}, {"staff", 29},
                                     {"glove", 33}, {"hat", 47}, {"beard", 50}};
    return v;
}

const std::map<int, int>& Outfit::BEARD_TO_NECKLACE() {
    static const std::map<int, int> v = {{2, 0}, {14, 1}, {15, 2}, {46, 3}, {47, 4}, {48, 5}, {50, 6}};
    return v;
}

const std::map<int, int>& Outfit::BEARD_TO_EARRING() {
    static const std::map<int, int> v = {{25, 0}, {26, 1}, {27, 2}, {28, 3}, {29, 4}, {30, 5}};
    return v;
}

// Returns a fresh copy that the caller may change. The colours lie at the top level and the parts
// under "original", which is where from_dict looks for them.
nlohmann::json Outfit::new_player_dict() {
    nlohmann::json out = NEW_PLAYER_LOOK();
    out["original"] = NEW_PLAYER();
    return out;
}

// The empty string is in the list, so it counts as a valid kind here; callers that want a real
// entrance must test for it themselves.
bool Outfit::is_entrance_kind(std::string_view kind) {
    return std::find(ENTRANCE_KINDS.begin(), ENTRANCE_KINDS.end(), kind) != ENTRANCE_KINDS.end();
}

// Takes exactly six digits in either case, without a leading "#".
bool Outfit::is_hex6(std::string_view text) {
    if (text.size() != 6) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// Starts from an empty object and copies only what it knows, so unknown keys and picture paths
// never get through. When "original" is an object, the result holds every name in ORIGINAL_PARTS,
// with -1 for those absent or unusable.
nlohmann::json Outfit::network_dict(const nlohmann::json& data) {
    nlohmann::json out = nlohmann::json::object();
    if (!data.is_object()) return out;
    const auto orig = data.find("original");
    if (orig != data.end() && orig->is_object()) {
        nlohmann::json parts = nlohmann::json::object();
        for (std::string_view part : ORIGINAL_PARTS) {
            int value = PART_MIN;
            const auto it = orig->find(std::string(part));
            // A part that is not a finite number (text, flag, null) is none.
            if (it != orig->end() && it->is_number()) {
                const double d = it->get<double>();
                if (std::isfinite(d)) {
                    // Clamping comes before the cast because converting a double outside the int
                    // range is undefined. 300.7 becomes 255 and 12.9 becomes 12, but -0.5
                    // truncates to 0, which is a piece and not none.
                    const double t = std::trunc(std::clamp(d, double{PART_MIN}, double{PART_MAX}));
                    value = static_cast<int>(t);
                }
            }
            parts[std::string(part)] = value;
        }
        out["original"] = std::move(parts);
    }
    for (std::string_view key : COLOUR_KEYS) {
        const auto it = data.find(std::string(key));
        // A malformed colour is left out, not replaced; from_dict then keeps its default of white.
        if (it != data.end() && it->is_string() && is_hex6(it->get_ref<const std::string&>()))
            out[std::string(key)] = *it;
    }
    const auto ent = data.find("entrance");
    if (ent != data.end() && ent->is_string()) {
        const std::string& kind = ent->get_ref<const std::string&>();
        if (!kind.empty() && is_entrance_kind(kind)) out["entrance"] = kind;
    }
    return out;
}

// Leaves its input alone and returns a changed copy. Beard 26 becomes earring 1 with beard -1, but
// if earring 3 is already worn the map comes back as it was. Something other than an object is
// returned unchanged.
nlohmann::json Outfit::migrate(const nlohmann::json& original) {
    if (!original.is_object()) return original;
    // A part as a whole number; none when absent or not a finite number.
    auto part = [&](const char* name) -> std::optional<int> {
        const auto it = original.find(name);
        if (it == original.end() || !it->is_number()) return std::nullopt;
        const double d = it->get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return static_cast<int>(std::trunc(std::clamp(d, double{INT32_MIN}, double{INT32_MAX})));
    };
    const int beard = part("beard").value_or(-1);
    auto moved = [&](const char* to, const std::map<int, int>& table) -> std::optional<nlohmann::json> {
        const auto hit = table.find(beard);
        const auto worn = part(to);
        // Only a slot holding 0 or more counts as taken; an absent or negative one is free to
        // receive the piece.
        if (hit == table.end() || (worn && *worn >= 0)) return std::nullopt;
        nlohmann::json out = original;
        out[to] = hit->second;
        out["beard"] = -1;
        return out;
    };
    // The two tables share no beard number, so at most one of these moves can apply and their
    // order does not matter.
    if (auto out = moved("necklace", BEARD_TO_NECKLACE())) return *out;
    if (auto out = moved("earring", BEARD_TO_EARRING())) return *out;
    return original;
}

// ok starts false, so a value that is not a string takes the same path to white as a string that
// cannot be read.
Color Outfit::_read_colour(const nlohmann::json& value, std::string_view key) {
    bool ok = false;
    Color c = Color::white();
    if (value.is_string()) c = Color::from_hex(value.get_ref<const std::string&>(), &ok);
    if (!ok) {
        Log::warn(TAG, "unreadable ", key, " kept white");
        return Color::white();
    }
    return c;
}

// Checks only the form of the path, not whether the picture exists. A path of exactly
// MAX_PICTURE_PATH bytes is still accepted.
std::optional<std::string> Outfit::_picture_path(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) {
        Log::warn(TAG, "picture ", key, " is not a path; dropped");
        return std::nullopt;
    }
    const std::string& path = value.get_ref<const std::string&>();
    if (path.size() > MAX_PICTURE_PATH || !is_content_path(path)) {
        Log::warn(TAG, "picture ", key, " is not a content path; dropped");
        return std::nullopt;
    }
    return path;
}

// A record that is not an object returns before the mouths are listed, so that Outfit has no
// mouths as well as default colours.
Outfit Outfit::from_dict(const nlohmann::json& record) {
    Outfit out;
    if (!record.is_object()) return out;
    const auto orig = record.find("original");
    if (orig != record.end() && orig->is_object()) {
        // items() only refers to the object it walks, so the migrated parts need a named value
        // that outlives the loop.
        const nlohmann::json parts = migrate(*orig);
        for (const auto& [key, value] : parts.items()) {
            if (!value.is_number()) continue;
            const double d = value.get<double>();
            if (!std::isfinite(d)) continue;
            // Keeps any numeric key over the full int range, unlike network_dict with its fixed
            // names and its limit of 255.
            out.original[key] = static_cast<int>(std::trunc(std::clamp(d, double{INT32_MIN}, double{INT32_MAX})));
        }
    }
    for (std::string_view key : PICTURE_KEYS) {
        const auto it = record.find(std::string(key));
        if (it == record.end()) continue;
        if (auto path = _picture_path(*it, key)) out.pictures[std::string(key)] = std::move(*path);
    }
    out.mouths = all_mouths();
    // Index i pairs this array with COLOUR_KEYS, so the two orders must change together. An absent
    // colour stays white without a log line, while an unreadable one is logged.
    Color* colours[] = {&out.primary_color, &out.secondary_color, &out.hair_color, &out.skin_color};
    for (size_t i = 0; i < COLOUR_KEYS.size(); ++i) {
        const auto it = record.find(std::string(COLOUR_KEYS[i]));
        if (it != record.end()) *colours[i] = _read_colour(*it, COLOUR_KEYS[i]);
    }
    const auto ent = record.find("entrance");
    if (ent != record.end() && ent->is_string() && is_entrance_kind(ent->get_ref<const std::string&>())) {
        out.entrance = ent->get<std::string>();
    }
    return out;
}

// Only JSON integers count: 3 is taken, but 3.0 is a float and gives the slot, as do negative and
// too large numbers.
int Outfit::mouth_of(const nlohmann::json& original, int slot) {
    const auto it = original.is_object() ? original.find("mouth") : original.end();
    if (it != original.end() && it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= INT32_MAX)
        return static_cast<int>(it->get<int64_t>());
    return slot;
}

std::vector<Outfit::Layer> Outfit::head_layers(const nlohmann::json& original, int slot) {
    auto part = [&](const char* name) {
        const auto it = original.is_object() ? original.find(name) : original.end();
        if (it == original.end() || !it->is_number_integer()) return -1;
        return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), INT32_MIN, INT32_MAX));
    };
    const int beard = part("beard");
    // A beard listed in MASKS_MOUTH hides the mouth by giving its layer index -1. With slot 2 and
    // no "mouth" entry, beard 55 gives -1 and beard 3 gives 2.
    const bool masked = std::find(MASKS_MOUTH.begin(), MASKS_MOUTH.end(), beard) != MASKS_MOUTH.end();
    return {{"head", part("head"), 16}, {"necklace", part("necklace"), 32},
            {"beard", beard, 32},       {"mouth", masked ? -1 : mouth_of(original, slot), 32},
            {"hat", part("hat"), 16},   {"earring", part("earring"), 16}};
}

const std::vector<std::string>& Outfit::all_mouths() {
    static std::vector<std::string> mouths;
    if (mouths.empty()) {
        std::string folder(MOUTH_DIR);
        // The names are joined with a slash below, so the trailing one is removed to avoid a
        // double slash in the paths.
        if (!folder.empty() && folder.back() == '/') folder.pop_back();
        for (const std::string& name : UserPaths::files(folder, "png")) mouths.push_back(folder + "/" + name);
    }
    return mouths;
}

// All outfits draw from one generator with a fixed seed, so the same calls in the same order pick
// alike in each run. The empty test comes first because a bound of 0 has no valid index.
std::string Outfit::get_random_mouth() const {
    if (mouths.empty()) return "";
    // Presentation's own randomness: never the shared sequence.
    static Pcg32 look_random(0x6d6f757468ULL);
    return mouths[look_random.bounded(static_cast<uint32_t>(mouths.size()))];
}

Outfit::LocalClean& Outfit::_local_clean() {
    static LocalClean clean;
    return clean;
}

void Outfit::set_local_clean(LocalClean clean) { _local_clean() = std::move(clean); }

nlohmann::json Outfit::latest_character_data() {
    const std::filesystem::path folder = UserPaths::user_path(CHARACTERS_DIR);
    if (folder.empty() || !Files::is_folder(folder)) return nlohmann::json::object();
    // The listing's own sorted order decides ties, the same on every file system.
    const Files::TimedEntry* newest = nullptr;
    // newest points into this list, so the list must stay alive and unchanged until the file has
    // been read.
    const auto entries = Files::list_with_times(folder);
    for (const Files::TimedEntry& e : entries) {
        if (e.folder || !ends_with_json(e.name)) continue;
        if (!newest || e.modified_ns > newest->modified_ns) newest = &e;
    }
    if (!newest) return nlohmann::json::object();
    const auto text = Files::read(folder / newest->name, MAX_CHARACTER_BYTES);
    if (!text) return nlohmann::json::object();
    auto parsed = Json::parse(*text, JsonLimits{MAX_CHARACTER_BYTES, 32}, "saved character");
    if (!parsed || !parsed->is_object()) {
        if (parsed) Log::warn(TAG, "saved character ", newest->name, " is not an object");
        return nlohmann::json::object();
    }
    nlohmann::json data = std::move(*parsed);
    const auto outfit = data.find("outfit");
    // A character without an "outfit" entry counts as none, even if it has a name. An entry of the
    // wrong type is still returned, so readers must check its type.
    if (outfit == data.end()) return nlohmann::json::object();
    if (outfit->is_object()) {
        const auto orig = outfit->find("original");
        // The cleaning function is tested first because calling an empty std::function throws. It
        // sees only the part map, and its result replaces that map in place.
        if (orig != outfit->end() && orig->is_object() && _local_clean()) *orig = _local_clean()(*orig);
    }
    return data;
}

// Gives nullopt when there is no usable character, so the caller can tell that from a character
// with a default outfit.
std::optional<Outfit> Outfit::load_latest_character() {
    const nlohmann::json data = latest_character_data();
    const auto outfit = data.find("outfit");
    if (outfit == data.end() || !outfit->is_object()) return std::nullopt;
    const auto name = data.find("name");
    Log::info("Loaded character: ", name != data.end() && name->is_string() ? name->get<std::string>() : "unknown");
    return from_dict(*outfit);
}

}  // namespace qel

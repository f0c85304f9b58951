/*
 * Works out a minion's look by trying sources in a fixed order and stopping at the first usable
 * one. choose() drives the rest: it turns the id and name into a sheet state, checks that sheet's
 * header, and goes on to the records in the type's animation folder when the sheet fails. A file
 * that is present but unusable is logged and then handled like a missing one. No state is kept
 * between calls, so the result depends on the input and the content files alone.
 */
#include "units/CreatureLookSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>

#include "core/ContentDir.h"
#include "core/Spell.h"
#include "platform/log/Log.h"
#include "units/CreatureTypes.h"

namespace qel {

namespace {

constexpr const char* TAG = "MINION ";

// The ids have gaps (12 and 16 are absent, for instance), so rows are found by search and never by
// index. The name becomes the file name, and the kind is handed on as sheet_kind: state 44 loads
// wisp.png but reports "dragon".
constexpr CreatureLookSource::Sheet SHEETS[] = {
    {1, "dwarf", "parts"},
    {2, "golem", "parts"},
    {3, "cyclopstest", "parts"},
    {4, "sylph", "parts"},
    {5, "frostgiant", "parts"},
    {6, "swarm", "swarm"},
    {7, "darkknight", "parts"},
    {8, "wraith", "parts"},
    {9, "paladin", "parts"},
    {10, "pixies", "parts"},
    {11, "imp", "parts"},
    {13, "flamedragon", "dragon"},
    {14, "stormdragon", "dragon"},
    {15, "frostdragon", "dragon"},
    {17, "pegasus", "pegasus"},
    {26, "zombiedragon", "dragon"},
    {28, "watertroll", "parts"},
    {29, "freshwatertroll", "parts"},
    {30, "hardwatertroll", "parts"},
    {31, "ent", "parts"},
    {32, "waterlord", "parts"},
    {33, "elf", "parts"},
    {34, "brinegoblin", "parts"},
    {36, "monkey", "parts"},
    {37, "clockworkrecallsoldier", "parts"},
    {39, "clockworkdragon", "dragon"},
    {41, "shade", "parts"},
    {42, "stalker", "parts"},
    {44, "wisp", "dragon"},
    {45, "assassin", "parts"},
};

// The order decides when a name holds two of the words: "swarm wraith" gives 6. A state listed
// here needs a row in SHEETS, or choose() finds no sheet for it.
constexpr std::pair<std::string_view, int> STATE_BY_NAME[] = {{"swarm", 6}, {"wraith", 8}, {"pixie", 10}};

// The left side is compared whole with a trimmed, lower-case type name, so it must be written that
// way. The right side serves as both folder and file stem: "pixie" leads to pixies/pixies.json.
constexpr std::pair<std::string_view, std::string_view> CREATURE_ANIM_MAP[] = {
    {"imp", "imp"},
    {"flame dragon", "flame_dragon"},
    {"dwarf", "dwarf"},
    {"rock golem", "golem"},
    {"cyclops", "cyclops"},
    {"storm dragon", "storm_dragon"},
    {"sylph", "sylph"},
    {"frost giant", "frost_giant"},
    {"frost dragon", "frost_dragon"},
    {"swarm", "swarm"},
    {"dark knight", "dark_knight"},
    {"wraith", "wraith"},
    {"pegasus", "pegasus"},
    {"paladin", "paladin"},
    {"pixie", "pixies"},
    {"elf", "elf"},
    {"water troll", "water_troll"},
    {"brine goblin", "brine_goblin"},
    {"water lord", "water_lord"},
    {"recall device", "clockwork_recall_soldier"},
    {"steam dragon", "clockwork_dragon"},
    {"man-trap", "ent"},
};

// A missing file is a normal answer and stays silent; a file that exists but fails is logged. Both
// give none, so the caller needs one test only.
std::optional<nlohmann::json> read_record(const ContentDir& content, const std::string& path) {
    if (!content.exists(path)) return std::nullopt;
    const std::optional<std::string> text = content.read(path, CreatureLookSource::MAX_RECORD_BYTES);
    if (!text) {
        Log::warn(TAG, "look record ", path, " unreadable or too large");
        return std::nullopt;
    }
    // With exceptions turned off, broken text yields a discarded value instead of a throw. That
    // value is no object, so the next test catches it along with lists and plain numbers.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::warn(TAG, "look record ", path, " is no JSON object");
        return std::nullopt;
    }
    return j;
}

// A loop's frame count: the length of its "frames" list, bounded.
int frame_count(const nlohmann::json& set, std::string_view loop) {
    // -1 means the loop is absent and 0 that it exists without a usable list. choose() relies on
    // that difference for has_attack and has_undead.
    auto it = set.find(loop);
    if (it == set.end() || !it->is_object()) return -1;
    auto f = it->find("frames");
    if (f == it->end() || !f->is_array()) return 0;
    // The bound is applied before the narrowing to int: a list of 5000 entries counts as 4096.
    return static_cast<int>(std::min<size_t>(f->size(), CreatureLookSource::MAX_FRAMES));
}

}  // namespace

bool CreatureLookSource::sheet_has_frames(const ContentDir& content, const std::string& path) {
    if (!content.exists(path)) return false;
    const std::optional<std::string> bytes = content.read(path, MAX_SHEET_BYTES);
    // The side lengths are read from the picture's header, never by decoding it.
    constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // The cast to unsigned keeps bytes of 0x80 and above from being sign-extended. Bytes 00 00
        // 01 80 give 384.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
        return v;
    };
    // The 24 bytes cover the signature, the first chunk's length and type, and both sides, the
    // height ending at byte 23. be32() checks nothing itself, so it may run only after this test.
    if (!bytes || bytes->size() < 24 || std::memcmp(bytes->data(), SIGNATURE, 8) != 0 ||
        bytes->compare(12, 4, "IHDR") != 0) {
        Log::warn(TAG, "classic sheet ", path, " unreadable, too large or no PNG; the next look is tried");
        return false;
    }
    const uint32_t width = be32(16), height = be32(20);
    // A frame is as wide as the sheet is high: 512 x 128 passes, 100 x 128 does not hold even one.
    if (height == 0 || width < height) {
        Log::warn(TAG, "classic sheet ", path, " is ", width, " x ", height,
                  ": no square frame; the next look is tried");
        return false;
    }
    return true;
}

// The pointer leads into the constant table, so it stays valid and must not be freed; null means
// no sheet for this state.
const CreatureLookSource::Sheet* CreatureLookSource::sheet_for(int state) {
    for (const Sheet& s : SHEETS) {
        if (s.state == state) return &s;
    }
    return nullptr;
}

std::string CreatureLookSource::sheet_path(const Sheet& sheet) {
    return std::string(DIR) + std::string(sheet.name) + ".png";
}

// The id goes before the name: id 1 called "Swarm" stays 1, while id 0 called "Pixie Queen"
// becomes 10.
int CreatureLookSource::state_for(int type_id, std::string_view display_name) {
    if (sheet_for(type_id)) return type_id;
    const std::string name = CreatureTypes::trimmed_lower(display_name);
    for (const auto& [word, state] : STATE_BY_NAME) {
        if (name.find(word) != std::string::npos) return state;
    }
    return -1;
}

std::optional<std::string_view> CreatureLookSource::anim_folder(std::string_view creature_type) {
    const std::string key = CreatureTypes::trimmed_lower(creature_type);
    for (const auto& [type, folder] : CREATURE_ANIM_MAP) {
        if (type == key) return folder;
    }
    return std::nullopt;
}

CreatureLookChoice CreatureLookSource::choose(const Input& in, const ContentDir* content) {
    using Source = CreatureLookChoice::Source;
    CreatureLookChoice c;
    if (in.summon_spell && !in.summon_spell->creature_sprite.empty()) {
        c.source = Source::STATIC_PICTURE;
        c.path = in.summon_spell->creature_sprite.path;
        return c;
    }
    const int state = state_for(in.type_id, in.display_name);
    // Without content, or when the sheet fails its check, control falls through to the animation
    // folder instead of giving up.
    if (state >= 0 && content) {
        const Sheet* sheet = sheet_for(state);
        if (sheet && sheet_has_frames(*content, sheet_path(*sheet))) {
            c.source = Source::CLASSIC_SHEET;
            c.path = sheet_path(*sheet);
            c.classic_state = state;
            c.sheet_kind = sheet->kind;
            return c;
        }
    }
    const std::optional<std::string_view> folder = anim_folder(in.creature_type);
    if (!folder || !content) return c;
    const std::string base = std::string(ANIM_DIR) + std::string(*folder) + "/" + std::string(*folder);
    // The parts record wins over a frame set in the same folder. A broken one does not end the
    // search; the frame set is still tried.
    if (read_record(*content, base + "_parts.json")) {
        c.source = Source::LIMB_PARTS;
        c.path = base + "_parts.json";
        return c;
    }
    const std::optional<nlohmann::json> set = read_record(*content, base + ".json");
    if (!set) return c;
    c.source = Source::FRAME_ANIMATION;
    c.path = base + ".json";
    // Both -1 and 0 are raised to 1, so the count is never empty for whoever draws a start frame
    // from it.
    c.default_frames = std::max(1, frame_count(*set, "default"));
    c.has_attack = frame_count(*set, "attack") >= 0;
    c.has_undead = frame_count(*set, "undead") >= 0;
    // An undead minion whose set lacks the loop plays "default". Both names are literals, so the
    // view in the result cannot dangle.
    c.animation = (in.undead && c.has_undead) ? "undead" : "default";
    return c;
}

}  // namespace qel

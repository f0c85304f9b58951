/*
 * Decides whether an outfit piece may be worn by looking up one requirement number per part and
 * index and comparing it with a role and a set of earned achievements. The general functions take
 * the role and the earned set as arguments; the local ones fetch both first and then call the same
 * code, so the two ways cannot differ in their rules. The lobby link is a set of callbacks in one
 * shared static, and the settings file stands in for the earned set when the link gives none. The
 * requirement tables are built on first use and then kept.
 */
#include "progression/OutfitUnlocks.h"

#include <cmath>
#include <mutex>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "progression/Achievements.h"
#include "units/Outfit.h"

namespace qel {

namespace {

// The three robe, staff and glove rows and the hat rows share one shape: a
// run of six single achievements, then pairs, then the odd ones out.
void add_hand_or_robe(std::map<int, int>& t) {
    // Indices 12 to 29 fall into six groups of three, one achievement per group: index 20 is 12 +
    // 3 * 2 + 2, so it needs achievement 2.
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i) t[12 + 3 * k + i] = k;
    // Each row holds two piece indices and the achievement that opens both: 30 and 33 both need 6.
    const int pairs[][3] = {{30, 33, 6},  {31, 34, 7},  {32, 35, 8},  {36, 39, 9},
                            {37, 40, 10}, {38, 41, 11}, {42, 45, 16}, {43, 46, 17}};
    for (const auto& p : pairs) t[p[0]] = t[p[1]] = p[2];
    t[44] = 26;
    t[47] = 28;
}

OutfitUnlocks::PartTable build_classic() {
    OutfitUnlocks::PartTable t;
    for (const char* part : {"robe", "staff", "glove"}) add_hand_or_robe(t[part]);
    // Only robes have these three; they are added after the rows shared with staffs and gloves.
    for (int i : {54, 55, 56}) t["robe"][i] = 55;
    std::map<int, int>& hat = t["hat"];
    // Hats have one piece per achievement here, not three: indices 42 to 47 need 0 to 5.
    for (int k = 0; k < 6; ++k) hat[42 + k] = k;
    const int pairs[][3] = {{48, 51, 6},  {49, 52, 7},  {50, 53, 8},  {54, 57, 9},
                            {55, 58, 10}, {56, 59, 11}, {60, 63, 16}, {61, 64, 17}};
    for (const auto& p : pairs) hat[p[0]] = hat[p[1]] = p[2];
    hat[62] = 27;
    hat[65] = 29;
    t["beard"] = {{48, 27}, {49, 29}, {50, 30}};
    t["necklace"] = {{5, 27}, {6, 30}};
    return t;
}

// A whole number of 0 or more held by a JSON value, or -1.
int64_t whole_index(const nlohmann::json& v) {
    // A negative integer comes back unchanged, which clean() treats like -1: it leaves the value
    // alone.
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, since converting a double that does not fit is
        // undefined. 12.0 counts as 12, while 12.5 gives -1.
        if (std::isfinite(d) && d == std::floor(d) && d >= 0 && d < 1e15) return static_cast<int64_t>(d);
    }
    return -1;
}

std::filesystem::path settings_path() { return UserPaths::user_path(OutfitUnlocks::SETTINGS_FILE); }

}  // namespace

const OutfitUnlocks::PartTable& OutfitUnlocks::OURS() {
    static const PartTable table = [] {
        PartTable t;
        t["robe"] = {{64, 95}, {65, 100}, {66, STAFF}, {67, 63}, {68, STAFF}, {69, 38}, {70, 15}, {71, 61}};
        t["hat"] = {{72, 95}, {73, 100},   {74, 13},    {75, 63}, {76, STAFF}, {77, STAFF}, {78, STAFF}, {79, 18},
                    {80, 14}, {81, STAFF}, {82, STAFF}, {83, 38}, {84, 15},    {85, 61},    {86, 96},    {87, 98}};
        t["beard"] = {{64, 98}, {65, STAFF}};
        t["staff"] = {{64, 97}, {65, STAFF}, {66, 37}, {67, 27}, {68, 30}, {69, STAFF}, {70, 38}, {71, 15}, {72, 61}};
        t["glove"] = {{64, 99}, {65, STAFF}, {66, STAFF}, {67, 38}, {68, 15}, {69, 61}};
        t["necklace"] = {{7, 49},  {8, 49},  {9, 50},  {10, 50}, {11, 51},
                         {12, 51}, {13, 52}, {14, 52}, {15, 53}, {16, 53}};
        t["earring"] = {{6, 0}, {7, 0}, {8, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 3}, {13, 3}, {14, 4}, {15, 5}};
        return t;
    }();
    return table;
}

const OutfitUnlocks::PartTable& OutfitUnlocks::classic() {
    static std::once_flag once;
    static PartTable table;
    std::call_once(once, [] { table = build_classic(); });
    return table;
}

// The layers are joined per index, not per part: robe 64 is found in the first table and needs 95,
// robe 30 is missing there and needs 6 from the second, and robe 5 is in neither and is free.
int OutfitUnlocks::requirement(std::string_view part, int index) {
    for (const PartTable* layer : {&OURS(), &classic()}) {
        const auto p = layer->find(part);
        if (p == layer->end()) continue;
        const auto i = p->second.find(index);
        if (i != p->second.end()) return i->second;
    }
    return ANY;
}

bool OutfitUnlocks::role_sees_all(std::string_view role) { return role == "mod" || role == "admin" || role == "dev"; }

// The STAFF test must come before the lookup, because STAFF is a negative marker and not an
// achievement id. Earned achievements are keyed by their id as text, such as "95", and only the
// key's presence counts, not its value.
bool OutfitUnlocks::unlocked(std::string_view part, int index, const nlohmann::json& earned, std::string_view role) {
    const int need = requirement(part, index);
    if (need == ANY || role_sees_all(role)) return true;
    if (need == STAFF) return false;
    return earned.is_object() && earned.contains(std::to_string(need));
}

// Gives -1 when the new player's outfit has no whole number for the part.
int OutfitUnlocks::default_of(std::string_view part) {
    const nlohmann::json& np = Outfit::NEW_PLAYER();
    const auto it = np.find(std::string(part));
    return it != np.end() && it->is_number_integer() ? it->get<int>() : -1;
}

// Anything but an object is returned as it came. The default put in place of a locked piece is not
// itself checked against the requirements.
nlohmann::json OutfitUnlocks::clean(const nlohmann::json& original, const nlohmann::json& earned,
                                    std::string_view role) {
    if (!original.is_object()) return original;
    nlohmann::json out = original;
    for (auto it = out.begin(); it != out.end(); ++it) {
        const int64_t index = whole_index(it.value());
        // Beyond the table's range nothing carries a requirement.
        if (index < 0 || index > Outfit::PART_MAX) continue;
        if (!unlocked(it.key(), static_cast<int>(index), earned, role)) it.value() = default_of(it.key());
    }
    return out;
}

std::string OutfitUnlocks::achievement_name(int id) {
    // The entry is held in a local variable because the iterator below points into it.
    const nlohmann::json entry = Achievements::by_id(id);
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) return "?";
    return name->get<std::string>();
}

OutfitUnlocks::LocalLobby& OutfitUnlocks::_lobby() {
    static LocalLobby lobby;
    return lobby;
}

void OutfitUnlocks::set_local_lobby(LocalLobby lobby) { _lobby() = std::move(lobby); }

std::string OutfitUnlocks::local_role() {
    // Asked before the lobby, so this setting decides the role even while logged in.
    if (Env::dev_get("QEL_ADMIN_BOOKS") == "1") return "admin";
    const LocalLobby& l = _lobby();
    // Each callback is tested before it is called, since calling an empty std::function throws.
    if (l.logged_in && l.logged_in() && l.role) return l.role();
    return "";
}

// A login without an earned callback also falls through to the file. No path, a failed load or a
// stored value that is not an object all give an empty set, which leaves pieces that need an
// achievement locked unless the role opens them.
nlohmann::json OutfitUnlocks::local_earned() {
    const LocalLobby& l = _lobby();
    if (l.logged_in && l.logged_in() && l.earned) return l.earned();
    const std::filesystem::path path = settings_path();
    if (path.empty()) return nlohmann::json::object();
    ConfigFile cfg;
    if (!cfg.load(path)) return nlohmann::json::object();
    nlohmann::json earned = cfg.get_json(SECTION, EARNED_KEY);
    return earned.is_object() ? earned : nlohmann::json::object();
}

void OutfitUnlocks::remember_earned(const nlohmann::json& earned) {
    const std::filesystem::path path = settings_path();
    // Anything but an object is stored as an empty set, replacing what was kept before.
    const nlohmann::json copy = earned.is_object() ? earned : nlohmann::json::object();
    if (path.empty() || !ConfigFile::edit(path, [&](ConfigFile& cfg) { cfg.set_json(SECTION, EARNED_KEY, copy); }))
        Log::warn("UNLOCKS could not keep the earned achievements in ", path.string(), "; kept until the next login");
}

// Fetches the earned set and the role on every call, and without a lobby answer that means loading
// the settings file again. To check many pieces, fetch both once and call unlocked().
bool OutfitUnlocks::local_unlocked(std::string_view part, int index) {
    return unlocked(part, index, local_earned(), local_role());
}

nlohmann::json OutfitUnlocks::local_clean(const nlohmann::json& original) {
    return clean(original, local_earned(), local_role());
}

}  // namespace qel

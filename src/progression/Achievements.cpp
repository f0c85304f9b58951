/*
 * Keeps one process-wide achievement catalogue, measures a profile against its entries, and lists
 * what protects a unit in a running match. `all` reads the table on first use, `read_table`
 * filters it and `index_entries` maps ids to positions; `set_catalogue` sends a given list through
 * the same filter. The catalogue sits behind one mutex, which is released while an icon file is
 * loaded. `progress` works only from the entry and profile it is handed, and the shield functions
 * read live game state instead of the catalogue.
 */
#include "progression/Achievements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <typeinfo>

#include "combat/DeflectionEntity.h"
#include "combat/HitDetails.h"
#include "combat/Projectile.h"
#include "fields/StaticField.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "progression/League.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

// Rules are compared by exact text, and the tally in AchievementsLog.cpp files its flags and bests
// under these same strings, so a renamed rule has to change in both places. The array size is
// fixed in the header: with fewer strings than that size the tail would be null pointers, which
// `is_match_rule` would then compare with a std::string.
const std::array<const char*, 57> Achievements::MATCH_RULES = {"full_book",
                                                               "familiar",
                                                               "any_full_book",
                                                               "team_clean",
                                                               "ffa",
                                                               "minion_book",
                                                               "critical",
                                                               "sniper",
                                                               "paper_bag",
                                                               "flesh_wound",
                                                               "cursed_earth",
                                                               "fishies",
                                                               "touch",
                                                               "fear_me",
                                                               "minions_only",
                                                               "its_alive",
                                                               "no_towers",
                                                               "panoramic",
                                                               "cast_all",
                                                               "page_turner",
                                                               "cruelty",
                                                               "lord_of_dragons",
                                                               "icarus",
                                                               "indirect",
                                                               "crazy",
                                                               "soul_drain",
                                                               "master_familiars",
                                                               "mark_of_fame",
                                                               "space",
                                                               "monkeys",
                                                               "flurry",
                                                               "come_with_me",
                                                               "subversion",
                                                               "jar",
                                                               "sanctify",
                                                               "circle_of_death",
                                                               "smash",
                                                               "spirit_hurricane",
                                                               "whiter",
                                                               "axing",
                                                               "nature_damage",
                                                               "rod_damage",
                                                               "pit_damage",
                                                               "throwing_arm",
                                                               "quake",
                                                               "multi_dunk",
                                                               "shadow_storm",
                                                               "team_worker",
                                                               "blade_master",
                                                               "portal_kill",
                                                               "backstabber",
                                                               "choked_out",
                                                               "unseen",
                                                               "skimmer",
                                                               "drop_shot",
                                                               "castle",
                                                               "last_moment"};

// Each of these has its own branch in `progress`, which reads the profile rather than a match. A
// name added here without a branch there would fall through to the stored-best lookup.
const std::array<const char*, 6> Achievements::PROFILE_RULES = {"wins",   "rating_wins", "damage",
                                                                "streak", "maps",        "prestige"};

bool Achievements::is_match_rule(const std::string& rule) {
    return std::any_of(MATCH_RULES.begin(), MATCH_RULES.end(), [&](const char* r) { return rule == r; });
}

bool Achievements::is_profile_rule(const std::string& rule) {
    return std::any_of(PROFILE_RULES.begin(), PROFILE_RULES.end(), [&](const char* r) { return rule == r; });
}

namespace {

// `lock` guards the three containers together. `index` holds positions in `entries`, not pointers,
// so it must be rebuilt whenever `entries` is replaced. A null pointer in `icons` is a remembered
// miss, not an absent entry.
struct Catalogue {
    std::mutex lock;
    std::vector<nlohmann::json> entries;
    std::map<int64_t, size_t> index;
    std::map<int64_t, std::shared_ptr<Image>> icons;
};

Catalogue& catalogue() {
    // A function-local static is built on the first call, and the language makes that construction
    // thread-safe, so the mutex exists before anyone locks it.
    static Catalogue c;
    return c;
}

// A whole number from a JSON number (reals cut toward zero); nothing for
// anything else or a value out of range.
std::optional<int64_t> whole_number(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t{1} << 53) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range test is written as a negation so that NaN, for which both comparisons are
        // false, is refused too. The limit keeps the cast below within int64_t. A value of 9.9
        // becomes 9 and -2.7 becomes -2.
        if (!(d > -9e15 && d < 9e15)) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

void index_entries(Catalogue& c) {
    c.index.clear();
    // Needs entries that went through `read_table`, because the id is read here without a check.
    // The caller holds the lock.
    for (size_t i = 0; i < c.entries.size(); ++i) c.index.emplace(c.entries[i]["id"].get<int64_t>(), i);
}

const nlohmann::json& field(const nlohmann::json& record, const char* key) {
    // Returning a reference to a shared null lets callers chain type tests without checking for
    // the key first: a missing key, or a record that is no object, simply fails `is_string` or
    // `is_array`. Otherwise the reference points into `record`, so it must not outlive it.
    static const nlohmann::json none;
    if (!record.is_object()) return none;
    const auto it = record.find(key);
    return it == record.end() ? none : *it;
}

}  // namespace

int64_t Achievements::whole(const nlohmann::json& entry, const char* key, int64_t fallback) {
    return whole_number(field(entry, key)).value_or(fallback);
}

std::vector<nlohmann::json> Achievements::read_table(const nlohmann::json& doc) {
    std::vector<nlohmann::json> out;
    if (!doc.is_object()) {
        qel::Log::warn("achievements: the table is not a JSON object");
        return out;
    }
    const nlohmann::json& list = field(doc, "achievements");
    if (!list.is_array()) {
        qel::Log::warn("achievements: the table has no list \"achievements\"");
        return out;
    }
    std::set<int64_t> seen;
    size_t position = 0;
    for (const nlohmann::json& e : list) {
        ++position;
        // The limit counts entries kept, not entries seen: dropped ones use up none of it. The
        // check comes before the entry is examined, so the warning appears as soon as one more
        // element follows a full list, even a malformed one.
        if (out.size() >= MAX_ENTRIES) {
            qel::Log::warn("achievements: more than ", MAX_ENTRIES, " entries; the rest are dropped");
            break;
        }
        // These tests run before `e.is_object()` is checked, which works because `field` answers
        // null for a non-object.
        const auto id = whole_number(field(e, "id"));
        const bool named = field(e, "name").is_string();
        const bool pointed = whole_number(field(e, "points")).has_value();
        const bool by_game = field(e, "by").is_string() && field(e, "by").get<std::string>() == "game";
        const bool ruled = field(e, "rule").is_string();
        // A rule is demanded only when "by" is "game"; an entry with another or no "by" may go
        // without one, and `progress` then treats its rule as empty text.
        if (!e.is_object() || !id || !named || !pointed || (by_game && !ruled)) {
            qel::Log::warn("achievements: entry ", position,
                           " lacks \"id\", \"name\", \"points\" or its \"rule\"; dropped");
            continue;
        }
        // Duplicates are judged on the cut id, so 12.7 followed by 12 is a repeat and the second
        // is dropped. The id is recorded only after the field checks, so a malformed entry does
        // not block a later valid one with the same id.
        if (!seen.insert(*id).second) {
            qel::Log::warn("achievements: entry ", position, " repeats id ", *id, "; the first is kept");
            continue;
        }
        nlohmann::json kept = e;
        // Writing the whole numbers back is what lets `index_entries` read "id" directly. The
        // other fields are kept as they came.
        kept["id"] = *id;
        kept["points"] = *whole_number(e["points"]);
        out.push_back(std::move(kept));
    }
    return out;
}

const std::vector<nlohmann::json>& Achievements::all() {
    Catalogue& c = catalogue();
    // The lock is held through the file read, so threads arriving together at an empty catalogue
    // load it once. The returned reference outlives the lock: a caller must not keep using it
    // across `set_catalogue`, which replaces the contents.
    std::lock_guard<std::mutex> hold(c.lock);
    if (!c.entries.empty()) return c.entries;
    const std::filesystem::path path = UserPaths::resolve(TABLE_PATH);
    const std::optional<std::string> text = Files::read(path, MAX_TABLE_BYTES);
    // A missing, oversized or unparsable table leaves the catalogue empty, and since emptiness is
    // the only sign of "not loaded", the next call tries the file again.
    if (!text) return c.entries;
    const std::optional<nlohmann::json> doc = Json::parse(*text, JsonLimits{MAX_TABLE_BYTES, 32}, TABLE_PATH);
    if (!doc) return c.entries;
    c.entries = read_table(*doc);
    index_entries(c);
    return c.entries;
}

void Achievements::set_catalogue(std::vector<nlohmann::json> entries) {
    Catalogue& c = catalogue();
    std::lock_guard<std::mutex> hold(c.lock);
    c.entries = read_table(nlohmann::json{{"achievements", std::move(entries)}});
    // Icons are remembered per id, so pictures belonging to the former entries go with them.
    c.icons.clear();
    index_entries(c);
}

nlohmann::json Achievements::by_id(int64_t id) {
    // `all` must run before the lock is taken here: it locks the same std::mutex, which is not
    // recursive, so calling it inside the guarded part would deadlock. It also makes sure the
    // index is filled.
    const std::vector<nlohmann::json>& list = all();
    Catalogue& c = catalogue();
    std::lock_guard<std::mutex> hold(c.lock);
    const auto it = c.index.find(id);
    // An unknown id gives an empty object rather than null, so `whole` on the result simply
    // returns its fallback.
    if (it == c.index.end() || it->second >= list.size()) return nlohmann::json::object();
    return list[it->second];
}

std::shared_ptr<Image> Achievements::icon(int64_t id) {
    // The upper bound keeps the id within int for the %d pattern and at nine digits, which makes
    // the longest path 35 characters, well inside the 64-byte buffer.
    if (id < 0 || id > 999999999) return nullptr;
    Catalogue& c = catalogue();
    {
        // Held only for the lookup, so a slow image load does not block other users of the
        // catalogue. Two threads may therefore load the same icon at once; the later store
        // replaces the earlier one. A remembered null also returns here and spares another look at
        // the disk.
        std::lock_guard<std::mutex> hold(c.lock);
        const auto it = c.icons.find(id);
        if (it != c.icons.end()) return it->second;
    }
    char rel[64];
    std::snprintf(rel, sizeof rel, ICON_PATTERN, static_cast<int>(id));
    std::shared_ptr<Image> picture;
    const std::filesystem::path path = UserPaths::resolve(rel);
    if (Files::exists(path)) {
        ImageLimits limits;
        limits.max_width = limits.max_height = ICON_MAX_SIDE;
        limits.max_pixels = int64_t{ICON_MAX_SIDE} * ICON_MAX_SIDE;
        Image img = ImageIO::load(path.string(), limits);
        if (!img.empty()) picture = std::make_shared<Image>(std::move(img));
    }
    std::lock_guard<std::mutex> hold(c.lock);
    // Only ids of the catalogue are remembered, so hostile ids cannot grow it.
    if (c.index.count(id)) c.icons[id] = picture;
    return picture;
}

int64_t Achievements::total_points() {
    int64_t sum = 0;
    for (const nlohmann::json& e : all()) sum += whole(e, "points", 0);
    return sum;
}

nlohmann::json Achievements::progress(const nlohmann::json& entry, const nlohmann::json& profile) {
    // An entry without a text rule gets the empty string, which matches no named branch and ends
    // at the goal test at the bottom.
    const nlohmann::json& rule_v = field(entry, "rule");
    const std::string rule = rule_v.is_string() ? rule_v.get<std::string>() : "";
    const int64_t goal = whole(entry, "goal", 0);
    const nlohmann::json& stats_v = field(profile, "ach_stats");
    const nlohmann::json stats = stats_v.is_object() ? stats_v : nlohmann::json::object();
    // Negative or missing statistics read as 0. The rating below does not pass through this and
    // may be negative.
    const auto stat = [&](const char* key) { return std::max<int64_t>(0, whole(stats, key, 0)); };
    if (rule == "wins") return {stat("wins"), goal};
    if (rule == "rating_wins") {
        const int64_t need = whole(entry, "wins", 50);
        // Two stages: until enough wins are reached the pair shows wins, then it switches to
        // rating. With the default of 50, a profile with 12 wins gets [12, 50]; at 50 wins it gets
        // its rating against the entry's goal.
        if (stat("wins") < need) return {stat("wins"), need};
        return {whole(profile, "rating", 0), goal};
    }
    if (rule == "damage") return {stat("damage"), goal};
    if (rule == "streak") return {stat("best_streak"), goal};
    if (rule == "maps") {
        const nlohmann::json& maps = field(stats, "maps");
        return {maps.is_array() ? static_cast<int64_t>(maps.size()) : 0, goal};
    }
    if (rule == "prestige") return {League::prestige(whole(profile, "xp", 0)), goal};
    if (goal > 0) {
        const nlohmann::json& best_v = field(profile, "ach_best");
        // Stored bests are keyed by the id as text, since JSON object keys are strings: entry 7
        // looks up "7". This covers each rule without a branch above, provided the entry has a
        // positive goal; with none the result is the empty list.
        const std::string key = std::to_string(whole(entry, "id", -1));
        const int64_t value = best_v.is_object() ? whole(best_v, key.c_str(), 0) : 0;
        return {value, goal};
    }
    return nlohmann::json::array();
}

nlohmann::json Achievements::hit_details(const Node* attacker, const Projectile* projectile) {
    return HitDetails::of(attacker, projectile);
}

nlohmann::json Achievements::shield_kinds(const Game& game, const Player& unit) {
    nlohmann::json kinds = nlohmann::json::object();
    // Shield health with an empty stack still counts as one, so the key's value is never 0. Three
    // stacked shields give 3 but remain one kind.
    if (!unit.shield_stack.empty() || unit.shield_hp > 0)
        kinds["protection"] = std::max<int64_t>(1, static_cast<int64_t>(unit.shield_stack.size()));
    // Deflectors and the energiser are known only to MatchCombat; with no service, or one of
    // another type, the cast yields null and both are skipped.
    if (auto* mc = dynamic_cast<MatchCombat*>(game.ports().services.get())) {
        for (const auto& d : mc->combat().deflectors.active_deflectors) {
            if (!d || d->expired || d->owner_index != unit.player_index() || d->spared_by_sanctuary()) continue;
            // One key per deflector behaviour, whatever its count.
            const DeflectionEntity& entity = *d;
            // The type name differs between compilers, so these keys serve for counting within one
            // run and not for saving or comparing between builds.
            kinds[std::string("deflector:") + typeid(entity).name()] = 1;
        }
        if (mc->combat().seat_tables.energiser_count(unit.player_index()) > 0) kinds["energiser"] = 1;
    }
    if (SceneTree* tree = game.tree()) {
        for (Node* n : tree->nodes_in_group("static_fields")) {
            const auto* field = dynamic_cast<const StaticField*>(n);
            // Only a field that follows its owner and has not been released protects the unit.
            // Several such fields set the same key and count once.
            if (field && field->follow_owner && !field->_released && field->owner_player.player() == &unit)
                kinds["static"] = 1;
        }
    }
    return kinds;
}

int Achievements::shield_total(const Game& game, const Player& unit) {
    int total = 0;
    const nlohmann::json kinds = shield_kinds(game, unit);
    // Adds the values, where `Log::protection_kinds` counts the keys. Three stacked shields, two
    // deflectors of one type and an energiser make 3 kinds but a total of 3 + 1 + 1 = 5.
    for (auto it = kinds.begin(); it != kinds.end(); ++it) total += it->is_number() ? it->get<int>() : 0;
    // Flight raises the total only; it is no key in `shield_kinds`, so the number of kinds does
    // not change.
    if (unit.flight_active) ++total;
    return total;
}

}  // namespace qel

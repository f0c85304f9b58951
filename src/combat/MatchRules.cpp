/*
 * Keeps the named contributors to the state hash and reports which rule entries are unset. Both
 * add functions pass one gate that refuses null functions and bad names, so the readers call each
 * stored function without checking it again. The readers walk the lists in the order they were
 * filled, so matches whose hashes are compared need the same registration order.
 */
#include "combat/MatchRules.h"

#include "core/BehaviorRegistry.h"
#include "platform/log/Log.h"

namespace qel {

namespace {
constexpr const char* TAG = "RULES ";
}  // namespace

// Both lists are searched, so a name taken on the combat side is refused on the match side too;
// hash_contributors merges them without marking the side.
bool MatchRules::_name_free(std::string_view name) const {
    for (const CombatPart& p : _combat_hash)
        if (p.name == name) return false;
    for (const MatchPart& p : _match_hash)
        if (p.name == name) return false;
    return true;
}

bool MatchRules::_may_add(std::string_view name, bool has_entries) const {
    if (has_entries && BehaviorRegistry::valid_name(name) && _name_free(name)) return true;
    Log::warn(TAG, "refused the state hash contributor \"", name, "\"");
    return false;
}

bool MatchRules::add_combat_hash(std::string_view name, CombatEntries entries) {
    if (!_may_add(name, entries != nullptr)) return false;
    // The name is copied, so the caller's text need not outlive the call.
    _combat_hash.push_back({std::string(name), entries});
    return true;
}

bool MatchRules::add_match_hash(std::string_view name, MatchEntries entries) {
    if (!_may_add(name, entries != nullptr)) return false;
    _match_hash.push_back({std::string(name), entries});
    return true;
}

// The parts are joined without separators: [1, 2] and [3] become [1, 2, 3].
std::vector<int64_t> MatchRules::combat_hash_entries(const Combat& game) const {
    std::vector<int64_t> out;
    for (const CombatPart& p : _combat_hash) {
        const std::vector<int64_t> own = p.entries(game);
        out.insert(out.end(), own.begin(), own.end());
    }
    return out;
}

// Lists stay apart here and empty ones are dropped: [1], [] and [2, 3] give two lists, so an index
// in the result does not identify a contributor.
std::vector<std::vector<int64_t>> MatchRules::match_hash_entries(const Game& game) const {
    std::vector<std::vector<int64_t>> out;
    for (const MatchPart& p : _match_hash)
        if (std::vector<int64_t> own = p.entries(game); !own.empty()) out.push_back(std::move(own));
    return out;
}

// Names are listed even for contributors that hold no state at the moment.
std::vector<std::string> MatchRules::hash_contributors() const {
    std::vector<std::string> out;
    for (const CombatPart& p : _combat_hash) out.push_back(p.name);
    for (const MatchPart& p : _match_hash) out.push_back(p.name);
    return out;
}

// This list is kept by hand. An entry added to the class needs its own note line at the matching
// place, or it is never reported as unset.
std::vector<std::string> MatchRules::unset() const {
    std::vector<std::string> out;
    auto note = [&out](bool set, const char* name) {
        if (!set) out.emplace_back(name);
    };
    note(tower_fountain_start, "tower_fountain_start");
    note(ring_builder_start, "ring_builder_start");
    note(portal_open, "portal_open");
    note(glyph_ring_start, "glyph_ring_start");
    note(glyph_place, "glyph_place");
    note(vine_release, "vine_release");
    note(launcher_start_age, "launcher_start_age");
    note(comet_silhouette, "comet_silhouette");
    note(minion_lateral_push, "minion_lateral_push");
    note(smoke_cloud, "smoke_cloud");
    note(nightfall, "nightfall");
    note(clouds, "clouds");
    note(night, "night");
    note(harpy_boost, "harpy_boost");
    note(blast_extras, "blast_extras");
    note(fire_immune, "fire_immune");
    note(form_apply, "form_apply");
    note(form_due, "form_due");
    note(form_map_rain, "form_map_rain");
    note(form_split, "form_split");
    note(form_on_summoned, "form_on_summoned");
    note(form_look, "form_look");
    note(practice_make, "practice_make");
    note(practice_arena_size, "practice_arena_size");
    note(draft_make, "draft_make");
    return out;
}

}  // namespace qel

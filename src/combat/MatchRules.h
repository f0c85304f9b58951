#pragma once
// The rules a match takes from libraries that sit above the combat side and
// the match controller (the spell behaviours, the lasting fields, the flame
// form, practice, the draft): one value the composition root builds and
// hands to every match it makes. Nothing here is process-wide, so two
// matches in one process may play by different rules, and a match never
// plays by tables some other code happened to install.
//
// An unset entry means the match plays without that rule, as a match whose
// library is absent. What feeds the full state hash is registered by name,
// so a rule set built without a contributor is told apart by its names (the
// determinism probe prints them) and never only by a different hash.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/Point2.h"
#include "core/Spell.h"
#include "core/Vec2.h"
#include "world/SmokeRules.h"

namespace qel {

class Combat;
class Creature;
class Game;
class MatchCombat;
class Node;
class PracticeRules;
class Projectile;
class UnitRef;
struct RingPlan;

class MatchRules {
public:
    // --- the spell behaviours' entities the combat side starts ------------------------------
    // The tower's fountain; none leaves the hit as a plain refill.
    void (*tower_fountain_start)(Combat& game, const UnitRef& tower) = nullptr;
    // The ring builder, joining `parent`; false (no ring) when none is made.
    bool (*ring_builder_start)(Combat& game, Node& parent, const RingPlan& plan) = nullptr;
    void (*portal_open)(Combat& game, const UnitRef& caster, Point2 target) = nullptr;
    void (*glyph_ring_start)(Combat& game, const UnitRef& caster) = nullptr;
    void (*glyph_place)(Combat& game, const UnitRef& caster, Point2 at) = nullptr;
    // Lets go the vine holding a unit (the match's wash).
    void (*vine_release)(Combat& game, const UnitRef& unit) = nullptr;
    // The arrow carrier's first age, set on a launcher before its first step.
    void (*launcher_start_age)(Projectile& launcher, int age) = nullptr;
    // The strike marker predicts a comet's path with the comet's own shape.
    std::vector<Vec2i> (*comet_silhouette)(const Spell& volley) = nullptr;
    // The sideways push a minion may take from a flame shield; no minion
    // behaviour offers one yet, so the standard set leaves it unset.
    bool (*minion_lateral_push)(Creature& minion, double push) = nullptr;

    // --- the lasting fields the combat side places and the visibility rules read ------------
    void (*smoke_cloud)(Combat& combat, Point2 at, int owner_seat, double radius, int turns) = nullptr;
    // A night source of the seat; viewer_side names the side this machine shows.
    void (*nightfall)(Combat& combat, int owner_seat, std::function<int()> viewer_side) = nullptr;
    std::vector<SmokeCloud> (*clouds)(Combat& combat) = nullptr;
    bool (*night)(Combat& combat) = nullptr;

    // --- the flame form inside a blast --------------------------------------------------------
    // The record the owner's Harpy widens (a copy), or null for the record itself.
    SpellPtr (*harpy_boost)(Combat& game, const Spell& spell, const UnitRef& owner) = nullptr;
    // Globs a flame-form blast throws, before any damage.
    void (*blast_extras)(Combat& game, const Spell& spell, Point2 at, const UnitRef& owner, Projectile& shot) = nullptr;
    // True when the fire spell spares the unit (a flame-form unit may be healed first).
    bool (*fire_immune)(Combat& game, const UnitRef& unit, const Spell& spell, int damage) = nullptr;

    // --- the flame form in the match ----------------------------------------------------------
    // The first turn start: the seats due the form take it.
    void (*form_apply)(Game& game) = nullptr;
    bool (*form_due)(const Game& game, int seat) = nullptr;
    // A map-wide rain takes the sky volley; true when it did.
    bool (*form_map_rain)(Game& game, MatchCombat& combat, int seat, const Spell& spell) = nullptr;
    // The wendrel's share of a hit once its dragon took its own.
    int (*form_split)(Game& game, int seat, int amount) = nullptr;
    void (*form_on_summoned)(Game& game, Creature& c, const Spell& spell, int seat) = nullptr;
    std::optional<nlohmann::json> (*form_look)() = nullptr;

    // --- practice and the draft ---------------------------------------------------------------
    // Makes the rules for a match whose settings ask for them (null: none).
    PracticeRules* (*practice_make)(Game& g) = nullptr;
    // The arena size the settings ask of the classic map code ((0, 0): none).
    std::pair<int, int> (*practice_arena_size)(const nlohmann::json& settings) = nullptr;
    // Makes the draft node (named "Draft"): the match, the draft mode, the seat
    // count and whether this machine deals. The node must also be a MatchDraft.
    std::unique_ptr<Node> (*draft_make)(Game& game, const std::string& mode, int seats, bool host) = nullptr;

    // --- contributors to the full state hash ---------------------------------------------------
    // Canonical entries; empty while the contributor holds no state, so a
    // match where it never acts keeps the hash it had without it.
    using CombatEntries = std::vector<int64_t> (*)(const Combat& game);
    using MatchEntries = std::vector<int64_t> (*)(const Game& game);
    // Registers a contributor under a name (letters, digits, "_"); false
    // (logged) for an empty entry function or a name that is invalid or taken.
    bool add_combat_hash(std::string_view name, CombatEntries entries);
    bool add_match_hash(std::string_view name, MatchEntries entries);
    // The combat side's contributors together, in registration order (they
    // join the lasting entities' list).
    std::vector<int64_t> combat_hash_entries(const Combat& game) const;
    // One list per match contributor that holds state, in registration order.
    std::vector<std::vector<int64_t>> match_hash_entries(const Game& game) const;
    // Every contributor's name: the combat side's, then the match's.
    std::vector<std::string> hash_contributors() const;

    // The names of the entries above that are unset, in declaration order.
    std::vector<std::string> unset() const;

private:
    struct CombatPart {
        std::string name;
        CombatEntries entries;
    };
    struct MatchPart {
        std::string name;
        MatchEntries entries;
    };
    bool _name_free(std::string_view name) const;
    bool _may_add(std::string_view name, bool has_entries) const;

    std::vector<CombatPart> _combat_hash;
    std::vector<MatchPart> _match_hash;
};

}  // namespace qel

#pragma once
// The flame form of a staff seat that fields the Harpy: taken at the first
// turn start and kept for the match. Static rules only; the form's state is
// the wendrel's `flame_form`, the marks "flame_linked" and "lord_rain", and
// the crown, trail, links and world that `apply` and `on_summoned` make.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class Creature;
class Game;
class MatchCombat;
class Player;
class Projectile;

class FlameForm {
public:
    static constexpr int FLAME_DRAGON_ID = 23;
    static constexpr int FLAME_DRAGON_HEALTH = 250;
    static constexpr int FLAME_BREATH_ID = 127;
    static constexpr int RAIN_OF_FIRE_ID = 20;
    static constexpr int MAGMA_BOMB_ID = 15;
    static constexpr int MAGMA_GLOBS = 8;
    static constexpr int NAPALM_TYPE = 16;
    static constexpr double QUIET_DB = -20.0;
    static constexpr const char* NAPALM_GLOB = "Spells/Book of Flame/Spells/napalm_drop";
    static constexpr const char* LINKED_TAG = "flame_linked";
    static constexpr const char* LINK_NODE_TAG = "soul_link_node";
    static constexpr const char* RAIN_TAG = "lord_rain";

    // The outfit the wendrel wears in the form.
    static const nlohmann::json& LOOK();

    static bool due(const Game& game, int seat);
    static void apply(Game& game);
    static bool is_fire(const Spell* spell);
    static bool immune(const UnitRef& unit, const Spell* spell);
    static void napalm_heal(const UnitRef& unit, const Spell* spell, int damage);
    static void on_summoned(Game& game, Creature& creature, const Spell& spell, int seat);
    static Creature* linked_dragon(const Combat& game, int seat);
    static int split_with_dragon(Combat& game, int seat, int amount);
    static bool is_lord(const Combat& game, int seat);
    static bool map_rain(Game& game, MatchCombat& combat, int seat, const Spell& spell);
    // The volleys' x positions across a map `width` wide.
    static std::vector<int> rain_columns(int width, const Spell& spell);
    static void magma_napalm(Combat& game, const Spell& spell, Point2 at, const UnitRef& caster);
    static void rain_napalm(Combat& game, const Projectile& exploding, Point2 at);
    static void quiet(Projectile& projectile);
    static bool turn_one_summon(const Spell* spell, const UnitRef& unit);
    static void _play_theme(Game& game);

    // One glob of the record: placed, set up, given its velocity, quietened,
    // connected and listed like a cast's shot. Null when none could be made.
    static Projectile* make_glob(Combat& game, const SpellPtr& record, Point2 at, Point2 direction,
                                 const UnitRef& owner, Point2 velocity);
    // A packaged record by path; null (one logged line) when missing.
    static SpellPtr record(const std::string& path);
    // The combat side of a match (null without one).
    static MatchCombat* combat_of(const Game& game);
    // Canonical entries of the form's state for the full state hash; empty
    // while no seat is in the form.
    static std::vector<int64_t> state_entries(const Game& game);
};

}  // namespace qel

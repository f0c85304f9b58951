/*
 * Plays two scripted matches of two seats, casting a spell chosen by the turn number, and hashes
 * them into one value. run_match gives the script a callback that picks, prepares and fires the
 * cast and returns whether it did so; after the run it adds the full state hash, the turn number,
 * the creature count and the lasting state. The static content, catalog and silhouette caches are
 * reset before and after the pair, not between the two matches.
 */
#include "GameLastingProbe.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "ScriptedProbeMatch.h"
#include "combat/Silhouette.h"
#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"

namespace qel {

namespace {

// Indexed by turn number modulo 8, so the length and that modulus have to change together. The
// null entry makes turns 7, 15 and so on pass without a cast.
const char* const CASTS[] = {
    "Spells/Book of Storm/Spells/storm_shield",    "Spells/Book of Undardark/Spells/aura_of_decay",
    "Spells/Book of Seas/Spells/downpour",         "Spells/Book of Undardark/Spells/dark_pact",
    "Spells/Book of Storm/Spells/storm",           "Spells/Book of Undardark/Spells/plague_bomb",
    "Spells/Book of Storm/Spells/chain_lightning", nullptr,
};

void run_match(DetHasher& h, const std::string& map, int64_t seed, int ticks) {
    ScriptedProbeMatch m(nlohmann::json{{"players", 2},
                                        {"sim_seed", seed},
                                        {"turn_time", 0},
                                        {"map", map},
                                        {"arma_from", 0},
                                        {"spell_rounds", false}},
                         seed);
    m.run(h, ticks, [](Game& g, MatchCombat& services) {
        // Between ticks, as a peer's command would: the turn's cast.
        const char* path = CASTS[g.turns().number() % 8];
        SpellPtr spell = path ? SpellLoader::fetch(path) : nullptr;
        if (spell && spell->is_rain_spell && spell->rain_projectile) {
            // Drops that end on their first landing: the resting drop's
            // own behaviour is not part of this probe.
            auto drop = std::make_shared<Spell>(*spell->rain_projectile);
            // Both records are copied. A copy of the rain alone would still point to the same
            // drop, and changing that would alter the fetched record for later casts as well.
            drop->bounce_enabled = false;
            drop->behavior_script = SpellBehaviorRef{};
            auto rain = std::make_shared<Spell>(*spell);
            rain->rain_projectile = drop;
            spell = rain;
        }
        const int seat = g.current_player_index();
        const Player* me = g.player(seat);
        // Works for exactly two seats: 0 gives 1 and 1 gives 0.
        const Player* other = g.player(1 - seat);
        if (!spell || !me || !other) return false;
        // The spawn call below is not given a spell, so the pick has to be made before it.
        g.set_picked_spell(spell);
        const double sx = other->position.x > me->position.x ? 1.0 : -1.0;
        // Up and towards the other player at 45 degrees, about (0.71, -0.71) when that player is
        // to the right. Equal x counts as left.
        const Vec2 dir = DetMath::norm(DetMath::make(sx, -1.0));
        services._spawn_projectile(g, me->position, dir, 640.0, seat);
        // A chain shot's blast at the other wendrel: hops between units.
        if (spell->chain_lightning)
            services.combat().chain_lightning._on_chain_lightning_exploded(Point2::of(other->position), spell);
        return true;
    });
    Game* g = m.game;
    h.add_int(g->full_state_hash())
        .add_int(g->turns().number())
        .add_int(static_cast<int64_t>(g->state().creatures.size()));
    // Added entry by entry after the state hash, so the lasting effects count in their own right.
    for (int64_t v : m.services->lasting_state(*g)) h.add_int(v);
}

}  // namespace

uint64_t probe_game_lasting(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    Silhouette::clear_caches();
    DetHasher h;
    h.begin_list();
    // Both matches feed the same hasher, so swapping them changes the result even though each has
    // its own seed.
    run_match(h, "Rod'Or Areririd", 6101, 2400);
    run_match(h, "Redur'o Dudizera", 6102, 2400);
    h.end_list();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    Loadout::reset_catalog();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel

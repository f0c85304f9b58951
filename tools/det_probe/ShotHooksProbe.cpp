/*
 * Plays two seeded two-seat matches and folds them into one hash that tells whether two builds
 * simulate alike. The entry function installs the content source, the catalogues and the spell and
 * form registries, which are shared by the whole process, and then runs the matches one after the
 * other into the same hasher. During a match a callback picks the spell and fires it at the other
 * seat. The shared state is emptied again at the end.
 */
#include "ShotHooksProbe.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "ScriptedProbeMatch.h"
#include "combat/Silhouette.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "units/Player.h"

namespace qel {

namespace {

// Turn numbers 0 and 1 pick the first path, 2 and 3 the second; from turn 4 on nothing is cast.
const char* const CASTS[] = {"Spells/Book of Stone/Spells/fissure", "Spells/Book of Cogs/Spells/clockwork_bomb"};

void run_match(DetHasher& h, int64_t seed, int ticks) {
    ScriptedProbeMatch m(nlohmann::json{{"players", 2}, {"sim_seed", seed}, {"turn_time", 0}, {"spell_rounds", false}},
                         seed);
    m.run(h, ticks, [](Game& g, MatchCombat& services) {
        const int seat = g.current_player_index();
        const Player* me = g.player(seat);
        const Player* other = g.player(1 - seat);
        // Each seat casts on its first two turns, then lets the casts work.
        const SpellPtr spell =
            g.turns().number() < 4 ? SpellLoader::fetch(CASTS[(g.turns().number() / 2) % 2]) : nullptr;
        if (!spell || !me || !other) return false;
        g.set_picked_spell(spell);
        // The shot leaves at 45 degrees, up and towards the other seat; equal x positions count as
        // left.
        const double sx = other->position.x > me->position.x ? 1.0 : -1.0;
        services._spawn_projectile(g, me->position, DetMath::norm(DetMath::make(sx, -1.0)), 400.0, seat);
        return true;
    });
    // The final state, turn number and count of live shots close each match's part of the hash.
    h.add_int(m.game->full_state_hash()).add_int(m.game->turns().number());
    h.add_int(static_cast<int64_t>(m.services->combat().shots().size()));
}

}  // namespace

uint64_t probe_shot_hooks(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    Silhouette::clear_caches();
    SpellBehaviours::register_all();
    FormsInstall::install();
    DetHasher h;
    h.begin_list();
    run_match(h, 7301, 3000);
    run_match(h, 7302, 3000);
    h.end_list();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    Loadout::reset_catalog();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel

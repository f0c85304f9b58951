#pragma once
// Matches for the computer player's tests: the match rig of the controller's
// tests with the combat side, content from the source tree and bots seated
// on a counted clock, so every run thinks alike.

#include <memory>

#include "../match/MatchRig.h"
#include "app/NullLookPorts.h"
#include "bot/BotClock.h"
#include "bot/BotSeating.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "spells/SpellBehaviours.h"

namespace qel::test {

// The shipped records with the behaviours they name, as the client plays them.
inline void use_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    SpellBehaviours::register_all();
}

inline std::function<void(Game&)> with_bots(std::shared_ptr<MatchCombat>* out = nullptr, int64_t step_usec = 1000) {
    return [out, step_usec](Game& g) {
        auto c = std::make_shared<MatchCombat>(g, NullLookPorts::heal_orbs());
        g.services = c;
        if (out) *out = c;
        BotSeating::install(g, BotClocks::counted(step_usec));
    };
}

}  // namespace qel::test

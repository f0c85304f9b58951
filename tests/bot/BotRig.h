#pragma once
// Matches for the computer player's tests: the root's headless bot match
// (`test::assembled`, its combat side and bots on a counted clock, so every
// run thinks alike) with content from the source tree.

#include <memory>

#include "../match/MatchRig.h"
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

}  // namespace qel::test

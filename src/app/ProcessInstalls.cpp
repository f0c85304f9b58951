#include "app/ProcessInstalls.h"

#include "core/BehaviorRegistry.h"
#include "core/SpellLoader.h"
#include "match/MatchDraft.h"
#include "match/PracticeRules.h"
#include "practice/PracticeInstall.h"
#include "progression/Draft.h"
#include "progression/WardrobeLinks.h"
#include "spells/SpellBehaviours.h"

namespace qel {

ProcessInstalls::ProcessInstalls(std::shared_ptr<const ContentDir> content) {
    if (content) SpellLoader::set_content(std::move(content));
    // The shots' own behaviours, by the names the records give.
    SpellBehaviours::register_all();
    // Lessons and the sandbox, made by the match when its settings ask.
    PracticeInstall::install();
    // Outfit unlocks: the saved wendrel's reader, the lobby and the game host.
    WardrobeLinks::install();
    // The in-match spell draft, made by the match when its settings ask.
    Draft::install();
}

ProcessInstalls::~ProcessInstalls() {
    MatchDraftHooks::make = nullptr;
    MatchDraftHooks::show_screen = nullptr;
    PracticeHooks::make = nullptr;
    PracticeHooks::arena_size = nullptr;
    BehaviorRegistry::clear();
    SpellLoader::clear_cache();
}

}  // namespace qel

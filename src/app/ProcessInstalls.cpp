#include "app/ProcessInstalls.h"

#include "core/BehaviorRegistry.h"
#include "core/SpellLoader.h"
#include "forms/FormsInstall.h"
#include "match/MatchDraft.h"
#include "practice/PracticeInstall.h"
#include "progression/WardrobeLinks.h"
#include "spells/SpellBehaviours.h"

namespace qel {

ProcessInstalls::ProcessInstalls(std::shared_ptr<const ContentDir> content) {
    if (content) SpellLoader::set_content(std::move(content));
    // The shots' own behaviours, by the names the records give.
    SpellBehaviours::register_all();
    // The flame shield's and wall's deflections.
    FormsInstall::install();
    // The practice target's minion behaviour.
    PracticeInstall::install();
    // Outfit unlocks: the saved wendrel's reader, the lobby and the game host.
    WardrobeLinks::install();
}

ProcessInstalls::~ProcessInstalls() {
    BehaviorRegistry::clear();
    SpellLoader::clear_cache();
}

}  // namespace qel

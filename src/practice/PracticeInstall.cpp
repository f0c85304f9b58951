/*
 * Plugs the practice modes into the match rules as function pointers; the factory among them picks
 * a tutorial, a sandbox or nothing from a match's settings.
 */
#include "practice/PracticeInstall.h"

#include <memory>

#include "combat/MatchRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "practice/PracticeTarget.h"
#include "practice/Sandbox.h"
#include "practice/Tutorial.h"

namespace qel {

namespace {

PracticeRules* make_rules(Game& g) {
    const nlohmann::json& s = g.setup().settings;
    // Online matches get no practice rules, whatever their settings say.
    if (g.online()) return nullptr;
    // Tested before the sandbox, so it wins when both are set; the key's presence is enough, even
    // with lesson 0.
    if (GameSettings::has(s, "tutorial")) {
        auto t = std::make_unique<Tutorial>();
        t->setup(g, static_cast<int>(GameSettings::int_of(s, "tutorial", 0)));
        // The lesson plays every tick; nothing holds it at rest.
        g.hold().set_freeze_enabled(false);
        return g.add(std::move(t));
    }
    if (GameSettings::flag_of(s, "sandbox", false)) {
        auto sb = std::make_unique<Sandbox>();
        sb->setup(g);
        return g.add(std::move(sb));
    }
    return nullptr;
}

}  // namespace

void PracticeInstall::add_rules(MatchRules& rules) {
    rules.practice_make = &make_rules;
    rules.practice_arena_size = &Tutorial::arena_size_of;
}

void PracticeInstall::install() { PracticeTarget::register_behavior(); }

}  // namespace qel

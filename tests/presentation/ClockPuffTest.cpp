// A walking clock tower's puff: the rule places it, the presentation plays
// the clockwork sheet there once, 8 frames of 16 px at 12 a second, in the
// match's effects layer; a match without presentation makes nothing.

#include <gtest/gtest.h>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "platform/io/UserPaths.h"
#include "presentation/EffectAnimation.h"
#include "presentation/GameFx.h"
#include "presentation/MatchFx.h"

namespace qel {
namespace {

using test::MatchRig;

// Spawns a tower puff through the rule's own call, finds the resulting animation in the match's
// effects container and steps it by hand until it is gone. The puff appears only once the game's
// events are drained, so spawn, drain and search must come in that order. The same call is then
// made in a match without presentation, which only has to get through it.
nlohmann::json duel() { return {{"players", 2}, {"seed", 7}, {"turn_time", 0}, {"spell_rounds", false}}; }

// Leaves out animations already being freed, because a finished one can still hang in the layer;
// without that test the played-once check could find it again.
std::vector<EffectAnimation*> puffs(Node* layer) {
    std::vector<EffectAnimation*> out;
    if (!layer) return out;
    for (const auto& c : layer->children())
        if (auto* a = dynamic_cast<EffectAnimation*>(c.get());
            a && !a->is_being_freed() && a->look().sheet == GameFx::CLOCK_PUFF_SHEET)
            out.push_back(a);
    return out;
}

TEST(ClockPuff, TheTowersPuffPlaysOnceWhereTheRulePutsIt) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    Loadout::reset_catalog();
    MatchNeeds standing_clock;
    standing_clock.sound_clock_ms = [] { return int64_t{0}; };
    MatchRig rig(duel(), nullptr, nullptr, test::assembled(nullptr, MatchKind::WINDOW, standing_clock));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    Node* layer = MatchFx::of(g)->projectile_container();
    g.spawn_tower_smoke(DetMath::make(120.5, 80.25));
    EXPECT_TRUE(puffs(layer).empty()) << "made once the tick is over";
    g.drain_events();
    auto made = puffs(layer);
    ASSERT_EQ(made.size(), 1u);
    const EffectAnimation::Look& look = made[0]->look();
    EXPECT_EQ(look.frames, 8);
    EXPECT_EQ(look.frame_size, (Vector2{16, 16}));
    EXPECT_DOUBLE_EQ(look.fps, 12.0);
    EXPECT_EQ(made[0]->position(), (Vector2{120.5f, 80.25f}));
    // This is 0.625 s, half a frame into frame 7, the last one. One more twelfth makes 8.5 frames,
    // past the end, so neither check sits on a frame boundary.
    made[0]->advance(7.5 / 12.0);
    EXPECT_EQ(made[0]->frame(), 7);
    made[0]->advance(1.0 / 12.0);
    EXPECT_TRUE(puffs(layer).empty()) << "played once";

    MatchRig headless(duel());
    ASSERT_TRUE(headless.start());
    headless.game->spawn_tower_smoke(DetMath::make(120.5, 80.25));
    SUCCEED() << "no presentation, nothing to make";
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel

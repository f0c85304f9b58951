// A clash draft between two peers over a loopback game connection: the host
// deals, the joiner sees hidden cards and sends its picks, and both matches
// start with the same drafted books.

#include <gtest/gtest.h>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "net/LockstepRig.h"
#include "progression/Draft.h"
#include "rules/StandardRules.h"

namespace qel::test {
namespace {

using json = nlohmann::json;

TEST(DraftNet, TwoPeersDraftAClashAndStartWithTheSameBooks) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    // Without these two spells the draft has no catalogue to deal from, so the test is skipped and
    // not failed.
    if (!Loadout::by_id(0) || !Loadout::by_id(135)) GTEST_SKIP() << "no spell catalogue in this run";
    LockstepRig net(2);
    net.rules = StandardRules::build();
    ASSERT_TRUE(net.rosters_whole());
    net.make_matches(json{{"players", 2}, {"sim_seed", 31}, {"draft", "clash"}, {"turn_time", 0.0}});
    bool joiner_saw_backs = false;
    int joiner_picks = 0;
    // Looked up afresh at each use, and null while a peer has no draft, so callers test it first.
    auto draft_of = [&](size_t i) { return dynamic_cast<Draft*>(net.game(i).draft().node()); };
    for (int f = 0; f < 2000; ++f) {
        net.frame();
        for (size_t i = 0; i < 2; ++i) {
            Draft* d = draft_of(i);
            if (!d || d->done || d->chooser < 0) continue;
            const int me = net.game(i).local_seat();
            const auto& offer = d->offers[static_cast<size_t>(d->chooser)];
            // While the host chooses, the joiner is sent -1 for both cards: it learns how many
            // there are but not which.
            if (i == 1 && d->chooser != me && offer == std::vector<int>{-1, -1}) joiner_saw_backs = true;
            // A peer picks on its own turn, and only once real ids have arrived in place of the
            // backs.
            if (d->chooser == me && !offer.empty() && offer[0] >= 0) {
                d->choose(me, 1);
                if (i == 1) ++joiner_picks;
            }
        }
        // Both drafts must be done and the joiner's session running; the cap of 2000 frames ends a
        // draft that hangs.
        if (draft_of(0) && draft_of(0)->done && draft_of(1) && draft_of(1)->done &&
            net.game(1).lockstep_session().started())
            break;
    }
    ASSERT_NE(draft_of(0), nullptr);
    ASSERT_NE(draft_of(1), nullptr);
    EXPECT_TRUE(draft_of(0)->done);
    EXPECT_TRUE(draft_of(1)->done);
    EXPECT_FALSE(draft_of(1)->host);
    EXPECT_TRUE(joiner_saw_backs);
    EXPECT_GE(joiner_picks, 7);
    // The two sides simulate the match separately, so differing books would make them drift apart.
    EXPECT_EQ(net.game(0).books().loadout_ids(), net.game(1).books().loadout_ids());
    for (const auto& ids : net.game(0).books().loadout_ids()) EXPECT_GE(ids.size(), 16u);
    // Plays on for 120 frames, so that a mismatch has time to show up as a desync.
    net.frame(120);
    EXPECT_TRUE(net.game(0).lockstep_session().started());
    EXPECT_TRUE(net.game(1).lockstep_session().started());
    EXPECT_GT(net.game(1).sim_frame(), 0);
    EXPECT_FALSE(net.game(1).play_log().desynced());
}

}  // namespace
}  // namespace qel::test

// The pieces a cast leaves, drawn and animated from the container the rules
// keep outside the tree: a whole scripted match hashes the same tick by tick
// with the view building every frame and without it, and the view mirrors
// exactly the live pieces: clouds, the night, a marker and a portal.

#include <gtest/gtest.h>

#include <algorithm>

#include "HudTestFolder.h"
#include "combat/Combat.h"
#include "fields/NightfallField.h"
#include "fields/SmokeCloud.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "presentation/LastingPiecesView.h"
#include "spells/arcane/ArcanePortal.h"
#include "spells/nature/ElfVolley.h"

namespace qel {
namespace {

using test::MatchRig;

class LastingPiecesTest : public test::HudFolder {};

struct PiecesRun {
    std::vector<int64_t> hashes;
    std::vector<std::string> trace;
    size_t most_mirrored = 0;
    bool night_drawn = false;
    bool cloud_drawn = false;
    bool cloud_dropped = false;
};

PiecesRun scripted(bool drawn) {
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 2.0}}, test::script_arena(),
                 [&](Game& g) {
                     g.trace_to_memory = true;
                     g.trace_exact = true;
                     combat = std::make_shared<MatchCombat>(g);
                     g.services = combat;
                 });
    test::MatchScript script;
    rig.game->local_sample = [&](Game& g) { return script.next(g, rig.wall); };
    EXPECT_TRUE(rig.start());
    LastingPiecesView* view = nullptr;
    if (drawn) {
        LastingPiecesView::load_pictures();
        view = rig.tree.root()->add(std::make_unique<LastingPiecesView>(combat->combat()));
    }
    PiecesRun run;
    fields::SmokeCloud* cloud = nullptr;
    ObjectRef<Node> cloud_ref;
    for (int i = 0; i < 1500; ++i) {
        if (i == 60) {
            // Over the first wendrel, so the smoke view hides it from the other side.
            const Player* p = rig.game->player(0);
            cloud = fields::SmokeCloud::make(combat->combat(), Point2::of(p->position), 0, 96.0, 2);
            cloud_ref = cloud;
            NightfallField::make(combat->combat(), 1);
            // A marker and a portal: pieces of the spell books drawn the same way.
            const Player* q = rig.game->player(1);
            ElfTargetMarker::place_at(combat->combat(), Point2{q->position.x, q->position.y - 80.0});
            ArcanePortal::cast(combat->combat(), UnitRef(rig.game->player(1)), Point2{q->position.x - 200.0, 100.0});
        }
        rig.tick();
        run.hashes.push_back(rig.game->full_state_hash());
        if (!view) continue;
        (void)CanvasFrameBuilder::build(rig.tree, {1280, 720});
        const std::vector<const CanvasItem*> shown = view->mirrored();
        run.most_mirrored = std::max(run.most_mirrored, shown.size());
        const bool cloud_live = cloud_ref.get() && !cloud->field_gone();
        const bool cloud_shown = cloud_ref.get() && std::find(shown.begin(), shown.end(), cloud) != shown.end();
        if (cloud_live && cloud_shown) run.cloud_drawn = true;
        if (run.cloud_drawn && !cloud_live && !cloud_shown) run.cloud_dropped = true;
        for (const CanvasItem* item : shown)
            if (item->name() == "NightView" && !item->commands().empty()) run.night_drawn = true;
    }
    if (view) (void)rig.tree.root()->remove_child(view);
    run.trace = rig.game->trace_lines;
    return run;
}

TEST_F(LastingPiecesTest, TheMatchHashesTheSameWithThePiecesDrawnAndWithout) {
    const PiecesRun plain = scripted(false);
    const PiecesRun shown = scripted(true);
    ASSERT_EQ(plain.hashes.size(), 1500u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(plain.trace, shown.trace);
    EXPECT_TRUE(shown.cloud_drawn) << "the live cloud is mirrored";
    EXPECT_TRUE(shown.night_drawn) << "the night's sheet is mirrored";
    EXPECT_TRUE(shown.cloud_dropped) << "an ended cloud leaves the mirrors";
    // The cloud, the night and its sheet, the marker and the portal at once.
    EXPECT_GE(shown.most_mirrored, 5u);
}

}  // namespace
}  // namespace qel

// The pieces a cast leaves, drawn and animated from the container the rules
// keep outside the tree: a whole scripted match hashes the same tick by tick
// with the view building every frame and without it, and the view mirrors
// exactly the live pieces: clouds, the night, a marker and a portal.

#include <gtest/gtest.h>

#include <algorithm>

#include "DrawnMatchRun.h"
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
    PiecesRun run;
    fields::SmokeCloud* cloud = nullptr;
    ObjectRef<Node> cloud_ref;
    test::DrawnMatch plan;
    plan.settings = nlohmann::json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 2.0}};
    plan.before_tick = [&](Game& g, Combat& combat, int tick) {
        if (tick != 60) return;
        // Over the first wendrel, so the smoke view hides it from the other side.
        const Player* p = g.player(0);
        cloud = fields::SmokeCloud::make(combat, Point2::of(p->position), 0, 96.0, 2);
        cloud_ref = cloud;
        NightfallField::make(combat, 1);
        // A marker and a portal: pieces of the spell books drawn the same way.
        const Player* q = g.player(1);
        ElfTargetMarker::place_at(combat, Point2{q->position.x, q->position.y - 80.0});
        ArcanePortal::cast(combat, UnitRef(g.player(1)), Point2{q->position.x - 200.0, 100.0});
    };
    plan.drawn_frame = [&](const LastingPiecesView& view, const MatchLooks&, int) {
        const std::vector<const CanvasItem*> shown = view.mirrored();
        run.most_mirrored = std::max(run.most_mirrored, shown.size());
        const bool cloud_live = cloud_ref.get() && !cloud->field_gone();
        const bool cloud_shown = cloud_ref.get() && std::find(shown.begin(), shown.end(), cloud) != shown.end();
        if (cloud_live && cloud_shown) run.cloud_drawn = true;
        if (run.cloud_drawn && !cloud_live && !cloud_shown) run.cloud_dropped = true;
        for (const CanvasItem* item : shown)
            if (item->name() == "NightView" && !item->commands().empty()) run.night_drawn = true;
    };
    const test::DrawnRun played = test::run_match(plan, drawn);
    run.hashes = played.hashes;
    run.trace = played.trace;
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

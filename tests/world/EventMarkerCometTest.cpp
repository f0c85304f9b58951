// The event marker over comet strikes: each bubble sits at the comet's
// predicted entry and points at its predicted impact, and the strike's
// spell icon is drawn inside it at 28 x 28, centred.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../match/MatchRig.h"
#include "combat/Silhouette.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/EventMarkerNode.h"
#include "match/MatchCombat.h"
#include "world/EventBubble.h"

namespace qel {
namespace {

using json = nlohmann::json;

struct CometMatch {
    std::shared_ptr<MatchCombat> c;
    test::MatchRig rig;
    CometMatch() : rig(settings(), test::flat_land(1280, 560, 460), {}, test::assembled(&c, MatchKind::WINDOW)) {}
    ~CometMatch() {
        Silhouette::clear_caches();
        SpellLoader::clear_cache();
    }
    static json settings() {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        Loadout::reset_catalog();
        return json{{"players", 2}, {"seed", 11}, {"turn_time", 0}, {"map", "Zovud Odova"}, {"arma_from", 0}};
    }
};

TEST(EventMarkerComets, BubblesSitAtThePredictedEntryWithTheIconInside) {
    CometMatch m;
    ASSERT_TRUE(m.rig.start());
    auto* marker = dynamic_cast<EventMarkerNode*>(m.rig.game->find_child(EventMarkerNode::NAME));
    ASSERT_NE(marker, nullptr);
    m.rig.tick(1);
    const auto& strikes = marker->shown();
    ASSERT_FALSE(strikes.empty());
    ASSERT_EQ(strikes.front().kind, "comet");
    ASSERT_TRUE(marker->update_drawing());
    // Drawn last to first: the soonest strike's four commands come last.
    const auto& cmds = marker->commands().commands();
    ASSERT_EQ(cmds.size(), 4 * strikes.size());
    for (size_t n = 0; n < strikes.size(); ++n) {
        const StrikeForecast& s = strikes[n];
        const CometPrediction& path = marker->comet_path(s);
        ASSERT_TRUE(path.impact.has_value()) << "flat land is hit";
        EXPECT_GE(path.entry.y, -46.0);
        const size_t first = 4 * (strikes.size() - 1 - n);
        const auto* base = std::get_if<canvas::TextureRect>(&cmds[first]);
        const auto* icon = std::get_if<canvas::TextureRect>(&cmds[first + 3]);
        ASSERT_TRUE(base && icon);
        // The bubble's centre pixel on the anchor pixel.
        const float bob = base->rect.position.y + EventBubble::HALF - static_cast<float>(std::round(path.entry.y));
        EXPECT_FLOAT_EQ(base->rect.position.x + EventBubble::HALF, static_cast<float>(std::round(path.entry.x)));
        EXPECT_LE(std::fabs(bob), 2.0f) << "only the soonest bobs, by at most 2 px";
        if (n > 0) {
            EXPECT_FLOAT_EQ(bob, 0.0f);
        }
        EXPECT_FLOAT_EQ(icon->rect.size.x, EventMarkerNode::ICON_SIDE);
        EXPECT_FLOAT_EQ(icon->rect.size.y, EventMarkerNode::ICON_SIDE);
        EXPECT_FLOAT_EQ(icon->rect.position.x + EventMarkerNode::ICON_SIDE / 2.0f,
                        base->rect.position.x + EventBubble::HALF);
        EXPECT_FLOAT_EQ(icon->modulate.a, n == 0 ? 1.0f : 0.85f);
    }
    // The same strike's path is taken from the cache.
    EXPECT_EQ(&marker->comet_path(strikes.front()), &marker->comet_path(strikes.front()));
}

}  // namespace
}  // namespace qel

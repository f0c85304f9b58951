/*
 * Steps entrance effects by hand and checks when their target is hidden or shown, which sounds
 * start and what is left to draw. The fixture puts one target node in a scene tree and starts
 * effects on it; the tests then push each effect's clock with frame(). The sound observer and the
 * spell content are shared by the whole process, so they are installed before each test and
 * cleared after it.
 */
#include <gtest/gtest.h>

#include "FxTestMatch.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "presentation/EntranceFx.h"
#include "presentation/InversionLens.h"
#include "presentation/SfxPlayer.h"

namespace qel {
namespace {

using nlohmann::json;

TEST(EntranceFx, ValidKindsAndTimes) {
    EXPECT_EQ(EntranceFx::valid("meteor"), "meteor");
    for (const json& bad : {json("Meteor"), json(5), json(nullptr), json::array(), json("../thunder")})
        EXPECT_EQ(EntranceFx::valid(bad), "") << bad.dump();
    EXPECT_DOUBLE_EQ(EntranceFx::length_of("thunder"), 0.95);
    EXPECT_DOUBLE_EQ(EntranceFx::reveal_at("x"), 0.0);
    EXPECT_DOUBLE_EQ(EntranceFx::length_of(""), 0.0);
}

class EntranceRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The observer captures this fixture, so TearDown has to clear it before the fixture dies.
        SfxPlayer::set_observer([this](const SfxStart&) { ++sounds; });
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    }
    void TearDown() override {
        SfxPlayer::set_observer({});
        SpellLoader::set_content(nullptr);
    }
    // Everything is set before the node joins the tree, because the target is already hidden right
    // after add(), before any frame has run.
    EntranceFx* start(const char* kind, double delay, bool preview = false) {
        auto fx = std::make_unique<EntranceFx>();
        fx->set_kind(kind);
        fx->delay = delay;
        fx->preview = preview;
        fx->target = wendrel;
        return tree.root()->add(std::move(fx));
    }
    SceneTree tree;
    // Its initialiser uses tree, so it must stay declared after it. The tree owns the node.
    Node2D* wendrel = tree.root()->add(std::make_unique<Node2D>("Wendrel"));
    int sounds = 0;
};

TEST_F(EntranceRun, ThunderHidesTheWendrelUntilItsReveal) {
    ObjectRef<EntranceFx> fx = start("thunder", 0.4);
    EXPECT_EQ(fx->z_index(), EntranceFx::LAYER);
    EXPECT_FALSE(fx->z_as_relative());
    EXPECT_FALSE(wendrel->is_visible());
    double wall = 0;
    bool shown_at_075 = true;
    // Repeated sums of 0.01 drift a little; the small margin stops rounding from adding a 76th
    // frame.
    while (wall < 0.75 - 1e-9) {
        fx->frame(0.01);
        wall += 0.01;
        shown_at_075 = wendrel->is_visible();
        if (wall < 0.39) { EXPECT_EQ(sounds, 0); }
        if (wall > 0.41 && wall < 0.7) { EXPECT_EQ(sounds, 1); }  // the cast sound at 0.4 s
    }
    EXPECT_FALSE(shown_at_075);
    fx->frame(0.01);
    fx->frame(0.01);
    EXPECT_TRUE(wendrel->is_visible());  // 0.4 + 0.36
    EXPECT_FALSE(fx->bolts().empty());
    // Hidden by hand after the reveal, so that only the effect's removal can account for it being
    // visible at the end.
    wendrel->hide();
    for (int i = 0; i < 100 && fx.is_alive(); ++i) fx->frame(0.01);
    EXPECT_TRUE(fx.is_being_freed());
    tree.run_frame(0.0);
    EXPECT_TRUE(wendrel->is_visible());  // shown on removal
}

TEST_F(EntranceRun, SmokePreviewLoopsSilently) {
    EntranceFx* fx = start("smoke", 0.0, true);
    EXPECT_FALSE(wendrel->is_visible());
    fx->frame(0.27);
    EXPECT_FALSE(wendrel->is_visible());
    fx->frame(0.02);
    EXPECT_TRUE(wendrel->is_visible());
    fx->frame(0.71);  // the end of the loop: hidden again, restarted
    EXPECT_FALSE(wendrel->is_visible());
    EXPECT_DOUBLE_EQ(fx->time(), 0.0);
    fx->queue_redraw();
    fx->update_drawing();
    EXPECT_EQ(sounds, 0);
}

TEST_F(EntranceRun, ArcaneLensAndUnknownKinds) {
    EntranceFx* fx = start("arcane", 0.0);
    fx->frame(0.25);
    ASSERT_NE(fx->lens(), nullptr);
    EXPECT_FLOAT_EQ(fx->lens()->intensity(), 128.0f);
    EXPECT_FLOAT_EQ(fx->lens()->radius(), 96.0f);
    fx->frame(0.3);
    EXPECT_EQ(fx->lens(), nullptr);
    ObjectRef<EntranceFx> odd = start("warp", 0.0);
    EXPECT_EQ(odd->kind(), "");
    odd->frame(0.01);
    EXPECT_TRUE(odd.is_being_freed());  // plays as none: over at once
}

TEST_F(EntranceRun, MeteorFallsAlongTheSlant) {
    EntranceFx* fx = start("meteor", 0.0);
    // The fall ends 16 above the target's origin and starts 288 to the left and 640 higher, so y
    // runs from -656 to -16.
    EXPECT_EQ(fx->fall_at(0), Vector2(-288, -16 - 640));
    EXPECT_EQ(fx->fall_at(1), Vector2(0, -16));
    for (int i = 0; i < 10; ++i) fx->frame(0.02);
    EXPECT_FALSE(fx->puffs().empty());
}

}  // namespace
}  // namespace qel

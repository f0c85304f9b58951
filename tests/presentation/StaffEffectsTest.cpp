/*
 * Drives the staff effects of a wendrel without a running match and checks the staff tip, the
 * drawing commands, the sky beam and the sparks. A fake wearer supplies position, facing, seat,
 * terrain and scene node from plain fields, and the effect asks it again as it runs, so a test
 * changes a field and the next call sees it. Each effect is added to the scene tree and set up
 * before its first frame, then moved on in steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include "FxTestMatch.h"
#include "core/PixelTerrain.h"
#include "presentation/StaffEffects.h"

namespace qel {
namespace {

// Stands in for a worn figure by handing back its fields. The limb and centre can be moved between
// frames, while visibility, size and the missing second colour are fixed.
struct FakeWendrel : StaffWearer {
    Vector2 limb{4, 0};
    bool right = true;
    bool hidden = false, ride = false;
    int seat_ = 0;
    Vector2 centre{100, 300};
    const PixelTerrain* ground = nullptr;
    Node* layer = nullptr;
    Vector2 staff_limb() const override { return limb; }
    float character_size() const override { return 32; }
    bool shown_facing_right() const override { return right; }
    std::optional<Color> secondary_colour() const override { return std::nullopt; }
    bool wearer_visible() const override { return true; }
    bool unseen() const override { return hidden; }
    bool mounted() const override { return ride; }
    const PixelTerrain* terrain() const override { return ground; }
    int seat() const override { return seat_; }
    Vector2 centre_world() const override { return centre; }
    Node* unit_layer() const override { return layer; }
};

class StaffFx : public ::testing::Test {
protected:
    void SetUp() override {
        auto img = std::make_shared<Image>(600, 400);
        // An overhang over x 150..250 at height 100.
        for (int x = 150; x < 250; ++x)
            for (int y = 100; y < 110; ++y) img->set_pixel(x, y, Color8{90, 60, 30, 255});
        terrain.init_from_image(img);
        w.ground = &terrain;
        w.layer = tree.root();
    }
    // The tree owns the effect and the returned pointer just borrows it, so it is valid until the
    // node is freed. The node joins the tree before setup runs.
    StaffEffects* make(int item, bool preview = false) {
        auto* fx = tree.root()->add(std::make_unique<StaffEffects>());
        fx->setup(&w, item, preview);
        return fx;
    }
    SceneTree tree;
    PixelTerrain terrain;
    FakeWendrel w;
};

TEST_F(StaffFx, TipAndItems) {
    StaffEffects* fx = make(StaffEffects::ORB);
    EXPECT_EQ(fx->staff_tip(), Vector2(-8, -8));
    w.right = false;
    // The facing is read at the call and not stored by setup: the tip's x flips from -8 to 8 with
    // no frame in between, and its y stays.
    EXPECT_EQ(fx->staff_tip(), Vector2(8, -8));
    StaffEffects bad;
    EXPECT_FALSE(bad.setup(&w, 12));
    EXPECT_FALSE(bad.setup(nullptr, StaffEffects::ORB));
    fx->frame(0.02);
    // The command list is filled by update_drawing after a redraw has been asked for, so both
    // calls have to come before the counts.
    fx->queue_redraw();
    fx->update_drawing();
    // Three stacked discs, then per rune a pixel (no rune pictures) and a disc.
    EXPECT_EQ(fx->commands().of_kind<canvas::TextureRect>().size(), 3u + 7u);
    EXPECT_EQ(fx->commands().of_kind<canvas::RectShape>().size(), 7u);
}

TEST_F(StaffFx, NoBeamUnderAnOverhang) {
    w.seat_ = 0;  // the sky point at x = 0
    w.centre = {200, 300};
    StaffEffects* fx = make(StaffEffects::BEAM);
    // From (0, -480) to (200, 300) the line crosses y 106..110 at x 150..151: the overhang.
    for (int i = 0; i < 20; ++i) fx->frame(0.02);
    EXPECT_FALSE(fx->los_ok());
    // The beam holder may not exist yet when the view was blocked from the start, so a null holder
    // and an empty one both mean no beam.
    EXPECT_TRUE(fx->beams() == nullptr || fx->beams()->count() == 0);
    w.centre = {40, 300};  // steps out: the beam resumes within one step of moving
    fx->frame(0.02);
    EXPECT_TRUE(fx->los_ok());
    ASSERT_NE(fx->beams(), nullptr);
    EXPECT_GE(fx->beams()->count(), 1u);
    EXPECT_FLOAT_EQ(fx->beams()->beams().back().sky.x, 0.0f);
    // Standing still, the answer is reused and tested again every 8 steps.
    const int tests = fx->los_tests();
    // Sixteen still frames at one test per 8 give exactly two more.
    for (int i = 0; i < 16; ++i) fx->frame(0.02);
    EXPECT_EQ(fx->los_tests(), tests + 2);
}

TEST_F(StaffFx, BeamNeedsTheSkyAboveAndAMatch) {
    // y grows downward, so -500 lies above the sky point at -480, and no beam can fall from there
    // even with nothing in the way.
    w.centre = {40, -500};  // above the sky point's height
    StaffEffects* fx = make(StaffEffects::BEAM);
    for (int i = 0; i < 5; ++i) fx->frame(0.02);
    EXPECT_EQ(fx->beams(), nullptr);
    w.centre = {40, 300};
    // The centre is now one where a match effect would get its beam, so the preview flag alone
    // keeps it away.
    StaffEffects* preview = make(StaffEffects::BEAM, true);
    for (int i = 0; i < 5; ++i) preview->frame(0.02);
    EXPECT_EQ(preview->beams(), nullptr);
}

TEST_F(StaffFx, SparksOutliveTheEffectUntilTheyFade) {
    StaffEffects* fx = make(StaffEffects::GLOW);
    for (int i = 0; i < 10; ++i) fx->frame(0.02);
    // The reference can tell when its node is gone. That matters below, where the field frees
    // itself during an advance and a plain pointer would dangle.
    ObjectRef<SparkField> sparks = fx->sparks();
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->parent(), tree.root());  // world space, beside the wendrel
    EXPECT_EQ(sparks->count(), 10u);
    fx->free_now();
    EXPECT_TRUE(sparks->source_gone);
    // The liveness check comes before each advance, and the field has 20 x 0.02 = 0.4 s to fade
    // and disappear.
    for (int i = 0; i < 20 && sparks.is_alive(); ++i) sparks->advance(0.02);
    EXPECT_FALSE(sparks.is_alive());
}

}  // namespace
}  // namespace qel

// The shots' fading trail puffs and the replay's copies, headless.

#include <gtest/gtest.h>

#include <functional>

#include "combat/Projectile.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FadingPuff.h"
#include "presentation/ShotLook.h"

namespace qel {
namespace {

// Drives ShotLook by hand, frame by frame, and checks the puffs it leaves and the position it
// gives a copied shot. Each test sets up a projectile with its own spell, ties a look to it and
// calls sync with a fixed 1/60 s step, so the results don't depend on a clock or a window. The
// trail test reads the puffs back from the layer that the look was given as effects_parent.
class ShotTrail : public ::testing::Test {
protected:
    void SetUp() override { UserPaths::set_content_root(QEL_CONTENT_DIR); }
    void TearDown() override { UserPaths::set_content_root({}); }

    Projectile* shot(const std::function<void(Spell&)>& edit) {
        auto spell = std::make_shared<Spell>();
        edit(*spell);
        auto* p = tree.root()->make_child<Projectile>();
        p->spell = spell;
        p->vel_x = 3;
        p->vel_y = 4;
        return p;
    }
    // Counts the direct children of the current layer only, so a test must set the layer first.
    // The look itself is a child too and is filtered out by the cast.
    std::vector<FadingPuff*> puffs() const {
        std::vector<FadingPuff*> out;
        for (const auto& n : layer->children())
            if (auto* f = dynamic_cast<FadingPuff*>(n.get())) out.push_back(f);
        return out;
    }

    // Declared before the tree so that it is destroyed after it: looks inside the tree are built
    // with a reference to this registry.
    TextureRegistry textures;
    SceneTree tree;
    Node2D* layer = nullptr;
};

TEST_F(ShotTrail, AFadeTimeMakesStillPuffsThatFadeOutAndGo) {
    struct Case {
        bool region;
        double scale;
    };
    for (const Case c : {Case{true, 2.0}, Case{false, 1.0}}) {
        // A fresh layer for each case keeps the first case's remaining puff out of the second
        // case's count.
        layer = tree.root()->make_child<Node2D>("Looks");
        Projectile* p = shot([&](Spell& s) {
            s.puff_sprite_sheet.path = "Spells/Spell Texture/Spark.png";
            s.puff_frame_size = {8, 5};
            s.puff_fade_duration = 0.5;
            s.puff_scale = c.scale;
            s.puff_color = {1.0f, 0.5f, 0.0f, 0.8f};
            s.use_sprite_sheet_region = c.region;
            s.trail_spawn_rate = 0.04;
        });
        // With all three positions equal, the puffs' expected centre is (100, 200) wherever
        // between two simulation steps the look draws.
        p->position = p->_prev_sim_pos = p->_curr_sim_pos = {100, 200};
        auto* look = layer->add(std::make_unique<ShotLook>(*p, textures));
        look->effects_parent = layer;
        for (int i = 0; i < 6; ++i) look->sync(1.0 / 60);
        const auto made = puffs();
        ASSERT_EQ(made.size(), 2u) << "every third frame passes 0.04 s";
        EXPECT_EQ(look->puffs_made(), 2);
        FadingPuff* f = made[0];
        // The sheet's first frame when the spell cuts regions, else the whole picture.
        EXPECT_EQ(f->region().has_value(), c.region);
        if (c.region) {
            EXPECT_EQ(*f->region(), (Rect2{0, 0, 8, 5}));
        }
        EXPECT_FLOAT_EQ(f->scale().x, static_cast<float>(c.scale));
        // Puffs may be scattered around the shot, and the allowance grows with the scale: 1.6 px
        // at scale 2, 0.8 px at scale 1.
        EXPECT_LE(std::abs(f->position().x - 100), 0.8 * c.scale + 1e-4);
        EXPECT_LE(std::abs(f->position().y - 200), 0.8 * c.scale + 1e-4);
        EXPECT_LT(f->z_index(), look->z_index());
        EXPECT_EQ(f->process_mode(), ProcessMode::ALWAYS) << "fades while the match is held";
        EXPECT_FLOAT_EQ(f->modulate().a, 0.8f);
        f->advance(0.25);
        // Half of the 0.5 s fade has passed, so alpha is half of the spell's 0.8. The colour
        // channels stay as they were.
        EXPECT_NEAR(f->modulate().a, 0.4f, 1e-6);
        EXPECT_FLOAT_EQ(f->modulate().r, 1.0f);
        f->advance(0.3);
        EXPECT_FLOAT_EQ(f->modulate().a, 0.0f);
        // The faded puff is still there until the tree ticks, so f must not be used after this
        // line. The zero time step keeps the second puff from ageing.
        tree.run_frame_ticks(0, 0.0);
        EXPECT_EQ(puffs().size(), 1u) << "a faded puff is freed";
    }
}

TEST_F(ShotTrail, AReplayCopyEasesHalfwayToEachShownPointAndKeepsItsLook) {
    Projectile* p = shot([](Spell&) {});
    p->position = {10, 10};
    p->is_authoritative = false;
    // Its drawing positions would say otherwise: a copy ignores them.
    p->_prev_sim_pos = {500, 500};
    p->_curr_sim_pos = {600, 600};
    ShotLook look(*p, textures);
    look.sync(1.0 / 60);
    EXPECT_EQ(look.position(), (Vector2{10, 10})) << "no point shown yet";
    // Each sync halves the gap that is left: from (10, 10) to (60, 30), then to (85, 40).
    p->_net_pos = {110, 50};
    look.sync(1.0 / 60);
    EXPECT_EQ(look.position(), (Vector2{60, 30}));
    look.sync(1.0 / 60);
    EXPECT_EQ(look.position(), (Vector2{85, 40}));
    look.update_drawing();
    EXPECT_EQ(look.commands().of_kind<canvas::Circle>().size(), 2u) << "the default disc";
}

}  // namespace
}  // namespace qel

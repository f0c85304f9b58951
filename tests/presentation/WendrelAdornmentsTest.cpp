// What a wendrel's figure carries beside its pieces, headless: the shield and
// invulnerability glows made and freed by the shield's rules and sized by a
// tower's silhouette, the stun birds and the sanctuary ring; and the limbs,
// which move once per tick of the wendrel and not once per drawn frame.

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "core/TowerShape.h"
#include "platform/image/Image.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/scene/SceneTree.h"
#include "presentation/SanctuaryRing.h"
#include "presentation/ShieldGlow.h"
#include "presentation/StunBirds.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelTickLook.h"

namespace qel {
namespace {

struct Figure {
    // The registry outlives the figure, which gives its textures back when it goes.
    TextureRegistry textures;
    SceneTree tree;
    Player* p = nullptr;
    WendrelLook* look = nullptr;
    Figure() {
        p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        p->position = Vec2{100.0f, 200.0f};
        look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
        look->sync();
    }
    WendrelAdornments& worn() { return look->adornments(); }
};

TEST(WendrelAdornments, TheGlowsFollowTheShieldsRulesAndATowersSilhouette) {
    const TowerShapePtr tall = TowerShape::for_texture(Image(40, 96, {0, 80, 0, 255}));
    ASSERT_TRUE(tall);
    ASSERT_EQ(tall->size, 96) << "the square the picture stands in";
    struct Case {
        const char* what;
        int shield;
        bool absorbs_all;
        bool in_tower;
        bool shield_glow, invulnerable;
        float radius, centre_y;
    } cases[] = {
        {"no shield", 0, false, false, false, false, 16, 0},
        {"a shield", 40, false, false, true, false, 16, 0},
        {"an all-absorbing shield, with points", 40, true, false, false, true, 16, 0},
        {"an all-absorbing shield alone", 0, true, false, false, true, 16, 0},
        // A 96 px silhouette: radius 48, centred 16 - 48 = -32 from the unit.
        {"a shield in a tower", 40, false, true, true, false, 48, -32},
        {"invulnerable in a tower", 0, true, true, false, true, 48, -32},
    };
    for (const Case& c : cases) {
        Figure f;
        if (c.shield > 0) f.p->add_shield(c.shield);
        f.p->shield_absorbs_all = c.absorbs_all;
        f.p->is_in_tower = c.in_tower;
        if (c.in_tower) f.p->tower_shape = tall;
        f.look->sync();
        ShieldGlow* glow = f.worn().shield_glow();
        InvulnerabilityGlow* inv = f.worn().invulnerability_glow();
        EXPECT_EQ(glow != nullptr, c.shield_glow) << c.what;
        EXPECT_EQ(inv != nullptr, c.invulnerable) << c.what;
        Node2D* shown = glow ? static_cast<Node2D*>(glow) : static_cast<Node2D*>(inv);
        if (!shown) continue;
        EXPECT_EQ(shown->parent(), f.look) << "it stands where the figure is drawn";
        EXPECT_EQ(shown->position(), (Vector2{0, c.centre_y})) << c.what;
        EXPECT_FLOAT_EQ(glow ? glow->radius : inv->radius, c.radius) << c.what;
    }
}

TEST(WendrelAdornments, AGlowIsFreedWhenItIsNoLongerWanted) {
    Figure f;
    f.p->add_shield(30);
    f.look->sync();
    ObjectRef<ShieldGlow> glow(f.worn().shield_glow());
    ASSERT_TRUE(glow);
    ASSERT_EQ(glow->shields(), &f.p->shield_stack) << "it pulses on the unit's own stack";
    for (int i = 0; i < 6; ++i) f.tree.run_frame(1.0 / 60.0);
    ASSERT_EQ(glow->phases().size(), 1u);
    EXPECT_GT(glow->phases()[0], 0.0) << "the glow pulses on its own phases";
    for (const ShieldRecord& r : f.p->shield_stack.records()) EXPECT_EQ(r.counter, 0.0) << "the record's stays";
    // An all-absorbing shield takes over: the plain glow goes, the invulnerable one comes.
    f.p->shield_absorbs_all = true;
    f.look->sync();
    f.tree.run_frame(0.0);
    EXPECT_FALSE(glow) << "freed";
    ObjectRef<InvulnerabilityGlow> inv(f.worn().invulnerability_glow());
    ASSERT_TRUE(inv);
    f.p->shield_absorbs_all = false;
    f.p->take_damage(30);
    f.look->sync();
    f.tree.run_frame(0.0);
    EXPECT_FALSE(inv);
    EXPECT_EQ(f.worn().shield_glow(), nullptr) << "the points are used up";
}

TEST(WendrelAdornments, BirdsCircleAStunnedHeadUnlessATowerSoaksTheHit) {
    Figure f;
    EXPECT_EQ(f.worn().birds(), nullptr) << "made the first time they must show";
    f.p->take_damage(10);
    ASSERT_TRUE(f.p->stunned());
    f.look->sync();
    StunBirds* birds = f.worn().birds();
    ASSERT_NE(birds, nullptr);
    EXPECT_TRUE(birds->is_visible());
    EXPECT_FLOAT_EQ(birds->unit_size, 32.0f) << "32 without a mover";
    // The stun ends: hidden, not freed, and they keep their phase.
    f.p->set_stunned(false);
    f.look->sync();
    EXPECT_EQ(f.worn().birds(), birds);
    EXPECT_FALSE(birds->is_visible());
    // In a tower with tower points left the wendrel is stunned without birds.
    f.p->is_in_tower = true;
    f.p->tower_hp = 20;
    f.p->set_stunned(true);
    f.look->sync();
    EXPECT_FALSE(birds->is_visible());
}

TEST(WendrelAdornments, TheSanctuaryRingShowsWhileTheCleansingTowerHoldsIt) {
    Figure f;
    f.p->is_in_tower = true;
    f.look->sync();
    EXPECT_EQ(f.worn().sanctuary_ring(), nullptr);
    f.p->sanctuary_ring_shown = true;
    f.look->sync();
    SanctuaryRing* ring = f.worn().sanctuary_ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->is_visible());
    f.p->sanctuary_ring_shown = false;
    f.look->sync();
    EXPECT_FALSE(ring->is_visible()) << "the cleansing turns ran out";
}

TEST(WendrelAdornments, TheLimbsMoveOncePerTickWhateverTheFrameRate) {
    Figure f;
    Outfit o;
    o.original = {{"robe", 0}, {"head", 0}, {"staff", 0}, {"glove", 0}};
    f.p->set_outfit(o);
    f.look->sync();
    auto hooks = std::make_unique<WendrelTickLook>(f.look, nullptr);
    WendrelTickLook* steps = hooks.get();
    f.p->look = std::move(hooks);
    // A tick moved the wendrel; three drawn frames follow it and move no limb.
    f.p->position.x += 1.0f;
    for (int frame = 0; frame < 3; ++frame) f.look->sync();
    EXPECT_EQ(f.look->walk_phase, 0.0);
    // The tick's own step moves them by its 1/60 s.
    steps->step_limbs(*f.p, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(f.look->walk_phase, WendrelLook::WALK_PHASE_SPEED / 60.0);
    const WendrelLook::Pose walking = WendrelLook::pose(f.look->walk_phase, 32);
    EXPECT_EQ(f.look->_limb_staff, walking.staff);
    // The next tick without a move puts them at rest.
    steps->step_limbs(*f.p, 1.0 / 60.0);
    EXPECT_EQ(f.look->walk_phase, 0.0);
    EXPECT_EQ(f.look->_limb_staff, WendrelLook::rest_pose(32).staff);
}

}  // namespace
}  // namespace qel

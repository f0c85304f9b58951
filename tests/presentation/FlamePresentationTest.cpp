// The flame form's looks as this machine draws them: the sea's colours read
// and written through the looks' sea, the minimap's sky rebuilt wherever the
// minimap sits in the scene, fire puffs drifting, and the aura put once
// behind a flame-form wendrel's figure.

#include <gtest/gtest.h>

#include "../match/MatchRig.h"
#include "forms/FlameAura.h"
#include "forms/FlameWorld.h"
#include "match/MatchCombat.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/DriftingPuff.h"
#include "presentation/FlameLooks.h"
#include "presentation/MatchLooks.h"
#include "presentation/SeaLayers.h"
#include "presentation/WendrelLook.h"
#include "units/Player.h"

namespace qel {
namespace {

// A started two-player match together with its looks. Members are destroyed in reverse order, so
// the rig and the looks in its tree go before the textures they use.
struct LookedMatch {
    TextureRegistry textures;  // outlives the looks
    std::shared_ptr<MatchCombat> combat;
    // Takes the address of combat, which must therefore be declared above it.
    test::MatchRig rig{nlohmann::json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 0}},
                       test::flat_land(960, 480, 400), nullptr, test::assembled(&combat)};
    MatchLooks* looks = nullptr;
    // Looks can be built only once the rig has started its game. On failure looks stays null, so
    // callers assert the result before using it.
    bool start() {
        if (!rig.start()) return false;
        looks = rig.tree.root()->add(std::make_unique<MatchLooks>(*rig.game, textures));
        looks->sync();
        return true;
    }
};

TEST(FlamePresentation, TheSeaIsReadAndWrittenThroughTheLooksSea) {
    LookedMatch m;
    ASSERT_TRUE(m.start());
    SeaLayers* sea = m.looks->sea();
    ASSERT_NE(sea, nullptr);
    FlameLooks flame;
    FlameWorld::SeaColours colours{};
    ASSERT_TRUE(flame.read_sea(*m.rig.game, colours));
    // The order of the five colours: 0 to 2 are the tints of the first three layers, 3 is the
    // water body and 4 is the deep water.
    EXPECT_EQ(colours[0], sea->layers[0].tint);
    EXPECT_EQ(colours[2], sea->layers[2].tint);
    EXPECT_EQ(colours[3], sea->water_body_color);
    EXPECT_EQ(colours[4], sea->deep_color);
    // Kept before the write, since it is the value that the write must leave alone.
    const Color back = sea->layers[3].tint;
    flame.write_sea(*m.rig.game, FlameWorld::LAVA());
    EXPECT_EQ(sea->layers[1].tint, FlameWorld::LAVA()[1]);
    EXPECT_EQ(sea->water_body_color, FlameWorld::LAVA()[3]);
    EXPECT_EQ(sea->deep_color, FlameWorld::LAVA()[4]);
    EXPECT_EQ(sea->layers[3].tint, back) << "the layers past the third keep their own tints";
    // A match without a sea reads nothing.
    test::MatchRig bare(nlohmann::json{{"players", 2}, {"sim_seed", 77}});
    // This rig gets no MatchLooks, so there is no sea to be found for its game.
    ASSERT_TRUE(bare.start());
    EXPECT_FALSE(flame.read_sea(*bare.game, colours));
}

TEST(FlamePresentation, TheWorldFindsTheMinimapBesideTheMatch) {
    LookedMatch m;
    ASSERT_TRUE(m.start());
    // Added under the root and not under the match, so the world has to search beyond its own game
    // to find it. A plain node with this name is enough.
    auto* minimap = m.rig.tree.root()->add(std::make_unique<Node>("Minimap"));
    // The looks' own sea, with the sky's rebuild noted.
    struct SkyNoted : FlameLooks {
        Node* asked = nullptr;
        // Notes the node instead of building a sky, so the test can tell which node was found; the
        // rest is inherited from the real looks.
        void rebuild_sky(Game&, Node& n) override { asked = &n; }
    };
    auto looks = std::make_shared<SkyNoted>();
    FlameWorld world;
    world.setup(*m.rig.game);
    EXPECT_EQ(world.sky_builds, 0) << "no looks bound: nothing is shown";
    // Setup came before any looks were bound, so the sky is first built at this call, and just
    // once.
    world.show_with(looks);
    EXPECT_EQ(looks->asked, minimap);
    EXPECT_EQ(world.sky_builds, 1);
    // The real looks leave a node that is no minimap alone.
    FlameLooks().rebuild_sky(*m.rig.game, *minimap);
}

TEST(FlamePresentation, AFirePuffDriftsWithItsVelocityAndRefusesNonsense) {
    Node parent("Effects");
    DriftingPuff* p = FirePuff::emit(&parent, {10.0f, 20.0f}, {0.0f, -1.0f});
    ASSERT_NE(p, nullptr);
    // One pixel per step is 50 pixels per second, so -1 becomes -50.
    EXPECT_FLOAT_EQ(p->velocity.y, -50.0f) << "pixels per step become pixels per second";
    EXPECT_EQ(p->position(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(FirePuff::emit(&parent, {std::nanf(""), 0.0f}, {0.0f, 0.0f}), nullptr);
    EXPECT_EQ(FirePuff::emit(&parent, {0.0f, 0.0f}, {INFINITY, 0.0f}), nullptr);
    EXPECT_EQ(FirePuff::emit(nullptr, {0.0f, 0.0f}, {0.0f, 0.0f}), nullptr);
    // Only the first puff was added: the refused calls leave no half-made node under the parent.
    EXPECT_EQ(parent.child_count(), 1u);
}

TEST(FlamePresentation, TheAuraGoesOnceBehindAFlameFormFigure) {
    LookedMatch m;
    ASSERT_TRUE(m.start());
    WendrelLook* look = m.looks->wendrel(0);
    ASSERT_NE(look, nullptr);
    Player& p = *m.rig.game->player(0);
    // shader is a handle, where 0 stands for none; 7 is just some value other than 0.
    struct Case {
        const char* name;
        bool flame;
        uint32_t shader;
        bool aura;
    };
    // The look and the player are shared by all cases. The one that puts the aura on comes last
    // because the checks after the loop read what it left on the look.
    for (const Case& k : {Case{"not in the form", false, 7, false}, Case{"no shader to draw it", true, 0, false},
                          Case{"in the form", true, 7, true}}) {
        FlameLooks flame;
        flame.aura_shader = [&k] { return ShaderHandle{k.shader}; };
        p.flame_form = k.flame;
        flame.dress(*look, p);
        // Dressed twice on purpose: a repeated call must find the aura already there and not add a
        // second.
        flame.dress(*look, p);
        size_t auras = 0;
        for (size_t i = 0; i < look->child_count(); ++i)
            if (look->child(i)->name() == FlameAura::NAME) ++auras;
        EXPECT_EQ(auras, k.aura ? 1u : 0u) << k.name;
    }
    // Children are drawn in order, so the aura has to be the first child to lie behind the figure.
    const Node* first = look->child(0);
    EXPECT_EQ(first->name(), FlameAura::NAME) << "drawn before the figure's pieces";
    p.flame_form = false;
}

}  // namespace
}  // namespace qel

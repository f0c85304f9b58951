// The flame form's looks in a real window: the terrain palette at fire
// amount 0 and 1, the backdrop tint, the fire aura, flame cells at full and
// spent alpha, and the soul link. Pixels are checked at chosen points; the
// picture is kept as test-output/forms/flames.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "combat/CombatFixture.h"
#include "forms/FlameAura.h"
#include "forms/FlameSheetView.h"
#include "forms/FlameWallEntity.h"
#include "forms/SoulLink.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/gfx/gl/ShaderFile.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {
namespace {

std::string shader_path(const char* name) { return std::string(QEL_CONTENT_DIR) + "/shaders/" + name + ".glsl"; }

// A rectangle drawn with a material: a texture when given, else a plain colour.
class Swatch : public Node2D {
public:
    Swatch(Rect2 r, ShaderMaterial m, TextureHandle tex = {}) : Node2D("Swatch"), _r(r), _m(std::move(m)), _tex(tex) {}

protected:
    void on_draw(CanvasCommandList& c) override {
        c.set_material(_m);
        if (_tex.valid()) {
            c.draw_texture_rect(_tex, _r);
        } else {
            const Vector2 a = _r.position, s = _r.size;
            c.draw_colored_polygon({a, {a.x + s.x, a.y}, {a.x + s.x, a.y + s.y}, {a.x, a.y + s.y}},
                                   Color{1.0f, 1.0f, 1.0f, 1.0f}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                   TextureRegistry::shared().create(Image(1, 1, Color8{255, 255, 255, 255})));
        }
        c.clear_material();
    }

private:
    Rect2 _r;
    ShaderMaterial _m;
    TextureHandle _tex;
};

TEST(FormsWindow, FireLooksDrawTheirPixels) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 640, 360)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    loop.set_clear_color(Color{0.0f, 0.0f, 0.0f, 1.0f});
    TextureRegistry& textures = TextureRegistry::shared();
    ShaderRegistry& shaders = ShaderRegistry::shared();

    // Land at fire amount 0 and 1.
    const TextureHandle land = textures.create(Image(8, 8, Color8{60, 160, 60, 255}));
    const ShaderHandle fire = ShaderFile::load(shader_path("terrain_fire"), shaders);
    ASSERT_TRUE(fire.valid());
    for (int k = 0; k < 2; ++k) {
        ShaderMaterial m;
        m.shader = fire;
        m.set_param("amount", static_cast<float>(k)).set_param("over_neutral", 0);
        tree.root()->add(std::make_unique<Swatch>(Rect2(20.0f + 60.0f * k, 20.0f, 50.0f, 50.0f), m, land));
    }
    // The backdrop tint at full heat.
    ShaderMaterial tint;
    tint.shader = ShaderFile::load(shader_path("fire_backdrop"), shaders);
    ASSERT_TRUE(tint.shader.valid());
    tint.set_param("amount", 1.0f).set_param("over_neutral", 0);
    tree.root()->add(std::make_unique<Swatch>(Rect2(160.0f, 20.0f, 60.0f, 100.0f), tint));
    // The aura behind a wendrel of size 64 standing at (300, 120).
    auto* aura = tree.root()->add(std::make_unique<FlameAura>());
    aura->set_position({300.0f, 120.0f});
    ShaderMaterial am;
    am.shader = ShaderFile::load(shader_path("fire_aura"), shaders);
    ASSERT_TRUE(am.shader.valid());
    aura->set_material(am);
    aura->setup(64.0);
    // Flame cells: a wall at full alpha and a spent one.
    test::Arena arena;
    Player& owner = arena.seat(40, 300);
    auto fresh = std::make_unique<FlameWallEntity>();
    fresh->setup(nullptr, UnitRef(&owner), 0, arena.combat());
    fresh->deploy_on_terrain(Point2{420, 120}, 0);
    auto spent = std::make_unique<FlameWallEntity>();
    spent->setup(nullptr, UnitRef(&owner), 0, arena.combat());
    spent->deploy_on_terrain(Point2{500, 120}, 0);
    spent->_age = FlameWallEntity::SPENT_AGE;
    arena.combat().deflectors.active_deflectors.push_back(std::move(fresh));
    arena.combat().deflectors.active_deflectors.push_back(std::move(spent));
    tree.root()->add(std::make_unique<FlameSheetView>(arena.combat(), textures));
    // A soul link between a wendrel and a dragon, flaring.
    Player& lord = arena.seat(100, 300);
    lord.position = Vec2{100.0f, 250.0f};
    auto s = std::make_shared<Spell>();
    s->summon_creature = true;
    s->creature_hp = 250;
    s->creature_size = 40;
    Creature* dragon = arena.m.summon(s, 0, Vec2{300, 250});
    ASSERT_NE(dragon, nullptr);
    dragon->position = Vec2{300.0f, 250.0f};
    auto* link = tree.root()->add(std::make_unique<SoulLink>("SoulLink1"));
    link->setup(UnitRef(&lord), UnitRef(dragon));
    link->_born = 1.0;
    link->pulse();

    loop.frame(1.0 / 60);
    link->_born = 1.0;
    link->_pulse = 1.0;
    loop.capture_next_frame();
    loop.frame(0.0);
    const Image shot = loop.captured();
    ASSERT_FALSE(shot.empty());
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "flames.png").string(), shot);

    const Color8 cold = shot.get_pixel(45, 45);
    const Color8 hot = shot.get_pixel(105, 45);
    EXPECT_NEAR(cold.r, 60, 3) << "amount 0 keeps the land's own colour";
    EXPECT_NEAR(cold.g, 160, 3);
    EXPECT_GT(hot.r, hot.g) << "amount 1 turns it to embers";
    EXPECT_LT(hot.b, 40);
    const Color8 glow = shot.get_pixel(190, 115);
    EXPECT_GT(glow.r, 60) << "the tint glows red at its bottom";
    EXPECT_GT(glow.r, glow.b);
    const Color8 flame = shot.get_pixel(300, 120 + 32 - 10);
    EXPECT_GT(flame.r, 100) << "the aura burns just above its lower edge";
    // The walls' cells: the spent one at a quarter of the fresh one's light.
    int fresh_sum = 0, spent_sum = 0;
    for (int y = 120 - 40; y < 120; ++y)
        for (int x = -20; x < 20; ++x) {
            fresh_sum += shot.get_pixel(420 + x, y).r;
            spent_sum += shot.get_pixel(500 + x, y).r;
        }
    EXPECT_GT(fresh_sum, 0);
    EXPECT_NEAR(static_cast<double>(spent_sum) / fresh_sum, 0.25, 0.05);
    // The link's core and its flare at both ends.
    int brightest = 0;
    for (int y = 220; y < 280; ++y) brightest = std::max(brightest, int{shot.get_pixel(200, y).r});
    EXPECT_GT(brightest, 150) << "the tether crosses the middle";
    EXPECT_GT(shot.get_pixel(110, 250).r, 100) << "the flare's ring at the lord's end";
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel

// Shots in a real window: the default disc, the comet, a sprite shot with
// its trail (animated and fading puffs) and an explosion sheet. Pixels are
// checked at chosen points; the picture is kept as test-output/looks/shots.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "combat/Projectile.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/SheetAnimation.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FadingPuff.h"
#include "presentation/ShotLook.h"

namespace qel {
namespace {

TEST(ShotsWindow, DiscCometSpriteTrailAndExplosionDrawTheirPixels) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 640, 360)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    TextureRegistry& textures = TextureRegistry::shared();
    auto* layer = tree.root()->make_child<Node2D>("Looks");
    auto shot = [&](Vector2 at, const std::function<void(Spell&)>& edit) {
        auto spell = std::make_shared<Spell>();
        edit(*spell);
        auto* p = tree.root()->make_child<Projectile>();
        p->spell = spell;
        p->vel_x = 4;
        p->vel_y = 0;
        p->position = p->_prev_sim_pos = p->_curr_sim_pos = {at.x, at.y};
        auto* look = layer->add(std::make_unique<ShotLook>(*p, textures));
        look->effects_parent = layer;
        return std::pair{p, look};
    };
    auto [disc, disc_look] = shot({80, 90}, [](Spell&) {});
    auto [comet, comet_look] = shot({220, 90}, [](Spell& s) { s.comet_visual = true; });
    auto [sprite, sprite_look] = shot({400, 90}, [](Spell& s) {
        s.projectile_texture.path = "Spells/Spell Texture/Arcane Orb.png";
        s.projectile_scale = 2.0;
        s.puff_sprite_sheet.path = "Spells/Spell Texture/Arcane Orb.png";
        s.puff_fade_duration = 1.0;
        s.trail_spawn_rate = 0.01;
    });
    const Image orb =
        ImageIO::load((std::filesystem::path(QEL_CONTENT_DIR) / "Spells/Spell Texture/Arcane Orb.png").string());
    ASSERT_FALSE(orb.empty());
    auto [boom, boom_look] = shot({540, 250}, [&](Spell& s) {
        s.explosion_sprite_sheet.path = "Spells/Spell Texture/Arcane Orb.png";
        s.explosion_frame_size = {static_cast<float>(orb.width()), static_cast<float>(orb.height())};
        s.explosion_frame_count = 1;
        s.explosion_scale = 3.0;
    });
    for (int i = 0; i < 8; ++i) {
        // The sprite shot moves right, leaving fading puffs behind.
        sprite->position.x += 6;
        sprite->_prev_sim_pos = sprite->_curr_sim_pos = sprite->position;
        for (ShotLook* l : {disc_look, comet_look, sprite_look}) l->sync(1.0 / 60);
        loop.frame(1.0 / 60);
    }
    boom->exploded.emit(boom->position, 45.0, boom->spell.get(), UnitRef{}, Point2{});
    boom->has_exploded = true;
    boom_look->sync(1.0 / 60);
    loop.frame(1.0 / 60);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image img = loop.captured();
    ASSERT_FALSE(img.empty());
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "shots.png").string(), img);

    // The disc: black inside radius 5.5, white in the ring out to 7.
    const Color8 centre = img.get_pixel(80, 90), ring = img.get_pixel(86, 90);
    EXPECT_LE(centre.r + centre.g + centre.b, 6);
    EXPECT_GE(ring.r, 240);
    // The comet's head is blue-cyan, its tail behind it (left, moving right) fainter.
    const Color8 head = img.get_pixel(220, 90);
    EXPECT_GT(head.b, head.r + 60);
    EXPECT_GT(head.g, 100);
    // The sprite and the puffs behind it cover more than the background.
    int lit = 0;
    for (int x = 380; x < 470; ++x)
        lit += img.get_pixel(x, 90).r + img.get_pixel(x, 90).g + img.get_pixel(x, 90).b > 30;
    EXPECT_GT(lit, 20);
    int fading = 0;
    for (const auto& n : layer->children()) fading += dynamic_cast<FadingPuff*>(n.get()) != nullptr;
    EXPECT_GE(fading, 7);
    // The explosion sheet stands where the shot ended, three times its size.
    int boom_lit = 0;
    for (int x = 500; x < 580; ++x)
        boom_lit += img.get_pixel(x, 250).r + img.get_pixel(x, 250).g + img.get_pixel(x, 250).b > 30;
    EXPECT_GT(boom_lit, 10);
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel

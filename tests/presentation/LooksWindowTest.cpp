// The looks in a real window: six wendrels of both sizes and facings, the
// sea with its classic body and the arena border. Pixels are checked at
// chosen points; the picture is kept as test-output/looks/scene.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/NullLookPorts.h"
#include "core/Water.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OutfitPictures.h"
#include "presentation/SeaLayers.h"
#include "presentation/WaterBorder.h"
#include "presentation/WendrelLook.h"

namespace qel {
namespace {

TEST(LooksWindow, FiguresSeaAndBorderDrawTheirPixels) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    OutfitPictures::reset_caches();
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 1280, 720)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    TextureRegistry& textures = TextureRegistry::shared();

    auto* water = tree.root()->make_child<Water>();
    water->water_y_position = 400;
    water->floor_y_position = 600;
    water->water_width = 1280;
    auto* sea = water->add(std::make_unique<SeaLayers>(textures));
    ASSERT_TRUE(sea->load_waves());
    sea->original_gradient = true;
    sea->water_body_color = Color::from_rgba8(0x2B, 0xF5, 0xF8);

    auto* arena = tree.root()->make_child<Node2D>("Arena");
    arena->set_position({100, 60});
    auto* border = arena->add(std::make_unique<WaterBorder>());
    border->map_width = 1000;
    border->map_height = 300;

    // Six seats: sizes 32 and 64, facing right and left.
    std::vector<WendrelLook*> looks;
    const Color primaries[6] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.9f}, {0.2f, 0.8f, 0.2f},
                                {0.9f, 0.8f, 0.1f}, {0.6f, 0.2f, 0.8f}, {0.1f, 0.8f, 0.8f}};
    for (int s = 0; s < 6; ++s) {
        auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        p->set_player_index(s);
        Outfit o = Outfit::from_dict(Outfit::new_player_dict());
        o.original = {{"robe", 3 * s}, {"head", s},    {"staff", 5 * s},
                      {"glove", s},    {"hat", 7 * s}, {"beard", s % 2 ? 20 + s : -1}};
        o.primary_color = primaries[s];
        o.secondary_color = primaries[(s + 2) % 6];
        p->set_outfit(o);
        p->CHARACTER_SIZE = s < 3 ? 32 : 64;
        p->facing_right = s % 2 == 0;
        p->position = Vec2(200.0f + 170.0f * s, 200.0f);
        auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
        look->sync();
        looks.push_back(look);
    }
    for (int i = 0; i < 3; ++i) loop.frame(1.0 / 60);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image shot = loop.captured();
    ASSERT_FALSE(shot.empty());
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "scene.png").string(), shot);

    // Every opaque robe pixel on screen is the CPU rule's, facing right or
    // mirrored: drawn once more with the pieces in front of the robes hidden.
    for (WendrelLook* look : looks)
        for (int piece = 0; piece < WendrelLook::PIECE_COUNT; ++piece)
            if (piece != WendrelLook::ROBE)
                look->sprite(static_cast<WendrelLook::Piece>(piece))->set_modulate(Color::transparent());
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image robes = loop.captured();
    ImageIO::save_png((dir / "robes.png").string(), robes);
    for (WendrelLook* look : looks) {
        const Image* robe = look->baked(WendrelLook::ROBE);
        ASSERT_TRUE(robe);
        const Rect2 r = look->sprite(WendrelLook::ROBE)->drawn_rect();
        const Vector2 at = look->position() + look->sprite(WendrelLook::ROBE)->position() + r.position;
        const float k = r.size.x / robe->width();
        int checked = 0, same = 0;
        for (int y = robe->height() / 2; y < robe->height(); y += 3)
            for (int x = 0; x < robe->width(); ++x) {
                const int sx = look->shown_facing_right() ? x : robe->width() - 1 - x;
                const Color8 want = robe->get_pixel(sx, y);
                // Only pixels inside a run of the same colour: edges may round either way.
                if (want.a != 255 || robe->get_pixel(sx - 1, y) != want || robe->get_pixel(sx + 1, y) != want) continue;
                const Color8 got =
                    robes.get_pixel(static_cast<int>(at.x + (x + 0.5f) * k), static_cast<int>(at.y + (y + 0.5f) * k));
                ++checked;
                same += got.r == want.r && got.g == want.g && got.b == want.b;
            }
        EXPECT_GT(checked, 20);
        EXPECT_EQ(same, checked) << "robe pixels match the recolour rule";
    }
    // The classic body: the top colour at floor - 64, black at floor + 64.
    const Color8 top = shot.get_pixel(640, 600 - 64);
    EXPECT_NEAR(top.r, 0x2B, 3);
    EXPECT_NEAR(top.g, 0xF5, 3);
    EXPECT_NEAR(top.b, 0xF8, 3);
    const Color8 deep = shot.get_pixel(640, 600 + 64);
    EXPECT_LE(deep.r + deep.g + deep.b, 6);
    // A dash of the border (white at a quarter over black) and the gap after it.
    const Color8 dash = shot.get_pixel(100 + 16, 60 - 4);
    EXPECT_NEAR(dash.r, 64, 4);
    const Color8 gap = shot.get_pixel(100 + 48, 60 - 4);
    EXPECT_LE(gap.r, 4);
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel

// Every classic minion sheet on a real screen, each minion in its owner's
// colours at its feet, and a recoloured limb pixel checked against the CPU
// rule. The picture is kept as test-output/looks/minions.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/NullLookPorts.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OriginalMinion.h"
#include "units/Creature.h"
#include "units/CreatureLookSource.h"

namespace qel {
namespace {

constexpr float SCALE = 2.0f;
constexpr int SHEET_STATES[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 17,
                                26, 28, 29, 30, 31, 32, 33, 34, 36, 37, 39, 41, 42, 44, 45};

TEST(MinionSheetsWindow, EverySheetDrawsItsMinionInItsOwnersColours) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 1280, 720)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    TextureRegistry& textures = TextureRegistry::shared();

    ClassicRecolour::Palette owner;
    owner.primary = {40, 90, 230, 255};
    owner.secondary = {240, 200, 40, 255};
    owner.hair = {120, 60, 20, 255};
    owner.skin = {240, 200, 170, 255};
    struct Shown {
        int state;
        OriginalMinion* look;
        Vector2 feet;
    };
    std::vector<Shown> shown;
    int i = 0;
    for (const int state : SHEET_STATES) {
        const CreatureLookSource::Sheet* sheet = CreatureLookSource::sheet_for(state);
        ASSERT_TRUE(sheet) << state;
        auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
        m->facing_right = i % 2 == 0;
        m->is_undead = state == 7 && i % 3 == 0;
        // Drawn at twice their size, six to a row, so the picture shows every pixel.
        const Vector2 centre{100.0f + 213.0f * static_cast<float>(i % 6), 60.0f + 144.0f * static_cast<float>(i / 6)};
        auto* holder = tree.root()->make_child<Node2D>("Minion");
        holder->set_position(centre);
        holder->set_scale({SCALE, SCALE});
        auto* look = holder->add(std::make_unique<OriginalMinion>(*m, textures));
        ASSERT_TRUE(look->setup(state, sheet->kind, CreatureLookSource::sheet_path(*sheet), owner)) << sheet->name;
        OriginalMinion::Motion still;
        still.grounded = true;
        still.has_mover = true;
        still.facing_right = m->facing_right;
        look->tick(still);
        look->layout();
        shown.push_back({state, look, centre + look->position() * SCALE});
        ++i;
    }
    for (int f = 0; f < 3; ++f) loop.frame(1.0 / 60);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image shot = loop.captured();
    ASSERT_FALSE(shot.empty());
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "minions.png").string(), shot);

    for (const Shown& s : shown) {
        // Something of the minion is drawn just above its feet.
        const int size = s.look->size() * static_cast<int>(SCALE);
        int opaque = 0;
        for (int y = static_cast<int>(s.feet.y) - size; y < static_cast<int>(s.feet.y); ++y)
            for (int x = static_cast<int>(s.feet.x) - size / 2; x < static_cast<int>(s.feet.x) + size / 2; ++x)
                if (shot.get_pixel(x, y) != shot.get_pixel(2, 2)) ++opaque;
        EXPECT_GT(opaque, size * size / 16) << "state " << s.state;
    }
    // The dwarf's body picture (front-facing, frame 3) shows the CPU rule's pixels.
    const Shown& dwarf = shown[0];
    const Image* baked = textures.pixels(dwarf.look->texture());
    ASSERT_TRUE(baked);
    SpriteNode* body = dwarf.look->limb(OriginalMinion::BB);
    const Vector2 top_left = dwarf.feet + body->position() * SCALE;
    int checked = 0, same = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Color8 want = baked->get_pixel(3 * 32 + x, y);
            if (want.a < 255) continue;
            ++checked;
            const int sx = static_cast<int>(top_left.x + SCALE * static_cast<float>(x) + 1.0f);
            const int sy = static_cast<int>(top_left.y + SCALE * static_cast<float>(y) + 1.0f);
            same += shot.get_pixel(sx, sy) == want;
        }
    ASSERT_GT(checked, 50);
    // Pieces drawn in front (the hands and feet) cover a few body pixels.
    EXPECT_GT(same, checked * 2 / 3);
}

}  // namespace
}  // namespace qel

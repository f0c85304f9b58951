// The placement and target reticles drawn by the GL renderer over black:
// a summon's spot and a gate's spot, each on a spot the match accepts and
// on one it refuses. The disc's centre is checked for the verdict's colour
// under the glow, and the bracket for being drawn round it; the pictures are
// kept as test-output/presentation/reticle_*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/SummonReticle.h"
#include "presentation/TargetReticle.h"
#include "support/FakeReticleMatch.h"

namespace qel {
namespace {

constexpr int W = 320, H = 240;

using test::shared_window;

Image shoot(SceneTree& tree, const std::string& name) {
    GlCanvasRenderer renderer;
    if (!renderer.init()) return {};
    const TextureHandle target = renderer.create_render_target(W, H);
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {W, H});
    EXPECT_TRUE(renderer.begin_target(target, Color::black()));
    renderer.draw_frame(frame);
    Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "presentation";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / name).string(), shot);
    return shot;
}

// Anything drawn in a ring round the centre, between the disc's edge and the bracket's reach.
bool drawn_round(const Image& img, Vector2 c, float from, float to) {
    for (float r = from; r <= to; r += 1.0f)
        for (const Vector2 d : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}, Vector2{0.7f, 0.7f},
                                Vector2{-0.7f, 0.7f}, Vector2{0.7f, -0.7f}, Vector2{-0.7f, -0.7f}}) {
            const Color8 p = img.get_pixel(static_cast<int>(c.x + d.x * r), static_cast<int>(c.y + d.y * r));
            if (p.r + p.g + p.b > 60) return true;
        }
    return false;
}

TEST(ReticleScreen, SummonAndGateSpotsInTheVerdictsColour) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    struct Case {
        const char* name;
        bool summon;
        bool ok;
    };
    for (const Case& c :
         {Case{"reticle_summon_valid.png", true, true}, Case{"reticle_summon_refused.png", true, false},
          Case{"reticle_gate_valid.png", false, true}, Case{"reticle_gate_refused.png", false, false}}) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        // A summon (spell 65) or a gate (spell 4) aimed at a fixed pointer.
        auto m = std::make_shared<test::FakeReticleMatch>();
        m->pointer = {160, 150};
        m->unit_at = {60, 150};
        m->size = 32.0f;
        m->summoning = c.summon;
        m->targeting = !c.summon;
        m->chosen = c.summon ? 65 : 4;
        m->target = c.summon ? -1 : 4;
        m->ok = c.ok;
        Vector2 centre;
        float radius = 0;
        if (c.summon) {
            auto* r = tree.root()->add(std::make_unique<SummonReticle>(m));
            r->step(0.02);
            ASSERT_TRUE(r->is_visible());
            centre = r->spot().centre;
            radius = r->spot().size / 2;
            EXPECT_EQ(r->spot().valid, c.ok);
        } else {
            auto* r = tree.root()->add(std::make_unique<TargetReticle>(m));
            r->step(0.02);
            ASSERT_TRUE(r->active());
            ASSERT_FALSE(r->spots().empty());
            centre = r->spots()[0].centre;
            radius = r->spots()[0].radius;
            EXPECT_EQ(r->valid(), c.ok);
        }
        const Image shot = shoot(tree, c.name);
        ASSERT_FALSE(shot.empty());
        const Color8 at = shot.get_pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
        // Half-opaque verdict colour with the white glow added on top: that channel leads.
        if (c.ok) {
            EXPECT_GT(at.g, 150);
            EXPECT_GT(int(at.g), int(at.r) + 50);
        } else {
            EXPECT_GT(at.r, 150);
            EXPECT_GT(int(at.r), int(at.g) + 50);
        }
        EXPECT_NEAR(at.b, std::min(at.r, at.g), 12) << "the glow is white";
        // Far from the spot the arena stays black.
        const Color8 far = shot.get_pixel(static_cast<int>(centre.x + radius * 3), static_cast<int>(centre.y));
        EXPECT_LT(far.r + far.g + far.b, 30);
        // The bracket is drawn round the disc.
        EXPECT_TRUE(drawn_round(shot, centre, radius * 0.6f, radius * 1.4f));
    }
}

}  // namespace
}  // namespace qel

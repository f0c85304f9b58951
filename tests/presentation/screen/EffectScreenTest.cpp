// A fixed effect scene drawn by the GL renderer: overlapping blobs, a ring,
// puffs of the seven pooled kinds, a bolt, stun birds, a staff orb, the
// inversion lens over a checkerboard and an entrance frame. Pixels are
// checked at chosen points; the picture is kept as
// test-output/presentation/effects.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "../FxTestMatch.h"
#include "platform/gl/PixelNear.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "presentation/EntranceFx.h"
#include "presentation/GlowBlob.h"
#include "presentation/InversionLens.h"
#include "presentation/LightningField.h"
#include "presentation/PuffField.h"
#include "presentation/StaffEffects.h"
#include "presentation/StunBirds.h"

namespace qel {
namespace {

constexpr int W = 320, H = 240;
const Color8 CHECK_A{40, 40, 40, 255}, CHECK_B{200, 120, 60, 255};

using test::shared_window;

class Checkerboard : public Node2D {
public:
    Checkerboard() : Node2D("Checkerboard") { set_z_index(-100); }
    static Color8 at(int x, int y) { return ((x / 8 + y / 8) % 2) ? CHECK_B : CHECK_A; }

protected:
    void on_draw(CanvasCommandList& c) override {
        for (int y = 0; y < 120; y += 8)
            for (int x = 0; x < 160; x += 8) {
                const Color8 k = at(x, y);
                c.draw_rect(Rect2(static_cast<float>(x), static_cast<float>(y), 8, 8),
                            Color::from_rgba8(k.r, k.g, k.b));
            }
    }
};

class Blobs : public Node2D {
public:
    Blobs() : Node2D("Blobs") { GlowBlob::use_material(*this); }

protected:
    void on_draw(CanvasCommandList& c) override {
        GlowBlob::draw_blob(c, {240, 30}, 16, 256);
        GlowBlob::draw_blob(c, {280, 30}, 20, 200);
        GlowBlob::draw_blob(c, {292, 40}, 20, 200);  // overlapping: brighter where they meet
    }
};

class Ring : public Node2D {
public:
    Ring() : Node2D("Ring") { set_material(GlowBlob::ring_material()); }

protected:
    void on_draw(CanvasCommandList& c) override { GlowBlob::draw_ring(*this, c, {270, 200}, 30, -300); }
};

struct Wearer : StaffWearer {
    Vector2 staff_limb() const override { return {4, 0}; }
    float character_size() const override { return 32; }
    bool shown_facing_right() const override { return true; }
    std::optional<Color> secondary_colour() const override { return Color(0.3f, 0.8f, 1.0f); }
    bool wearer_visible() const override { return true; }
    bool unseen() const override { return false; }
    bool mounted() const override { return false; }
    const PixelTerrain* terrain() const override { return nullptr; }
    int seat() const override { return 0; }
    Vector2 centre_world() const override { return {120, 200}; }
    Node* unit_layer() const override { return nullptr; }
};

using test::near;

TEST(EffectScreen, FixedSceneDrawsAsExpected) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    GlCanvasRenderer renderer;
    ASSERT_TRUE(renderer.init());
    SceneTree tree;
    Node* root = tree.root();
    root->add(std::make_unique<Checkerboard>());
    root->add(std::make_unique<Blobs>());
    root->add(std::make_unique<Ring>());
    auto* game = root->add(std::make_unique<test::FxTestMatch>());
    PuffField* puffs = PuffField::of(game);
    const int kinds[7] = {PuffField::FIRE,  PuffField::SMOKE, PuffField::STORM,    PuffField::VINE,
                          PuffField::FROST, PuffField::STONE, PuffField::CLOCKWORK};
    for (int i = 0; i < 7; ++i) puffs->add(kinds[i], {184.0f + 18 * i, 130}, {0, 0}, 0, 2);
    LightningField::of(game)->add_bolt({170, 10}, {170, 100}, 20);
    auto* birds = root->add(std::make_unique<StunBirds>());
    birds->set_position({40, 220});
    birds->advance(0.3);
    Wearer wearer;
    auto* staff = root->add(std::make_unique<StaffEffects>());
    staff->setup(&wearer, StaffEffects::ORB, true);
    staff->set_position({120, 200});
    staff->frame(0.4);
    auto* lens = root->add(std::make_unique<InversionLens>());
    // Centred on the middle of pixel (80, 60), whose threshold is then exactly 0.
    lens->set_position({80.5f, 60.5f});
    lens->set_radius(30);
    lens->set_intensity(256);
    auto fx = std::make_unique<EntranceFx>();
    fx->set_kind("thunder");
    fx->preview = true;
    auto* entrance = root->add(std::move(fx));
    entrance->set_position({200, 236});
    entrance->frame(0.5);

    const TextureHandle target = renderer.create_render_target(W, H);
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {W, H});
    ASSERT_TRUE(renderer.begin_target(target, Color::black()));
    renderer.draw_frame(frame);
    const Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "presentation";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / "effects.png").string(), shot);

    // The lens centre: every channel c becomes 255 - c.
    const Color8 under = Checkerboard::at(80, 60);
    EXPECT_TRUE(near(shot, 80, 60, Color8{static_cast<std::uint8_t>(255 - under.r), static_cast<std::uint8_t>(255 - under.g),
                                          static_cast<std::uint8_t>(255 - under.b), 255}, 2));
    // Outside the lens the board is untouched.
    EXPECT_TRUE(near(shot, 10, 110, Checkerboard::at(10, 110), 1));
    // A blob's centre on black is (nearly) white; its rim adds nothing.
    EXPECT_TRUE(near(shot, 240, 30, Color8{255, 255, 255, 255}, 4));
    EXPECT_TRUE(near(shot, 240, 30 - 17, Color8{0, 0, 0, 255}, 1));
    // A puff frame's corner is transparent in the sheet: black shows through.
    EXPECT_TRUE(near(shot, 184 - 8, 130 - 8, Color8{0, 0, 0, 255}, 1));
    // ... and its middle is not.
    const Color8 mid = shot.get_pixel(184, 130);
    EXPECT_GT(mid.r + mid.g + mid.b, 60);
}

}  // namespace
}  // namespace qel

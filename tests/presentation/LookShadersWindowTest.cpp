// The looks' shaders drawn by the real renderer: the classic recolour gives
// the CPU rule's bytes, the tower outline its fill and rim, the glow the mean
// of the alpha around each point, the sea shading its rows in the item's own
// space. Runs under Xvfb; skips without GL 3.3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "WindowFixture.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/image/Image.h"
#include "platform/io/UserPaths.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/LookShaders.h"

namespace qel {
namespace {

// Draws small hand-made pictures through the look shaders on a real OpenGL renderer and compares
// the pixels read back with the values the rules ask for. Each test hands a picture and a material
// to the fixture's draw, which returns the finished target as an Image, so pixels can be checked
// by position. The expected colours come from ClassicRecolour on the CPU or are worked out in the
// test itself. Targets start clear, so a half-transparent result reads back already multiplied by
// its alpha.
class LookShadersWindow : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so draw can rely on an
    // initialised renderer. The content root has to be set before a test asks for its first
    // shader.
    void SetUp() override {
        if (!test::shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3";
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        LookShaders::reset();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
    }

    // Draws `picture` at (x, y) in w x h with the material, nearest sampling,
    // into a cleared target, and reads the target back.
    Image draw(const Image& picture, const ShaderMaterial& material, int tw, int th, Rect2 at, Transform2D xf = {}) {
        // The command list refers to the texture by its handle, so the release waits until the
        // list is drawn and the pixels are read.
        const TextureHandle tex = TextureRegistry::shared().create(picture);
        CanvasCommandList list;
        list.set_material(material);
        TextureDrawOptions o;
        o.filter = TextureFilter::NEAREST;
        list.draw_texture_rect(tex, at, o);
        const TextureHandle target = renderer->create_render_target(tw, th);
        EXPECT_TRUE(renderer->begin_target(target, Color::transparent()));
        renderer->draw_list(list, xf);
        Image out = renderer->read_pixels();
        TextureRegistry::shared().release(tex);
        return out;
    }

    std::unique_ptr<GlCanvasRenderer> renderer;
};

::testing::AssertionResult bytes_equal(Color8 got, Color8 want, int tol = 0) {
    // The channels widen to int before the subtraction, so 3 - 5 is -2 and not 254. The tolerance
    // holds for each channel by itself.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    // Without int() a uint8_t would be printed as a character instead of a number.
    return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << " want " << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a);
}

// In order, the colours that red, green, blue and grey keys turn into.
const ClassicRecolour::Palette PALETTE{
    {200, 30, 60, 255}, {10, 180, 90, 255}, {120, 70, 20, 255}, {230, 180, 150, 255}};

// There is no tolerance here: the shader must cut to whole numbers just as the CPU does. Key 4,
// green 77, becomes 10 * 77 / 256 = 3, 180 * 77 / 256 = 54 and 90 * 77 / 256 = 27, and is drawn
// opaque although its own alpha is 200.
TEST_F(LookShadersWindow, ClassicRecolourGivesTheCpuRulesBytes) {
    // Key shades, greys on both sides of 127, black, a clear texel, a kept colour.
    const std::vector<Color8> keys = {
        {255, 0, 0, 255},     {128, 0, 0, 255},     {1, 0, 0, 255},       {0, 255, 0, 255},     {0, 77, 0, 200},
        {0, 0, 255, 255},     {0, 0, 13, 130},      {0, 0, 0, 255},       {60, 60, 60, 255},    {126, 126, 126, 255},
        {127, 127, 127, 255}, {128, 128, 128, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}, {255, 0, 0, 127},
        {90, 40, 200, 255},   {255, 255, 0, 255}};
    const int n = static_cast<int>(keys.size());
    Image picture(n, 1);
    for (int i = 0; i < n; ++i) picture.set_pixel(i, 0, keys[i]);
    const Image shot = draw(picture, LookShaders::classic_recolour(PALETTE), n, 1, Rect2{0, 0, float(n), 1});
    ASSERT_EQ(shot.width(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(bytes_equal(shot.get_pixel(i, 0), ClassicRecolour::pixel(keys[i], PALETTE))) << "key " << i;
    // A black key comes out as the near black, a half-clear key as nothing.
    EXPECT_TRUE(bytes_equal(shot.get_pixel(7, 0), ClassicRecolour::NEAR_BLACK));
    // Key 14 has alpha 127, the highest value that still counts as clear; key 6 with alpha 130 is
    // drawn.
    EXPECT_EQ(shot.get_pixel(14, 0).a, 0);
}

TEST_F(LookShadersWindow, HalvedRecolourReadsTheTopLeftOfEachBlockLikeTheCpuBake) {
    Image picture(8, 2);
    for (int x = 0; x < 8; ++x) {
        // The even columns hold reds of 40, 90, 140 and 190, the texels that halving must pick.
        // The odd columns are green and the second row is blue, so a sample one texel off would
        // take another palette colour.
        picture.set_pixel(x, 0, x % 2 ? Color8{0, 200, 0, 255} : Color8{uint8_t(40 + 25 * x), 0, 0, 255});
        picture.set_pixel(x, 1, Color8{0, 0, 255, 255});
    }
    const Image shot = draw(picture, LookShaders::classic_recolour(PALETTE, true), 4, 1, Rect2{0, 0, 4, 1});
    const Image baked = ClassicRecolour::apply(picture, PALETTE, true);
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(bytes_equal(shot.get_pixel(x, 0), baked.get_pixel(x, 0))) << x;
}

// The strongest channel picks the palette colour, and the 10 of blue or 5 of red beside it changes
// nothing. Brightness 64 is half of the middle, so 200, 30, 60 becomes 100, 15, 30; brightness 255
// ends at white.
TEST_F(LookShadersWindow, LayeredColourShadesEachKeysColourByItsBrightness) {
    // Half-bright keys show their colour itself, dark keys darken it, bright ones lighten it.
    const std::vector<Color8> keys = {{128, 0, 0, 255},     {0, 128, 10, 255}, {5, 0, 128, 255},
                                      {128, 128, 128, 255}, {64, 0, 0, 255},   {255, 0, 0, 255}};
    Image picture(static_cast<int>(keys.size()), 1);
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) picture.set_pixel(i, 0, keys[i]);
    const Image shot = draw(picture, LookShaders::layered_colour(PALETTE), 6, 1, Rect2{0, 0, 6, 1});
    EXPECT_TRUE(bytes_equal(shot.get_pixel(0, 0), Color8{201, 30, 60, 255}, 2));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(1, 0), Color8{10, 181, 90, 255}, 2));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(2, 0), Color8{120, 70, 20, 255}, 2));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(3, 0), Color8{231, 181, 151, 255}, 2));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(4, 0), Color8{100, 15, 30, 255}, 2));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(5, 0), Color8{255, 255, 255, 255}, 2));
}

TEST_F(LookShadersWindow, TowerOutlineFillsTheSolidAndRimsItsFourNeighbours) {
    Image picture(6, 6);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) picture.set_pixel(x, y, {10, 10, 10, 255});
    picture.set_pixel(0, 5, {10, 10, 10, 120});  // half clear: neither solid nor rimmed
    const Color seat = Color::from_rgba8(200, 100, 255);
    const Image shot = draw(picture, LookShaders::tower_outline(seat), 6, 6, Rect2{0, 0, 6, 6});
    // The rim is the seat colour with 128 taken off the channels above 127: 200 gives 72, 255
    // gives 127 and 100 stays.
    const Color8 fill{200, 100, 255, 255}, rim{72, 100, 127, 255}, none{0, 0, 0, 0};
    EXPECT_TRUE(bytes_equal(shot.get_pixel(2, 2), fill));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(3, 3), fill));
    for (auto [x, y] : {std::pair{1, 2}, {4, 3}, {2, 1}, {3, 4}})
        EXPECT_TRUE(bytes_equal(shot.get_pixel(x, y), rim)) << x << "," << y;
    // Two diagonal neighbours, an empty corner and the half-clear texel all stay blank, so the rim
    // does not grow around corners.
    for (auto [x, y] : {std::pair{1, 1}, {4, 4}, {0, 0}, {0, 5}})
        EXPECT_TRUE(bytes_equal(shot.get_pixel(x, y), none)) << x << "," << y;
}

TEST_F(LookShadersWindow, GlowAlphaIsTheMeanOverSevenBySevenTexelsTimesTheColoursAlpha) {
    const int W = 20;
    Image picture(W, W);
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x)
            if (x >= 6 && x < 14 && y >= 8 && y < 12)
                picture.set_pixel(x, y, {255, 255, 255, uint8_t(40 + 20 * (x - 6))});
    const Color glow(0, 1, 0, 0.5f);
    const Image shot = draw(picture, LookShaders::alpha_glow(glow), W, W, Rect2{0, 0, float(W), float(W)});
    // The divisor is 49 even at the border, where texels outside the picture count as clear. At
    // (10, 10) four rows of alphas 60 to 180 add up to 3360, the mean is 68.6, and the glow's own
    // alpha of 0.5 leaves about 34.
    auto mean = [&](int cx, int cy) {
        double sum = 0;
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x)
                if (x >= 0 && y >= 0 && x < W && y < W) sum += picture.get_pixel(x, y).a / 255.0;
        return sum / 49.0;
    };
    for (auto [x, y] : {std::pair{10, 10}, {6, 8}, {3, 9}, {16, 13}, {10, 15}, {1, 1}}) {
        const double a = mean(x, y) * 0.5;
        EXPECT_NEAR(shot.get_pixel(x, y).a, a * 255.0, 1.5) << x << "," << y;
        if (a > 0.05) {
            EXPECT_NEAR(shot.get_pixel(x, y).g, a * 255.0, 1.5);  // drawn on clear: colour times alpha
        }
        // The picture is white, so a red of 0 shows that it lends the glow its alpha and not its
        // colour.
        EXPECT_EQ(shot.get_pixel(x, y).r, 0);
    }
}

// Texel 0 mixes halfway to (100, 147.5, 0) with alpha 0.5, which reads back as 50, 74, 0, 128.
// Texel 1 has about half alpha of its own, so its alpha falls to 64 and its colour shrinks with
// it.
TEST_F(LookShadersWindow, TintMixIsHalfwayInColourAndMultipliesAlpha) {
    Image picture(2, 1);
    picture.set_pixel(0, 0, {200, 40, 0, 255});
    picture.set_pixel(1, 0, {0, 0, 200, 128});
    const Image shot = draw(picture, LookShaders::tint_mix(Color(0, 1, 0, 0.5f)), 2, 1, Rect2{0, 0, 2, 1});
    // On a clear target the colour shows times its alpha.
    EXPECT_TRUE(bytes_equal(shot.get_pixel(0, 0), Color8{50, 74, 0, 128}, 2));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(1, 0), Color8{0, 32, 25, 64}, 2));
}

TEST_F(LookShadersWindow, SeaShadingDarkensByTheRowsOfTheItemsOwnSpace) {
    // The item sits 100 px up the target: its rows 116..164 are the target's 16..64.
    const Color top = Color::from_rgba8(40, 200, 240);
    Image white(1, 1, {255, 255, 255, 255});
    const Image shot = draw(white, LookShaders::sea_shading(top, 132, 164), 4, 80, Rect2{0, 100, 4, 80},
                            Transform2D::translation({0, -100}));
    // Row 47 lies at 147.5 in the item, 15.5 of 32 rows into the fade, so 200 becomes 103. If the
    // shader went by target rows, none of these would reach 132 and the whole strip would keep the
    // top colour.
    for (int row : {10, 31, 40, 47, 56, 63, 70}) {
        // Pixel centres: the target's row plus a half, plus the item's 100.
        const double t = std::clamp((row + 0.5 + 100 - 132) / 32.0, 0.0, 1.0);
        const Color8 want{uint8_t(std::lround(40 * (1 - t))), uint8_t(std::lround(200 * (1 - t))),
                          uint8_t(std::lround(240 * (1 - t))), 255};
        EXPECT_TRUE(bytes_equal(shot.get_pixel(1, row), want, 2)) << "row " << row;
    }
}

// Colours are taken at pixel centres, so the ends are not pure: row 0 lies at 0.5 / 64 and has
// already lost 2 of its red.
TEST_F(LookShadersWindow, SkyGradientRunsFromTopToBottomColour) {
    Image white(1, 1, {255, 255, 255, 255});
    const Image shot =
        draw(white, LookShaders::sky_gradient(Color(1, 0, 0), Color(0, 0, 1)), 2, 64, Rect2{0, 0, 2, 64});
    EXPECT_TRUE(bytes_equal(shot.get_pixel(0, 0), Color8{253, 0, 2, 255}, 3));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(0, 63), Color8{2, 0, 253, 255}, 3));
    EXPECT_TRUE(bytes_equal(shot.get_pixel(0, 32), Color8{126, 0, 129, 255}, 3));
}

TEST_F(LookShadersWindow, NeutralLandIsGreyOfItsOwnBrightnessAndKeepsAlpha) {
    Image picture(2, 1);
    picture.set_pixel(0, 0, {200, 60, 20, 255});
    picture.set_pixel(1, 0, {20, 160, 40, 255});
    const Image shot = draw(picture, LookShaders::terrain_neutral(), 2, 1, Rect2{0, 0, 2, 1});
    for (int x = 0; x < 2; ++x) {
        const Color8 in = picture.get_pixel(x, 0), p = shot.get_pixel(x, 0);
        const double lum = 0.299 * in.r + 0.587 * in.g + 0.114 * in.b;
        // For the first texel the brightness is 97.3, so a green of about 93 is expected. Red and
        // blue may differ a little, which leaves room for a slight tint.
        EXPECT_NEAR(p.g, lum * 0.96, 2.0);
        EXPECT_LT(std::abs(p.r - p.b), 20);
        EXPECT_EQ(p.a, 255);
    }
}

}  // namespace
}  // namespace qel

// The layered look's colours in a real window: a body piece keyed in
// half-bright red shows the outfit's primary colour, a darker grey face the
// skin colour darkened, as the layered colour rule gives them on the CPU;
// the mouth keeps its own colours. Runs under Xvfb; skips without GL 3.3.
// The picture is kept as test-output/looks/layered_colours.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/NullLookPorts.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/LayeredFigure.h"
#include "presentation/LookShaders.h"
#include "presentation/OutfitPictures.h"
#include "presentation/WendrelLook.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// The layered colour rule: the strongest channel picks the colour (a grey
// the skin), twice the key's brightness scales it, beyond 1 toward white.
Color8 layered_shade(Color8 key, Color8 primary, Color8 secondary, Color8 hair, Color8 skin) {
    const float r = key.r / 255.0f, g = key.g / 255.0f, b = key.b / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const Color8 base = hi - lo < 0.02f ? skin : (r >= g && r >= b) ? primary : (g >= b) ? secondary : hair;
    const float k = hi * 2.0f;
    auto ch = [k](uint8_t c) {
        const float v = c / 255.0f;
        const float s = k <= 1.0f ? v * k : v + (1.0f - v) * (k - 1.0f);
        return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(base.r), ch(base.g), ch(base.b), key.a};
}

::testing::AssertionResult near(Color8 got, Color8 want, int tol) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want "
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

TEST(LayeredColourWindow, LayeredPiecesShowTheOutfitsColoursAndTheMouthItsOwn) {
    const fs::path root = fs::temp_directory_path() / ("qel_layered_colour_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "shaders");
    fs::create_directories(root / "Layered");
    fs::copy_file(fs::path(QEL_CONTENT_DIR) / LookShaders::LAYERED_COLOUR, root / LookShaders::LAYERED_COLOUR);
    const Color8 body_key{128, 0, 0, 255}, face_key{90, 90, 90, 255}, mouth_colour{20, 160, 220, 255};
    ASSERT_TRUE(ImageIO::save_png((root / "Layered/body.png").string(), Image(40, 40, body_key)));
    ASSERT_TRUE(ImageIO::save_png((root / "Layered/face.png").string(), Image(24, 24, face_key)));
    ASSERT_TRUE(ImageIO::save_png((root / "Layered/mouth.png").string(), Image(8, 8, mouth_colour)));
    UserPaths::set_content_root(root);
    LookShaders::reset();
    OutfitPictures::reset_caches();

    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 320, 240)) {
        UserPaths::set_content_root({});
        fs::remove_all(root);
        GTEST_SKIP() << "no display or no OpenGL 3.3";
    }
    const Color8 primary{200, 40, 90, 255}, secondary{10, 180, 90, 255}, hair{120, 70, 20, 255},
        skin{230, 180, 150, 255};
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    Outfit o;
    o.pictures = {{"body", "Layered/body.png"}, {"face", "Layered/face.png"}};
    o.mouths = {"Layered/mouth.png"};
    o.primary_color = Color::from_rgba8(primary.r, primary.g, primary.b);
    o.secondary_color = Color::from_rgba8(secondary.r, secondary.g, secondary.b);
    o.hair_color = Color::from_rgba8(hair.r, hair.g, hair.b);
    o.skin_color = Color::from_rgba8(skin.r, skin.g, skin.b);
    p->set_outfit(o);
    p->position = Vec2(160.0f, 120.0f);
    auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, TextureRegistry::shared()));
    look->sync();
    ASSERT_TRUE(look->layered());
    for (int i = 0; i < 3; ++i) loop.frame(1.0 / 60);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image shot = loop.captured();
    ASSERT_FALSE(shot.empty());
    const fs::path out = fs::path(QEL_TEST_OUTPUT_DIR) / "looks";
    fs::create_directories(out);
    ImageIO::save_png((out / "layered_colours.png").string(), shot);

    // At half size: the body (-1, 7) covers 149..169 x 117..137, the face
    // (0, -6) 154..166 x 108..120 over it, the mouth (4, 1) 162..166 x 119..123.
    const Color8 body = shot.get_pixel(152, 132);
    const Color8 face = shot.get_pixel(157, 110);
    const Color8 mouth = shot.get_pixel(164, 121);
    EXPECT_TRUE(near(body, layered_shade(body_key, primary, secondary, hair, skin), 2)) << "body";
    EXPECT_TRUE(near(face, layered_shade(face_key, primary, secondary, hair, skin), 2)) << "face";
    EXPECT_TRUE(near(mouth, mouth_colour, 1)) << "the mouth as drawn";
    EXPECT_FALSE(near(body, body_key, 8)) << "the key colour itself would mean no shading";

    UserPaths::set_content_root({});
    LookShaders::reset();
    OutfitPictures::reset_caches();
    fs::remove_all(root);
}

}  // namespace
}  // namespace qel

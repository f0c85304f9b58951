// The match's background layer headless: the arena's sky and picture, the
// blur's steps and bounds, the forms' tints, and pictures that cannot be
// shown (missing, truncated, oversized): one line, the sky alone.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/MatchAssembly.h"
#include "match/Game.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ArenaBackdrop.h"
#include "presentation/LookShaders.h"
#include "presentation/MatchBackdrop.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// The three lists run in parallel: index i in each describes the same shape, and a higher index
// was drawn later, so on top.
struct Drawn {
    std::vector<std::optional<ShaderMaterial>> materials;  // before each shape, in order
    std::vector<Rect2> shapes;
    std::vector<bool> textured;
};

// Turns the command list into shapes with the material in force at each. A material stays current
// until the next SetMaterial, so it is carried along and copied for each shape. Only plain and
// textured rectangles are gathered; a polygon leaves no entry, which the last test relies on.
Drawn record(MatchBackdrop& b) {
    CanvasCommandList c;
    b.draw_backdrop(c);
    Drawn d;
    std::optional<ShaderMaterial> current;
    for (const CanvasCommand& cmd : c.commands()) {
        if (const auto* m = std::get_if<canvas::SetMaterial>(&cmd)) current = m->material;
        if (const auto* r = std::get_if<canvas::RectShape>(&cmd)) {
            d.materials.push_back(current);
            d.shapes.push_back(r->rect);
            d.textured.push_back(false);
        }
        if (const auto* t = std::get_if<canvas::TextureRect>(&cmd)) {
            d.materials.push_back(current);
            d.shapes.push_back(t->rect);
            d.textured.push_back(true);
        }
    }
    return d;
}

// An empty string means that no material was set, and "?" that the registry has no source for the
// handle; neither can be mistaken for a shader's name.
std::string shader_name(const std::optional<ShaderMaterial>& m) {
    if (!m) return "";
    const ShaderSource* s = ShaderRegistry::shared().source(m->shader);
    return s ? s->name : "?";
}

class BackdropTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time apart. The
    // shaders are copied so that a test can delete them without touching the content folder.
    // LookShaders is reset after the root changes, so that shaders are looked up in the new
    // folder.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qel_backdrop_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "shaders");
        for (const char* f : {"sky_gradient.glsl", "backdrop_blur.glsl", "arcane_tint.glsl", "fire_backdrop.glsl"})
            fs::copy_file(fs::path(QEL_CONTENT_DIR) / "shaders" / f, dir / "shaders" / f);
        UserPaths::set_content_root(dir);
        LookShaders::reset();
    }
    void TearDown() override {
        UserPaths::set_content_root({});
        LookShaders::reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    // A registry for each test. The backdrops that use it are locals of the test bodies, so they
    // are gone before the fixture destroys it.
    TextureRegistry textures;
};

TEST(ArenaBackdropTest, ClassicArenasTakeTheirSkyAndPictureOthersTheDefaults) {
    struct Case {
        const char* arena;
        const char* picture;  // empty: none
        float offset;
    };
    // The last two rows, an unknown name and an empty one, both give no picture and no offset.
    const Case cases[] = {
        {"Grassy Hills", "Map Assets/Maps/Map Backgrounds/GrassyMapBackground.png", 0},
        {"Arcane Crystals", "Map Assets/Maps/Map Backgrounds/ArcaneCrystalsMapBackground.png", -300},
        {"Ashen Shrines", "Map Assets/Maps/Map Backgrounds/AshenShrinesMapBackground.png", 0},
        {"Redur'o Dudizera", "Map Assets/Maps/Map Backgrounds/GiantsMountainMapBackground.png", 0},
        {"Nowhere At All", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const ArenaBackdrop b = ArenaBackdrop::for_arena(c.arena);
        EXPECT_EQ(b.background_texture, c.picture) << c.arena;
        EXPECT_FLOAT_EQ(b.background_offset_y, c.offset) << c.arena;
    }
    const ArenaBackdrop grassy = ArenaBackdrop::for_arena("Grassy Hills");
    EXPECT_EQ(grassy.sky_top_color, ArenaBackdrop::DEFAULT_SKY_TOP);
    EXPECT_EQ(grassy.sky_bottom_color, ArenaBackdrop::DEFAULT_SKY_BOTTOM);
    EXPECT_EQ(ArenaBackdrop::for_arena("Nowhere At All").sky_top_color, ArenaBackdrop::DEFAULT_SKY_TOP);
    EXPECT_EQ(ArenaBackdrop::for_arena("Graveyard").sky_top_color, Color::from_rgba8(33, 45, 33));
}

TEST_F(BackdropTest, TheSkyCoversTheViewAndThePictureStandsOnItsBottomThroughTheBlur) {
    ASSERT_TRUE(ImageIO::save_png((dir / "back.png").string(), Image(480, 135, Color8{10, 20, 30, 255})));
    MatchBackdrop b(textures);
    // Stands in for a window: the layer takes the size of its view from this function.
    b.viewport_size = [] { return Vector2{960, 540}; };
    ArenaBackdrop look;
    look.sky_top_color = Color(1, 0, 0);
    look.sky_bottom_color = Color(0, 0, 1);
    look.background_texture = "back.png";
    look.background_offset_y = 10;
    b.set_backdrop(look);
    const Drawn d = record(b);
    ASSERT_EQ(d.shapes.size(), 2u);
    EXPECT_EQ(shader_name(d.materials[0]), "sky_gradient");
    EXPECT_EQ(std::get<Color>(*d.materials[0]->param("top_color")), Color(1, 0, 0));
    EXPECT_EQ(std::get<Color>(*d.materials[0]->param("bottom_color")), Color(0, 0, 1));
    EXPECT_EQ(d.shapes[0], (Rect2{0, 0, 960, 540}));
    // 480 x 135 covers 960 x 540 at 4x: 1920 x 540, centred, its top moved down by 10 x 4.
    EXPECT_TRUE(d.textured[1]);
    EXPECT_EQ(shader_name(d.materials[1]), "backdrop_blur");
    EXPECT_FLOAT_EQ(std::get<float>(*d.materials[1]->param("blur_amount")), 1.0f);
    // The scale is the larger of 960 / 480 = 2 and 540 / 135 = 4, so that no gap is left. Centring
    // gives x = (960 - 1920) / 2 = -480, and the offset is scaled too: y = 10 * 4 = 40.
    EXPECT_EQ(d.shapes[1], (Rect2{-480, 40, 1920, 540}));
    // A picture taller than the view and moved up: its lower part fills the view.
    ASSERT_TRUE(ImageIO::save_png((dir / "tall.png").string(), Image(960, 840, Color8{10, 20, 30, 255})));
    look.background_texture = "tall.png";
    look.background_offset_y = -300;
    b.set_backdrop(look);
    // The scale is 1 here, as the width fits exactly. The top lies at -300 and the bottom at -300
    // + 840 = 540, the lower edge of the view.
    EXPECT_EQ(record(b).shapes[1], (Rect2{0, -300, 960, 840}));
}

TEST_F(BackdropTest, BlurStepsByATenthWithinZeroToFive) {
    MatchBackdrop b(textures);
    // 2.34 rounds down to 2.3 and 0.05 rounds up to 0.1; -1 and 9 are cut to the ends of the
    // range. NaN compares false with every number, so limits alone cannot place it, and it gives
    // 1, the default.
    const std::pair<float, float> cases[] = {{2.34f, 2.3f}, {0.05f, 0.1f}, {-1, 0}, {9, 5}, {NAN, 1}};
    for (auto [in, want] : cases) {
        b.set_background_blur(in);
        EXPECT_NEAR(b.background_blur(), want, 1e-6) << in;
        // The material must change together with the stored value, since it is what the shader
        // gets.
        EXPECT_NEAR(std::get<float>(*b.blur_material().param("blur_amount")), want, 1e-6);
    }
}

TEST_F(BackdropTest, TheMatchsBlurAndPictureTakeThePlaceOfTheArenasOwn) {
    // The two pictures differ in width, 40 against 60, so the width of the current texture tells
    // which one is shown.
    ASSERT_TRUE(ImageIO::save_png((dir / "arena.png").string(), Image(40, 20, Color8{10, 20, 30, 255})));
    ASSERT_TRUE(ImageIO::save_png((dir / "chosen.png").string(), Image(60, 20, Color8{30, 20, 10, 255})));
    MatchBackdrop b(textures);
    ArenaBackdrop look;
    look.background_texture = "arena.png";
    b.set_backdrop(look);
    Game game{MatchRules{}};
    // No match is played, on purpose: the backdrop follows a bare controller's theme.
    MatchAssembly::bind_controller_only(game);
    // The backdrop is in no scene tree here, so each change to the game's dressing reaches it only
    // through another call of follow().
    b.follow(game);
    EXPECT_FLOAT_EQ(b.background_blur(), 1.0f) << "the match's default";
    EXPECT_EQ(textures.width(b.picture()), 40);
    game.dressing().set_background_blur(3.2);
    game.dressing().set_background_texture("chosen.png");
    b.follow(game);
    EXPECT_NEAR(std::get<float>(*b.blur_material().param("blur_amount")), 3.2f, 1e-6);
    EXPECT_EQ(textures.width(b.picture()), 60);
    game.dressing().set_background_texture("");
    b.follow(game);
    EXPECT_EQ(textures.width(b.picture()), 40) << "none named: the arena's own again";
}

TEST_F(BackdropTest, PicturesThatCannotBeShownLogOneLineAndLeaveTheSky) {
    std::ofstream(dir / "truncated.png", std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    // Only the width is large; with a height of 2 the file stays small and quick to write.
    ASSERT_TRUE(ImageIO::save_png((dir / "huge.png").string(), Image(4200, 2, Color8{1, 2, 3, 255})));
    for (const char* name : {"missing.png", "truncated.png", "huge.png"}) {
        // A new capture for each name, so the count of one below belongs to one picture. It is
        // read after drawing, so drawing must not log the failure a second time.
        LogCapture log;
        MatchBackdrop b(textures);
        ArenaBackdrop look;
        look.background_texture = name;
        b.set_backdrop(look);
        EXPECT_FALSE(b.picture().valid()) << name;
        const Drawn d = record(b);
        ASSERT_EQ(d.shapes.size(), 1u) << name;
        EXPECT_EQ(shader_name(d.materials[0]), "sky_gradient");
        EXPECT_EQ(log.errors_and_warnings(), 1u) << name;
    }
}

TEST_F(BackdropTest, TheFormsTintsDrawOverTheBackdropAsTheirTagsSay) {
    SceneTree tree;
    auto* b = tree.root()->add(std::make_unique<MatchBackdrop>(textures));
    EXPECT_EQ(b->name(), "BackgroundLayer");
    EXPECT_EQ(record(*b).shapes.size(), 1u);
    // The node's name alone selects this tint: it carries no tags. The fire tint below names its
    // shader in a tag, as a path without the extension.
    b->make_child<Node>("ArcaneTint");
    Drawn d = record(*b);
    ASSERT_EQ(d.shapes.size(), 2u);
    EXPECT_EQ(shader_name(d.materials[1]), "arcane_tint");
    Node* fire = b->make_child<Node>("FireTint");
    fire->set_tag("shader", "shaders/fire_backdrop");
    fire->set_tag("over_neutral", true);
    fire->set_tag("amount", 0.5);
    d = record(*b);
    ASSERT_EQ(d.shapes.size(), 3u);
    EXPECT_EQ(shader_name(d.materials[2]), "fire_backdrop");
    EXPECT_FLOAT_EQ(std::get<float>(*d.materials[2]->param("amount")), 0.5f);
    // The tag is set as a bool but reaches the shader as the integer 1.
    EXPECT_EQ(std::get<int>(*d.materials[2]->param("over_neutral")), 1);
    // A hidden tint is skipped while its node and its other tags stay, so it can be shown again
    // further down.
    fire->set_tag("visible", false);
    EXPECT_EQ(record(*b).shapes.size(), 2u);
    // A tint without its shader file is left out; a sky without one is a plain gradient.
    fs::remove(dir / "shaders" / "arcane_tint.glsl");
    fs::remove(dir / "shaders" / "sky_gradient.glsl");
    LookShaders::reset();
    b->set_backdrop({});
    fire->set_tag("visible", true);
    CanvasCommandList c;
    b->draw_backdrop(c);
    // The list is read directly because record() passes over polygons. The first corner carries
    // the top colour and the last the bottom one.
    const auto polys = c.of_kind<canvas::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->colors.front(), ArenaBackdrop::DEFAULT_SKY_TOP);
    EXPECT_EQ(polys[0]->colors.back(), ArenaBackdrop::DEFAULT_SKY_BOTTOM);
    EXPECT_EQ(record(*b).shapes.size(), 1u) << "the fire tint, over nothing left of the arcane one";
}

}  // namespace
}  // namespace qel

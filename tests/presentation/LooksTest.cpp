// The looks of a match, headless: the recolour rule, the composed head and
// its frames, the figure's offsets, scale and held facing, the sea's layers
// and the arena border, the arena's water colours.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/NullLookPorts.h"
#include "core/Water.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ArenaTheme.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/DecoyLook.h"
#include "presentation/OutfitAnimator.h"
#include "presentation/OutfitPictures.h"
#include "combat/Projectile.h"
#include "presentation/MinionLook.h"
#include "presentation/SeaLayers.h"
#include "presentation/ShotLook.h"
#include "platform/gfx/SheetAnimation.h"
#include "presentation/WaterBorder.h"
#include "presentation/WendrelLook.h"
#include "units/Creature.h"

namespace qel {
namespace {

// Checks the looks without a window, by reading the draw commands, baked pictures and sprite
// placements they produce. Most tests build a small scene of game objects, attach a look, change
// the object's state, call sync or advance and inspect the result; drawn forces a fresh command
// list and picks out one kind of command. Tests that need art write plain coloured pictures into a
// folder of their own or point the content root at the real one, and because that root and the
// picture caches are shared by the process, they are set back afterwards. Pure rules such as
// poses, recolouring and border dashes are tested as plain functions.
template <typename T>
std::vector<const T*> drawn(CanvasItem& item) {
    // Marking the item first makes it record again from its present state. The pointers returned
    // lead into the item's own command list, so they should be used before it is drawn again.
    item.queue_redraw();
    item.update_drawing();
    return item.commands().of_kind<T>();
}

// A content folder of its own per test, for pictures the test lays out.
class LooksFolder : public ::testing::Test {
protected:
    // The test name and the process id keep tests that run side by side out of each other's
    // folders. The caches are emptied after the root changes, so pictures of an earlier test under
    // the same path are not found again.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("qel_looks_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        UserPaths::set_content_root(dir);
        OutfitPictures::reset_caches();
    }
    // The root and the caches let go of the folder before it is deleted.
    void TearDown() override {
        UserPaths::set_content_root({});
        OutfitPictures::reset_caches();
        std::filesystem::remove_all(dir);
    }
    // A picture of one colour at a content path.
    void put(const std::string& path, Color8 c, int w = 64, int h = 64) {
        // A failed assertion in here leaves put but not the calling test, which then goes on and
        // fails where the picture is missed.
        std::filesystem::create_directories((dir / path).parent_path());
        ASSERT_TRUE(ImageIO::save_png((dir / path).string(), Image(w, h, c)));
    }
    std::filesystem::path dir;
};

// Products are divided by 256 and cut, so a full key of 255 turns 200 into 199. Greys below 127
// use twice their value: grey 100 turns skin 240 into 240 * 200 / 256 = 187. From 127 up the
// results follow (skin * (255 - k) + 255 * k) / 256 with k = 2 * (grey - 127): grey 191 gives k =
// 128 and turns 240 into 246, and grey 255 ends at 254.
TEST(ClassicRecolour, KeyColoursTakeTheOutfitColoursInWholeNumbers) {
    ClassicRecolour::Palette p;
    p.primary = {200, 100, 50, 255};
    p.secondary = {10, 220, 30, 255};
    p.hair = {90, 60, 250, 255};
    p.skin = {240, 180, 120, 255};
    struct Case {
        Color8 in, out;
        const char* what;
    };
    const Case cases[] = {
        {{128, 0, 0, 255}, {100, 50, 25, 255}, "red shade: primary * r / 256"},
        {{255, 0, 0, 200}, {199, 99, 49, 255}, "key pixels are drawn opaque"},
        {{0, 64, 0, 255}, {2, 55, 7, 255}, "green shade: secondary"},
        {{0, 0, 128, 255}, {45, 30, 125, 255}, "blue shade: hair"},
        {{100, 100, 100, 255}, {187, 140, 93, 255}, "grey below 127: skin * 2r / 256"},
        {{127, 127, 127, 255}, {239, 179, 119, 255}, "grey 127: k = 0"},
        {{191, 191, 191, 255}, {246, 216, 187, 255}, "grey above 127 approaches white"},
        {{255, 255, 255, 255}, {254, 254, 254, 255}, "the brightest grey comes within one of white"},
        {{0, 0, 0, 255}, {1, 1, 0, 255}, "a key colour that comes out black"},
        {{1, 0, 0, 255}, {1, 1, 0, 255}, "a dark red whose result is black"},
        {{120, 80, 40, 255}, {120, 80, 40, 255}, "other colours stay"},
        {{255, 0, 0, 127}, {0, 0, 0, 0}, "alpha below a half is transparent"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassicRecolour::pixel(c.in, p), c.out) << c.what;
}

// Odd sizes round up, so 5 x 3 becomes 3 x 2 and the last column and row survive: source (4, 2)
// lands at (2, 1). The green at (1, 0) is skipped, and its neighbour at (2, 0) is clear. The
// default palette gives 254 for a full key, which is 255 * 255 / 256.
TEST(ClassicRecolour, HalvingBakesEveryOtherPixel) {
    Image img(5, 3, Color8{0, 0, 0, 0});
    img.set_pixel(0, 0, {255, 0, 0, 255});
    img.set_pixel(1, 0, {0, 255, 0, 255});
    img.set_pixel(4, 2, {0, 0, 255, 255});
    const Image half = ClassicRecolour::apply(img, ClassicRecolour::Palette{}, true);
    ASSERT_EQ(half.width(), 3);
    ASSERT_EQ(half.height(), 2);
    EXPECT_EQ(half.get_pixel(0, 0), (Color8{254, 254, 254, 255}));
    EXPECT_EQ(half.get_pixel(1, 0).a, 0);
    EXPECT_EQ(half.get_pixel(2, 1), (Color8{254, 254, 254, 255}));
}

TEST_F(LooksFolder, FramesCountAnUnbrokenRunAndWrapBothWays) {
    const std::string base = "Character Sprites/Original/staff/3";
    put(base + ".png", {10, 0, 0, 255});
    put(base + "_f1.png", {20, 0, 0, 255});
    put(base + "_f2.png", {30, 0, 0, 255});
    // Frame 3 is absent, so the count stops there and this picture is not reached.
    put(base + "_f4.png", {50, 0, 0, 255});
    EXPECT_EQ(OutfitPictures::frame_count("staff", 3), 3);
    // A piece that is not worn and a piece without a picture both report one frame, so code that
    // divides by the count never meets zero.
    EXPECT_EQ(OutfitPictures::frame_count("staff", -1), 1);
    EXPECT_EQ(OutfitPictures::frame_count("staff", 9), 1) << "a missing piece";
    // The frame is taken modulo the three that exist, also below zero: 5 and -1 both lead to frame
    // 2, whose red is 30.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 10}, {5, 30}, {-1, 30}};
    for (auto [frame, red] : cases) {
        auto pic = OutfitPictures::original_frame("staff", 3, frame);
        ASSERT_TRUE(pic) << frame;
        EXPECT_EQ(pic->get_pixel(0, 0).r, red) << frame;
    }
    EXPECT_FALSE(OutfitPictures::original_texture("staff", -1));
    EXPECT_FALSE(OutfitPictures::original_texture("staff", 9));
}

TEST_F(LooksFolder, TheHeadIsComposedOnItsCanvasAndCroppedEvenly) {
    // A 3 x 3 dot at (5, 7) of the head picture, drawn at y 16.
    Image dot(64, 64);
    for (int y = 7; y < 10; ++y)
        for (int x = 5; x < 8; ++x) dot.set_pixel(x, y, {0, 0, 200, 255});
    std::filesystem::create_directories(dir / "Character Sprites/Original/head");
    ASSERT_TRUE(ImageIO::save_png((dir / "Character Sprites/Original/head/0.png").string(), dot));
    // Each layer is a piece, its number and the row it is drawn at. The dot's row 7 plus 16 gives
    // canvas row 23. There is no picture for the hat, and the head must still be composed without
    // it.
    const std::vector<Outfit::Layer> layers = {{"head", 0, 16}, {"hat", 4, 16}};
    auto whole = OutfitPictures::original_picture(OutfitPictures::framed(layers));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 64);
    EXPECT_EQ(whole->height(), 96);
    EXPECT_EQ(whole->get_pixel(5, 23).b, 200);
    auto cropped = OutfitPictures::original_picture(OutfitPictures::framed(layers), true);
    ASSERT_TRUE(cropped);
    // Box (5, 23, 3, 3) widens to (4, 22, 4, 4).
    EXPECT_EQ(cropped->width(), 4);
    EXPECT_EQ(cropped->height(), 4);
    EXPECT_EQ(cropped->get_pixel(1, 1).b, 200);
    EXPECT_FALSE(OutfitPictures::original_picture(OutfitPictures::framed({{"hat", 4, 16}}))) << "nothing to draw";
}

// Lays out one small set of pieces for the figure tests. Each piece has a colour that tells it
// apart in the baked result, and a test may add frames or a tower picture on top.
class WendrelLookTest : public LooksFolder {
protected:
    void SetUp() override {
        LooksFolder::SetUp();
        const std::string o = "Character Sprites/Original/";
        put(o + "robe/0.png", {200, 0, 0, 255});
        put(o + "staff/0.png", {0, 200, 0, 255});
        put(o + "glove/0.png", {0, 0, 200, 255});
        // The head fills 8 rows and the beard further down 4, so the canvas row where the mouths
        // are drawn holds nothing else that could be counted.
        put(o + "head/0.png", {127, 127, 127, 255}, 64, 8);
        put(o + "foot_front/0.png", {40, 40, 40, 255});
        put(o + "foot_back/0.png", {40, 40, 40, 255});
        put(o + "beard/55.png", {0, 0, 90, 255}, 64, 4);
        put(o + "lich_head/0.png", {10, 200, 30, 255}, 64, 8);
        // Mouth n is a 1 x 1 pixel of red n + 1, at x n.
        for (int m = 0; m < 6; ++m) {
            Image mouth(64, 64);
            mouth.set_pixel(m, 40, {static_cast<uint8_t>(m + 1), 0, 0, 255});
            std::filesystem::create_directories(dir / (o + "mouth"));
            ASSERT_TRUE(ImageIO::save_png((dir / (o + "mouth/" + std::to_string(m) + ".png")).string(), mouth));
        }
    }
    // A beard of -1 means none. The primary colour is full red, so red keys keep their hue and
    // lose at most one step to the division.
    Outfit outfit(int beard = -1) {
        Outfit o;
        o.original = {{"robe", 0}, {"head", 0}, {"staff", 0}, {"glove", 0}, {"beard", beard}};
        o.primary_color = Color(1, 0, 0);
        return o;
    }
    // Before the tree: looks release their pictures into it.
    TextureRegistry textures;
    SceneTree tree;
};

// A quarter of the size sets the distance of the head and hands from the centre: 8 for size 32 and
// 16 for size 64. Pieces are 64 px wide, so size 32 is drawn at half scale from pictures baked at
// 32 px.
TEST_F(WendrelLookTest, SizeSetsOffsetsScaleAndHalving) {
    struct Case {
        double size;
        float quarter, scale;
        bool halve;
    };
    for (const Case c : {Case{32, 8, 0.5f, true}, Case{64, 16, 1.0f, false}}) {
        auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        p->set_outfit(outfit());
        p->CHARACTER_SIZE = c.size;
        auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
        look->sync();
        EXPECT_EQ(look->base_offset(WendrelLook::HEAD), (Vector2{0, -c.quarter})) << c.size;
        EXPECT_EQ(look->base_offset(WendrelLook::STAFF), (Vector2{-c.quarter, 0})) << c.size;
        EXPECT_EQ(look->base_offset(WendrelLook::GLOVE), (Vector2{c.quarter, 0})) << c.size;
        EXPECT_FLOAT_EQ(look->part_scale(), c.scale);
        EXPECT_EQ(look->halve(), c.halve);
        // The robe covers size x size around the centre, whatever it was baked at.
        const Rect2 r = look->sprite(WendrelLook::ROBE)->drawn_rect();
        EXPECT_FLOAT_EQ(r.size.x, static_cast<float>(c.size));
        EXPECT_EQ(look->baked(WendrelLook::ROBE)->width(), c.halve ? 32 : 64);
        // Facing right the staff hand sits at -s/4 + its limb, at rest s/8; mirrored facing left.
        EXPECT_FLOAT_EQ(look->_limb_staff.x, c.quarter / 2);
        EXPECT_FLOAT_EQ(look->sprite(WendrelLook::STAFF)->position().x, -c.quarter + look->_limb_staff.x);
        p->facing_right = false;
        look->sync();
        EXPECT_FLOAT_EQ(look->sprite(WendrelLook::STAFF)->position().x, c.quarter - look->_limb_staff.x);
        EXPECT_TRUE(look->sprite(WendrelLook::STAFF)->flip_h());
        // A red robe piece of 200 takes the primary colour.
        EXPECT_EQ(look->baked(WendrelLook::ROBE)->get_pixel(3, 3), (Color8{199, 0, 0, 255}));
        look->queue_free();
        p->queue_free();
        // The queued nodes go when the tree runs a frame, so the next size starts with a new
        // player and a new look.
        tree.run_frame(0.0);
    }
}

// Twelve combinations: each of six seats with and without the beard. The seat number chooses the
// mouth, and each mouth marks a column of its own.
TEST_F(WendrelLookTest, SeatsShowTheirMouthsUnlessABeardMasksIt) {
    for (int seat = 0; seat < 6; ++seat)
        for (int beard : {-1, 55}) {
            auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
            p->set_player_index(seat);
            p->set_outfit(outfit(beard));
            WendrelLook look(*p, textures);
            look.sync();
            const Image* head = look.baked(WendrelLook::HEAD);
            ASSERT_TRUE(head);
            // Mouth pixel at (seat, 32 + 40) of the canvas, halved to (seat / 2, 36).
            int mouths = 0;
            // Presence is judged by alpha, since the mouths are almost black: seat 0's red of 1
            // comes out of the recolour as the near black, which is still opaque.
            for (int x = 0; x < head->width(); ++x)
                if (head->get_pixel(x, 36).a) ++mouths;
            if (beard == 55) {
                EXPECT_EQ(mouths, 0) << seat;
            } else if (seat % 2 == 0) {
                // Halving keeps the even columns, so a mouth in an odd column is lost and nothing
                // is expected of those seats. Seat 4's mouth moves from column 4 to column 2.
                EXPECT_EQ(mouths, 1) << seat;
            }
            p->queue_free();
            tree.run_frame(0.0);
        }
}

TEST_F(WendrelLookTest, ALichShowsOnlyTheLichHead) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    p->is_lich = true;
    WendrelLook look(*p, textures);
    look.sync();
    // Row 8 of the halved head is canvas row 16, the top row of the lich head. Its colour mixes
    // all three channels, so the recolour leaves it as it is and it can be recognised exactly.
    EXPECT_EQ(look.baked(WendrelLook::HEAD)->get_pixel(0, 8), (Color8{10, 200, 30, 255})) << "not a key colour";
    // Switching back and forth shows that sync notices the change each time and does not keep the
    // first head it baked.
    p->is_lich = false;
    look.sync();
    EXPECT_NE(look.baked(WendrelLook::HEAD)->get_pixel(0, 8).g, 200);
    p->is_lich = true;
    look.sync();
    EXPECT_EQ(look.baked(WendrelLook::HEAD)->get_pixel(0, 8).g, 200);
    EXPECT_TRUE(look.sprite(WendrelLook::ROBE)->is_visible());
}

TEST_F(WendrelLookTest, APrivateAimHoldsTheFacingFromItsStart) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    p->is_active = true;
    bool hidden = true;
    WendrelLook look(*p, textures);
    look.turn_private = [&] { return hidden; };
    // This sync before the aim gives the look the facing it will hold; the turn to the left comes
    // after the aim has begun.
    look.sync();
    ASSERT_TRUE(look.shown_facing_right());
    p->set_phase(Player::Phase::AIM);
    p->facing_right = false;
    look.sync();
    EXPECT_TRUE(look.shown_facing_right()) << "held while the aim is private";
    hidden = false;
    look.sync();
    EXPECT_FALSE(look.shown_facing_right());
    // The machine that aims shows its own pointer's side.
    p->ui_aim_on = true;
    p->ui_facing = true;
    look.sync();
    EXPECT_TRUE(look.shown_facing_right());
}

// The sea is hung under a Water node and takes its surface row from there. Wave tiles are told
// from the layer bodies by their texture handle.
TEST(SeaLayersTest, TilesCoverTheSeaAndTheBodyFollowsTheLayerTable) {
    TextureRegistry textures;
    SceneTree tree;
    auto* water = tree.root()->make_child<Water>();
    auto* sea = water->add(std::make_unique<SeaLayers>(textures));
    EXPECT_TRUE(drawn<canvas::TextureRect>(*sea->back_plane()).empty()) << "no waves, no sea";
    const TextureHandle wave = textures.create_blank(100, 20);
    sea->set_waves({wave});
    sea->advance(1.0);  // scroll 30
    const auto back = drawn<canvas::TextureRect>(*sea->back_plane());
    // Layer 1: s = fmod(30 * 0.4, 100) = 12; x from -500 - 200 - 12 while below 1920 + 500 + 100.
    std::vector<float> xs;
    for (const auto* t : back)
        if (t->texture == wave && t->rect.position.y == static_cast<float>(water->water_y_position))
            xs.push_back(t->rect.position.x);
    ASSERT_FALSE(xs.empty());
    EXPECT_FLOAT_EQ(xs.front(), -712);
    EXPECT_LT(xs.back(), 2520);
    // Tiles are 100 px apart, so from -712 the last one starts at 2488. One more would start at
    // 2588, past the end, and one fewer would leave a gap at the right.
    EXPECT_GE(xs.back() + 100, 2520 - 100);
    EXPECT_EQ(sea->back_plane()->z_index(), -1);
    EXPECT_EQ(sea->front_plane()->z_index(), 30);
    // Three layers in the back, each a body and its tiles.
    int bodies = 0;
    for (const auto* t : back)
        if (t->texture != wave) ++bodies;
    EXPECT_EQ(bodies, 3);
    // Without the gradient the front plane still holds one layer body, so the water does not end
    // up as bare wave lines.
    sea->gradient_enabled = false;
    int front_bodies = 0;
    for (const auto* t : drawn<canvas::TextureRect>(*sea->front_plane()))
        if (t->texture != wave) ++front_bodies;
    EXPECT_EQ(front_bodies, 1) << "layer 5 always draws its body";
}

TEST(SeaLayersTest, TheClassicBodyIsShadedFromTheTopColourToBlackAroundTheFloor) {
    // The shading is looked up under the content root, so the real content is set before the sea
    // is drawn.
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    TextureRegistry textures;
    SceneTree tree;
    auto* water = tree.root()->make_child<Water>();
    auto* sea = water->add(std::make_unique<SeaLayers>(textures));
    sea->set_waves({textures.create_blank(64, 16)});
    sea->original_gradient = true;
    water->water_y_position = 700;
    sea->water_body_color = Color::from_rgba8(0x2B, 0xF5, 0xF8);
    const float floor = static_cast<float>(water->floor_y_position);
    // The whole front plane goes through the shading: the material first, the plain white body under it.
    const auto materials = drawn<canvas::SetMaterial>(*sea->front_plane());
    // Two material commands are expected, one that starts the shading and one with no material
    // that ends it. Without the second, whatever is drawn next in the list would be shaded too.
    ASSERT_EQ(materials.size(), 2u);
    ASSERT_TRUE(materials[0]->material);
    const ShaderMaterial& m = *materials[0]->material;
    EXPECT_TRUE(m.shader.valid());
    EXPECT_EQ(std::get<Color>(*m.param("top_color")), sea->water_body_color);
    // The fade is centred on the floor and 128 rows high. Its place follows the floor and not the
    // water's surface, which was moved to 700 above.
    EXPECT_FLOAT_EQ(std::get<float>(*m.param("row_from")), floor - 64);
    EXPECT_FLOAT_EQ(std::get<float>(*m.param("row_to")), floor + 64);
    EXPECT_FALSE(materials[1]->material) << "the shading ends with the plane";
    const auto rects = drawn<canvas::RectShape>(*sea->front_plane());
    // One white rectangle is enough: the colour comes from the shader, and white leaves it
    // unchanged.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->color, Color::white());
    // The back plane and a sea without the classic body are not shaded.
    EXPECT_TRUE(drawn<canvas::SetMaterial>(*sea->back_plane()).empty());
    sea->original_gradient = false;
    EXPECT_TRUE(drawn<canvas::SetMaterial>(*sea->front_plane()).empty());
    UserPaths::set_content_root({});
}

// A view of 100 leaves the starting reach of 500, a view of 2000.5 raises it to the whole number
// 2256, and a later view of 300 does not bring it back down. The width is asked for again at each
// advance.
TEST(SeaLayersTest, TheReachPastTheMapGrowsWithTheViewAndNeverShrinks) {
    SceneTree tree;
    TextureRegistry textures;
    SeaLayers sea(textures);
    float seen = 100;
    sea.visible_world_width = [&] { return seen; };
    sea.advance(0.1);
    EXPECT_FLOAT_EQ(sea.border_extend, 500);
    seen = 2000.5f;
    sea.advance(0.1);
    EXPECT_FLOAT_EQ(sea.border_extend, 2256);
    seen = 300;
    sea.advance(0.1);
    EXPECT_FLOAT_EQ(sea.border_extend, 2256);
}

TEST(SeaLayersTest, MissingWavePicturesDrawNothingAndWarnOnce) {
    const auto empty = std::filesystem::temp_directory_path() / ("qel_looks_nowaves_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // The root points at an existing but empty folder, so what is tested is missing pictures and
    // not a missing root.
    UserPaths::set_content_root(empty);
    TextureRegistry textures;
    SeaLayers sea(textures);
    EXPECT_FALSE(sea.load_waves());
    EXPECT_TRUE(drawn<canvas::TextureRect>(*sea.front_plane()).empty());
    UserPaths::set_content_root({});
    std::filesystem::remove_all(empty);
}

// A dash is 32 px long and the pattern repeats after 64 px. The step number wraps at 256, so the
// crawl starts over after 5.12 seconds: at 5.13 the step is 256, which wraps to 0, and the dashes
// stand as they did at the start. At 0.081 the step is 4 and they have moved by one pixel.
TEST(WaterBorderTest, DashesCrawlOnePixelEveryFourTicks) {
    struct Case {
        double seconds;
        float top_first_x, left_first_y, right_first_y;
    };
    // p = ((t / 0.02) & 255) >> 2; top dashes start at p - 64 (cut at 0).
    const Case cases[] = {{0.0, 0, -4, -4}, {0.081, 1, -4, -4}, {1.0, 12, 0, -4}, {5.13, 0, -4, -4}};
    for (const Case& c : cases) {
        const auto pieces = WaterBorder::pieces(1920, 960, c.seconds);
        // The two top corners come first in the list, so the first top dash has index 2.
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_EQ(pieces[0], (Rect2{-8, -8, 8, 8}));
        EXPECT_EQ(pieces[1], (Rect2{1920, -8, 8, 8}));
        const int64_t f = static_cast<int64_t>(c.seconds / 0.02);
        const float p = static_cast<float>((f & 255) >> 2);
        // The first top dash: (p - 64, -8, 32, 8) cut to x >= 0.
        const float first_end = p - 64 + 32;
        // While p is at most 32, the dash that starts at p - 64 ends left of the arena and is
        // dropped, so the first one left starts at p. With p = 40 it would be cut to the piece
        // from 0 to 8.
        EXPECT_FLOAT_EQ(pieces[2].position.x, first_end > 0 ? 0 : p) << c.seconds;
        if (first_end > 0) {
            EXPECT_FLOAT_EQ(pieces[2].size.x, first_end) << c.seconds;
        }
        // Cutting a dash must not leave empty or negative rectangles in the list.
        for (const Rect2& r : pieces) {
            EXPECT_GT(r.size.x, 0);
            EXPECT_GT(r.size.y, 0);
        }
    }
    // The top dash at 12 px after one second (f = 50, p = 12): (12, -8, 32, 8).
    bool found = false;
    for (const Rect2& r : WaterBorder::pieces(1920, 960, 1.0)) found |= r == Rect2{12, -8, 32, 8};
    EXPECT_TRUE(found);
}

// The flash changes the hue but keeps the alpha of 0.25. After 0.4 seconds a tenth is left, and
// the second flash sets the time back to 0.5 instead of adding up to 0.6.
TEST(WaterBorderTest, AFlashTurnsItRedForHalfASecond) {
    WaterBorder b;
    EXPECT_EQ(b.colour(), Color(1, 1, 1, 0.25f));
    b.flash();
    EXPECT_DOUBLE_EQ(b.flash_left(), 0.5);
    EXPECT_EQ(b.colour(), Color(1, 0, 0, 0.25f));
    b.advance(0.4);
    b.flash();
    EXPECT_DOUBLE_EQ(b.flash_left(), 0.5) << "a second flash restarts the half second";
    // An argument of 0 ends the flash at once. The argument is not in seconds, unlike flash_left:
    // a flash of 10 is already over after 0.25 seconds.
    b.flash(0);
    EXPECT_EQ(b.colour(), Color(1, 1, 1, 0.25f));
    b.flash(10);
    b.advance(0.25);
    EXPECT_EQ(b.colour(), Color(1, 1, 1, 0.25f));
}

// Each arena has two packed 0xRRGGBB colours, the first for the wave lines and the second for the
// top of the water body.
TEST(ArenaThemeTest, ClassicArenasTakeTheirDerivedWaterColours) {
    struct Case {
        const char* name;
        uint32_t lines, top;
    };
    const Case cases[] = {
        {"Redur'o Dudizera", 0x2BB5B8, 0x2BF5F8}, {"Zovud Odova", 0x20A8AD, 0x20F8FD},
        {"Goblin Caves", 0x11968A, 0x11F6FA},     {"Grassy Hills", 0x19AAB6, 0x19FAF6},
        {"Verad Izize", 0x169794, 0x16F7F4},      {"Graveyard", 0x459485, 0x45F4F5},
        {"Sky Castles", 0x77F7F7, 0x77F7F7},      {"rodor areririd", 0x09C2C6, 0x09F2F6},
        {"Arcane Crystals", 0x7780F7, 0x77F0F7},  {"Ashen Shrines", 0xC0703F, 0x684A4E},
    };
    for (const Case& c : cases) {
        const auto got = ArenaTheme::classic_colours(c.name);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->first, c.lines) << c.name;
        EXPECT_EQ(got->second, c.top) << c.name;
    }
    // The whole name has to match: one that merely begins with a known name gets no colours, and
    // neither does an empty one.
    EXPECT_FALSE(ArenaTheme::classic_colours("Sky Castles Platforms"));
    EXPECT_FALSE(ArenaTheme::classic_colours(""));
}

TEST(ArenaThemeTest, TheSeaTakesTheLinesOnItsBackLayersAndTheTopOnItsBody) {
    TextureRegistry textures;
    SeaLayers sea(textures);
    ArenaTheme::ArenaColours arena;
    arena.water_body_color = Color(0.2f, 0.3f, 0.4f);
    arena.water_tint[0] = Color(0.5f, 0.5f, 0.5f, 0.7f);
    // A name that is not in the table leaves the arena's own body colour in place and the classic
    // shading off. The same sea is then themed again, so the second call must also replace what
    // the first one set.
    ArenaTheme::apply_water_theme(sea, arena, "Not A Classic Arena");
    EXPECT_EQ(sea.water_body_color, arena.water_body_color);
    EXPECT_FALSE(sea.original_gradient);
    ArenaTheme::apply_water_theme(sea, arena, "Goblin Caves");
    const Color lines = ArenaTheme::_rgb(0x11968A);
    // The first layer takes half of the line colour, the second three quarters and the third the
    // whole, so the waves grow brighter from layer to layer. For the first layer red 0x11, 17 of
    // 255, is halved to about 0.033.
    EXPECT_FLOAT_EQ(sea.layers[0].tint.r, lines.r * 0.5f);
    EXPECT_FLOAT_EQ(sea.layers[0].tint.a, 0.7f) << "each layer keeps its alpha";
    EXPECT_FLOAT_EQ(sea.layers[1].tint.g, lines.g * 0.75f);
    EXPECT_EQ(sea.layers[2].tint, lines);
    EXPECT_EQ(sea.layers[4].tint, Color::white());
    EXPECT_EQ(sea.water_body_color, ArenaTheme::_rgb(0x11F6FA));
    EXPECT_EQ(sea.deep_color, Color::black());
    EXPECT_TRUE(sea.original_gradient);
}

// The shown place runs from the previous position to the present one by the share of a 0.02 second
// tick that has passed: 0.01 gives 15, halfway between 10 and 20. The share is held between 0 and
// 1, so a long frame does not overshoot and a negative time does not run backwards.
TEST(ShotLookTest, TheSpriteIsDrawnUpToOneTickBehind) {
    struct Case {
        double accumulator;
        float x;
    };
    const Case cases[] = {{0.0, 10}, {0.01, 15}, {0.02, 20}, {0.05, 20}, {-1.0, 10}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShotLook::interpolated({10, 0}, {20, 4}, c.accumulator).x, c.x) << c.accumulator;
}

// The starting angle is 0.5, so 0.5 coming back means that it was kept. A picture that points up
// gets a quarter turn on top of the flight angle: (1, 1) gives a half of q plus q. It turns while
// both velocity parts are non-zero, while other pictures turn unless both are zero.
TEST(ShotLookTest, TurningKeepsTheAngleWhileTheVelocityAllowsNone) {
    const float q = 1.5707964f;
    struct Case {
        double vx, vy;
        bool up;
        float want;
    };
    const Case cases[] = {
        {1, 0, false, 0},        {0, 1, false, q},   {0, 0, false, 0.5f},  // still: kept
        {1, 1, true, q + q / 2}, {1, 0, true, 0.5f}, {0, -2, true, 0.5f},  // points up: both needed
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShotLook::turned(0.5f, c.vx, c.vy, c.up), c.want, 1e-6) << c.vx << "," << c.vy << " " << c.up;
}

class ShotLookDraw : public ::testing::Test {
protected:
    TextureRegistry textures;
    SceneTree tree;
    // The edit runs before the projectile gets its spell, so a look sees the finished spell from
    // the start. The velocity (3, 4) has length 5, which gives the plain direction (0.6, 0.8).
    Projectile* shot(const std::function<void(Spell&)>& edit) {
        auto spell = std::make_shared<Spell>();
        edit(*spell);
        auto* p = tree.root()->make_child<Projectile>();
        p->spell = spell;
        p->vel_x = 3;
        p->vel_y = 4;
        return p;
    }
};

// The default is a coloured disc of radius 7 with a black one of 5.5 drawn over it, so a ring of
// 1.5 px stays visible. A comet spell draws nine discs instead, and a spell whose behaviour does
// its own drawing gets none.
TEST_F(ShotLookDraw, WithoutAPictureTheDiscOrTheCometOrNothing) {
    ShotLook disc(*shot([](Spell&) {}), textures);
    disc.sync(1.0 / 60);
    const auto d = drawn<canvas::Circle>(disc);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FLOAT_EQ(d[0]->radius, 7);
    EXPECT_EQ(d[1]->color, Color::black());
    EXPECT_FLOAT_EQ(d[1]->radius, 5.5f);

    ShotLook comet(*shot([](Spell& s) { s.comet_visual = true; }), textures);
    comet.sync(1.0 / 60);
    const auto c = drawn<canvas::Circle>(comet);
    ASSERT_EQ(c.size(), 9u);
    // The second disc lies 6 px behind along (0.6, 0.8).
    EXPECT_FLOAT_EQ(c[1]->center.x, -3.6f);
    EXPECT_FLOAT_EQ(c[1]->center.y, -4.8f);
    EXPECT_NEAR(c[0]->color.a, 192 / 255.0f, 1e-6);
    EXPECT_EQ(c[8]->center, (Vector2{-1, -1}));

    ShotLook none(*shot([](Spell& s) { s.behavior_draws_visual = true; }), textures);
    none.sync(1.0 / 60);
    EXPECT_TRUE(drawn<canvas::Circle>(none).empty());
}

TEST_F(ShotLookDraw, PuffsFollowTheTrailRateAndTheExplosionOutlivesTheShot) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    auto* layer = tree.root()->make_child<Node2D>("Looks");
    Projectile* p = shot([](Spell& s) {
        s.puff_sprite_sheet.path = "Spells/Spell Texture/Spark.png";
        s.puff_frame_size = {8, 5};
        s.explosion_sprite_sheet.path = "Spells/Spell Texture/Spark.png";
        s.explosion_frame_size = {8, 5};
        s.explosion_frame_count = 2;
        s.trail_spawn_rate = 0.04;
    });
    auto* look = layer->add(std::make_unique<ShotLook>(*p, textures));
    // Puffs and explosions are added to this layer and not to the look itself, so they can go on
    // playing after the look has ended.
    look->effects_parent = layer;
    for (int i = 0; i < 12; ++i) look->sync(1.0 / 60);
    // Every third frame of 1/60 s passes 0.04 s.
    EXPECT_EQ(look->puffs_made(), 4);
    // The signal comes first and the flag after it, as two separate steps; the next sync then
    // finds the shot exploded and ends the look.
    p->exploded.emit(p->position, 45.0, p->spell.get(), UnitRef{}, Point2{});
    p->has_exploded = true;
    look->sync(1.0 / 60);
    EXPECT_TRUE(look->ended());
    auto explosions = [&] {
        int n = 0;
        for (const auto& c : layer->children())
            // Puffs lie behind the shot, the explosion above it.
            if (auto* a = dynamic_cast<SheetAnimation*>(c.get()); a && a->z_index() > look->z_index()) ++n;
        return n;
    };
    EXPECT_EQ(explosions(), 1);
    // A shot removed without exploding (dispelled, settled) ends without its sheet.
    Projectile* quiet = shot([](Spell& s) {
        s.explosion_sprite_sheet.path = "Spells/Spell Texture/Spark.png";
        s.explosion_frame_size = {8, 5};
    });
    auto* quiet_look = layer->add(std::make_unique<ShotLook>(*quiet, textures));
    quiet_look->effects_parent = layer;
    quiet_look->sync(1.0 / 60);
    // This shot has an explosion sheet as well, so the unchanged count shows that the sheet is
    // started by exploding and not by the shot going away.
    quiet->remove_silently();
    quiet_look->sync(1.0 / 60);
    EXPECT_TRUE(quiet_look->ended());
    EXPECT_EQ(explosions(), 1);
    UserPaths::set_content_root({});
}

// Three frames at 10 a second, played once. After 0.15 seconds the animation is at 1.5, so frame 1
// shows; at double speed 0.05 more seconds bring it to 2.5 and frame 2. The next 0.1 would bring
// it to 4.5, past the end, so it stops and reports the end exactly once.
TEST(SheetAnimationTest, StripsAreClippedAndAOnceAnimationFinishes) {
    EXPECT_EQ(SheetAnimation::strip({64, 16}, {16, 16}, 8).size(), 4u) << "frames beyond the sheet";
    EXPECT_TRUE(SheetAnimation::strip({64, 8}, {16, 16}, 4).empty()) << "a sheet lower than its frames";
    EXPECT_TRUE(SheetAnimation::strip({0, 0}, {16, 16}, 4).empty());
    SheetAnimation a;
    a.add_animation("default", {SheetAnimation::strip({48, 16}, {16, 16}, 3), 10.0, false});
    int done = 0;
    a.finished.connect(&a, [&] { ++done; });
    a.play("default");
    a.advance(0.15);
    EXPECT_EQ(a.frame(), 1);
    a.speed_scale = 2.0;
    a.advance(0.05);
    EXPECT_EQ(a.frame(), 2);
    EXPECT_EQ(done, 0);
    a.advance(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(a.playing());
    // A refused name returns false and leaves the finished animation selected.
    EXPECT_FALSE(a.play("attack")) << "unknown names keep the current one";
    EXPECT_EQ(a.animation(), "default");
}

// Seat 7 is unknown to the callback and -1 is no seat at all; both get a null colour and fall back
// to the neutral one. The alpha is the bubble's own in each case, and the colour follows when the
// owner changes between two syncs.
TEST(MinionLookTest, TheBubbleTakesTheOwnersColourOrKeepsItsOwn) {
    TextureRegistry textures;
    SceneTree tree;
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    MinionLook look(*m, textures);
    const Color red(1, 0, 0);
    look.seat_colour = [&](int seat) -> const Color* { return seat == 0 ? &red : nullptr; };
    struct Case {
        int owner;
        Color want;
    };
    for (const Case c : {Case{0, red}, Case{7, MinionLook::NO_OWNER}, Case{-1, MinionLook::NO_OWNER}}) {
        m->owner_player_index = c.owner;
        look.sync();
        const auto discs = drawn<canvas::Circle>(look);
        ASSERT_FALSE(discs.empty());
        EXPECT_EQ(discs[0]->color, c.want.with_alpha(MinionLook::DISC_ALPHA)) << c.owner;
    }
}

// The bob swings 8 px to each side of -2 along a sine: a quarter of the way through it is at -10,
// at three quarters at 6, and after 2560 ms it is back where it began.
TEST(MinionLookTest, TheSwimBobCyclesEvery2560Milliseconds) {
    const std::pair<double, float> cases[] = {{0, -2}, {640, -10}, {1280, -2}, {1920, 6}, {2560, -2}};
    for (auto [ms, b] : cases) EXPECT_NEAR(MinionLook::swim_bob(ms), b, 1e-4) << ms;
}

TEST_F(WendrelLookTest, AnimatedPiecesStepTogetherEightTimesASecond) {
    const std::string o = "Character Sprites/Original/";
    put(o + "staff/0_f1.png", {0, 100, 0, 255});
    put(o + "staff/0_f2.png", {0, 50, 0, 255});
    put(o + "head/0_f1.png", {100, 100, 100, 255}, 64, 8);
    // Frames have just been added to pieces that exist already, so counts and pictures kept from
    // before must not be used.
    OutfitPictures::reset_caches();
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
    look->sync();
    OutfitAnimator* a = look->animator();
    ASSERT_TRUE(a);
    // Pieces with a single picture get no track; here the head and the staff have more than one,
    // and the head's track comes first.
    ASSERT_EQ(a->tracks.size(), 2u);
    EXPECT_EQ(a->tracks[0].pictures.size(), 2u) << "the head's two frames";
    EXPECT_EQ(a->tracks[1].pictures.size(), 3u) << "the staff's three";
    a->advance(0.0);
    EXPECT_EQ(look->sprite(WendrelLook::STAFF)->texture(), a->tracks[1].pictures[0]);
    // Four steps of an eighth of a second. The staff has three frames and shows number 4 mod 3 =
    // 1; the head has two and is back at 0. One shared step count keeps the pieces together
    // although their lengths differ.
    a->advance(0.125 * 4);
    EXPECT_EQ(look->sprite(WendrelLook::STAFF)->texture(), a->tracks[1].pictures[1]);
    EXPECT_EQ(look->sprite(WendrelLook::HEAD)->texture(), a->tracks[0].pictures[0]);
    // A rebuild replaces the animator.
    p->set_outfit(outfit(55));
    // The new beard changes the baked pictures, so the sync has to build the tracks anew.
    look->sync();
    EXPECT_NE(look->animator(), a);
}

TEST_F(WendrelLookTest, AnOrdinaryTowersWindowShowsTheHeadLookingLeft) {
    put("Spells/tower.png", {90, 90, 90, 255}, 32, 96);
    auto spell = std::make_shared<Spell>();
    spell->tower_sprite.path = "Spells/tower.png";
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
    // The figure is shown outside first, so the tower has to change sprites that were already
    // placed.
    look->sync();
    p->is_in_tower = true;
    p->tower_spell = spell;
    look->sync();
    SpriteNode* head = look->sprite(WendrelLook::HEAD);
    EXPECT_TRUE(head->is_visible());
    // The flip is forced in the window and is not taken from the player, who still faces right.
    EXPECT_TRUE(head->flip_h()) << "facing right, yet looking left";
    // Lifted by 96 / 2 - 32 / 2 above the head's own place.
    EXPECT_EQ(head->position(), (Vector2{0, -8 - 32}));
    EXPECT_EQ(head->z_index(), WendrelLook::WINDOW_Z);
    // Only the head fits the window, so the pieces checked here disappear until the player comes
    // out.
    EXPECT_FALSE(look->sprite(WendrelLook::ROBE)->is_visible());
    EXPECT_FALSE(look->sprite(WendrelLook::STAFF)->is_visible());
    // Out again: the whole figure in its places.
    p->is_in_tower = false;
    // Leaving has to undo each change: the lift, the forced flip, the drawing order and the hidden
    // pieces.
    look->sync();
    EXPECT_EQ(head->position(), (Vector2{0, -8}));
    EXPECT_FALSE(head->flip_h());
    EXPECT_EQ(head->z_index(), 0);
    EXPECT_TRUE(look->sprite(WendrelLook::ROBE)->is_visible());
}

// A pose is made from c and n, the cosine and sine of the phase times a quarter of the size, both
// cut toward zero. The staff hand stands at (c >> 1, n >> 2) and the glove opposite it. The shifts
// matter for negative numbers, where they round down and not toward zero.
TEST(WendrelLimbs, PosesUseWholeNumbersAndArithmeticShifts) {
    using P = WendrelLook::Pose;
    // a = 8: pose(0) = staff (4, 0), glove (-4, 0), back foot (0, -8), front foot (0, 0).
    EXPECT_EQ(WendrelLook::pose(0, 32), (P{{4, 0}, {-4, 0}, {0, -8}, {0, 0}}));
    EXPECT_EQ(WendrelLook::rest_pose(32), (P{{4, 0}, {-4, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(WendrelLook::rest_pose(64), (P{{8, 0}, {-8, 0}, {0, 0}, {0, 0}}));
    // pi: c = -8, n = 0 (cut toward zero): staff x = -8 >> 1 = -4, front foot y = -8.
    EXPECT_EQ(WendrelLook::pose(3.14159265358979, 32), (P{{-4, 0}, {4, 0}, {0, 0}, {0, -8}}));
    // pi / 2 + a little: n = 7 after cutting 7.99..., c = 0.
    const P up = WendrelLook::pose(1.6, 32);
    EXPECT_EQ(up.staff, (Vector2{0, 1}));
    // 7 >> 2 is 1, and the glove takes that result negated. Shifting -7 instead would give -2 and
    // put the hands out of balance.
    EXPECT_EQ(up.glove, (Vector2{0, -1}));
    // Rising at 3 px a step lifts the hands by the clamped 16 >> 2; falling at 0.5 lowers them by -8 >> 2.
    const P rest = WendrelLook::rest_pose(32);
    const P rising = WendrelLook::airborne(rest, 32, -3);
    EXPECT_EQ(rising.staff, (Vector2{4, -4}));
    EXPECT_EQ(rising.back_foot, (Vector2{0, 4}));
    const P falling = WendrelLook::airborne(rest, 32, 0.5);
    EXPECT_EQ(falling.glove, (Vector2{-4, 2}));
    EXPECT_EQ(falling.front_foot, (Vector2{0, -2}));
}

// The roll grows with the time spent walking, here 5 radians in 60 frames, and the whole figure
// turns with it, as the robe's rotation shows. Each frame moves the player first, because the walk
// is recognised by the change in position.
TEST_F(WendrelLookTest, TheRollingStaffTurnsFiveRadiansInASecondOfWalking) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    Outfit o = outfit();
    o.original["staff"] = WendrelLook::ROLLING_STAFF;
    p->set_outfit(o);
    WendrelLook look(*p, textures);
    look.sync();
    for (int i = 0; i < 60; ++i) {
        p->position.x += 1;
        look._update_walk_animation(1.0 / 60.0);
    }
    EXPECT_NEAR(look._roll, 5.0, 1e-9);
    EXPECT_FLOAT_EQ(look.sprite(WendrelLook::ROBE)->rotation(), 5.0f);
    // Sixty still frames shrink the roll by only 50 factors of 0.9, so ten of them leave it alone.
    // From 5 radians about 0.026 are left.
    for (int i = 0; i < 60; ++i) look._update_walk_animation(1.0 / 60.0);
    EXPECT_NEAR(look._roll, 5.0 * std::pow(0.9, 50.0), 1e-6) << "at rest on the ground it settles";
}

// A decoy wears a copy of its seat's figure taken when it first appears:
// every piece the figure shows, where it shows it, its own bubble and picture
// hidden; the copy turns with the decoy and walks its copied limbs.
TEST_F(WendrelLookTest, ADecoyCopiesTheFigureOnceAndMirrorsItWhenItTurns) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    // The figure faces left when it is copied, so a copy that simply assumed facing right would be
    // noticed.
    p->facing_right = false;
    auto* figure = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
    figure->sync();
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    MinionLook own(*m, textures);
    EXPECT_EQ(DecoyLook::dress(own, *m, figure, p), nullptr) << "no tag, no copy";
    EXPECT_FALSE(own.own_look_hidden);
    // The tag marks the creature as a decoy; without it dress changes nothing and returns null.
    m->set_tag(DecoyLook::TAG, 0);
    m->facing_right = false;
    DecoyLook* copy = DecoyLook::dress(own, *m, figure, p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(DecoyLook::dress(own, *m, figure, p), nullptr) << "copied once";
    EXPECT_FALSE(copy->copied_facing_right());
    // Each piece the figure shows, back to front, as the figure shows it.
    std::vector<const SpriteNode*> shown;
    // The same three conditions that make a piece visible on the figure select it here: it exists,
    // it is shown and it has a picture. The copy must hold exactly these in the same order, or
    // pieces would cover each other wrongly.
    for (int i = 0; i < WendrelLook::PIECE_COUNT; ++i) {
        const SpriteNode* s = figure->sprite(static_cast<WendrelLook::Piece>(i));
        if (s && s->is_visible() && s->texture().valid()) shown.push_back(s);
    }
    ASSERT_EQ(copy->copied_pieces(), shown.size());
    ASSERT_EQ(copy->child_count(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto* c = dynamic_cast<const SpriteNode*>(copy->child(i));
        ASSERT_NE(c, nullptr);
        // Equal ids mean that the copy uses the figure's textures and does not bake its own.
        EXPECT_EQ(c->texture().id, shown[i]->texture().id) << i;
        EXPECT_EQ(c->position(), shown[i]->position()) << i;
        EXPECT_EQ(c->flip_h(), shown[i]->flip_h()) << i;
        EXPECT_EQ(c->drawn_rect().size, shown[i]->drawn_rect().size) << i;
    }
    // The two hands and the two feet, the pieces that follow moves one by one.
    EXPECT_EQ(copy->limbs().size(), 4u);
    // The minion's own bubble is hidden; the copy draws the figure's.
    EXPECT_TRUE(own.own_look_hidden);
    own.sync();
    EXPECT_TRUE(drawn<canvas::Circle>(own).empty());
    const auto bubble = drawn<canvas::Circle>(*copy);
    ASSERT_EQ(bubble.size(), 1u);
    EXPECT_EQ(bubble[0]->color, p->player_color.with_alpha(WendrelLook::DISC_ALPHA));
    // Copied facing left: shown left it stands as copied, shown right it is mirrored.
    copy->follow(0.0);
    EXPECT_EQ(copy->scale().x, 1.0f);
    m->facing_right = true;
    copy->follow(0.0);
    // The whole copy is mirrored through its node, so the single pieces keep the positions and
    // flips they were copied with.
    EXPECT_EQ(copy->scale().x, -1.0f);
    // Later changes of the figure are not followed.
    p->facing_right = true;
    // The player now faces the other way and the figure follows, but the copy still remembers the
    // left it was taken from.
    figure->sync();
    copy->follow(0.0);
    EXPECT_FALSE(copy->copied_facing_right());
}

// With the figure hidden or absent there is nothing to copy. dress still adds an empty copy, and
// the minion's own look stays switched on so that the decoy does not become invisible.
TEST_F(WendrelLookTest, ADecoyWithNoFigureOnScreenKeepsItsOwnLook) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    auto* figure = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
    figure->sync();
    figure->hide();
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    m->set_tag(DecoyLook::TAG, 0);
    MinionLook own(*m, textures);
    for (const WendrelLook* f : {figure, static_cast<WendrelLook*>(nullptr)}) {
        // The copy from the round before has to go first, since dress refuses a minion that
        // already wears one.
        if (Node* old = own.find_child(DecoyLook::NAME)) (void)own.remove_child(old);
        DecoyLook* copy = DecoyLook::dress(own, *m, f, p);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->copied_pieces(), 0u);
        EXPECT_FALSE(own.own_look_hidden);
    }
}

// The copied hands and feet walk as a 32 px wendrel's: the walking pose
// while the decoy moves on the ground, the rest pose standing, and in the
// air hands and feet held apart by its vertical speed, at most 4 px.
TEST_F(WendrelLookTest, ADecoysCopiedLimbsWalkStandAndSpreadInTheAir) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    auto* figure = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
    figure->sync();
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    m->set_tag(DecoyLook::TAG, 0);
    MinionLook own(*m, textures);
    DecoyLook* copy = DecoyLook::dress(own, *m, figure, p);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->limbs().size(), 4u);
    // Finds a limb by its piece. The references stay good for the whole test because the copy's
    // limbs are not rebuilt after dressing.
    auto limb = [&](WendrelLook::Piece piece) -> const DecoyLook::Limb& {
        for (const DecoyLook::Limb& l : copy->limbs())
            if (l.piece == piece) return l;
        return copy->limbs().front();
    };
    const DecoyLook::Limb& staff = limb(WendrelLook::STAFF);
    const DecoyLook::Limb& front = limb(WendrelLook::FRONT_FOOT);
    // Standing: the rest pose (the staff hand 4 px out, every y 0).
    copy->follow(1.0 / 60);
    // rest is the limb's place before a pose is added, so each expected position below is rest
    // plus the offset of the pose.
    EXPECT_EQ(staff.copy->position(), (Vector2{staff.rest.x + 4, staff.rest.y}));
    EXPECT_EQ(staff.copy->position(), figure->sprite(WendrelLook::STAFF)->position()) << "as the figure stands";
    // Walking: the phase runs at 20 a second and the pose follows it.
    m->position.x += 1.0;
    copy->follow(0.1);
    // 20 * 0.1 = 2. At that phase c is -3 and n is 7, so the staff hand moves by -3 >> 1 = -2
    // across and 7 >> 2 = 1 down.
    EXPECT_DOUBLE_EQ(copy->phase, 2.0);
    const WendrelLook::Pose walk = WendrelLook::pose(2.0, DecoyLook::WALK_SIZE);
    EXPECT_EQ(staff.copy->position(), (Vector2{staff.rest.x + walk.staff.x, staff.rest.y + walk.staff.y}));
    EXPECT_EQ(front.copy->position(), (Vector2{front.rest.x + walk.front_foot.x, front.rest.y + walk.front_foot.y}));
    // In the air, falling: hands and feet 4 px from rest each way, however fast.
    m->mover = std::make_unique<PixelMover>();
    m->mover->on_ground = false;
    // A fall at 1 already reaches the limit of 16, which gives 4 px, so 9 gives the same. The
    // decoy does not move sideways here, yet its phase is neither advanced nor reset while it is
    // in the air.
    for (const double vy : {1.0, 9.0}) {
        m->mover->vel_y = vy;
        copy->follow(0.1);
        EXPECT_DOUBLE_EQ(copy->phase, 2.0) << "the phase holds in the air";
        EXPECT_EQ(staff.copy->position().y, staff.rest.y + 4) << vy;
        EXPECT_EQ(front.copy->position().y, front.rest.y - 4) << vy;
    }
    // Back on the ground and still: the rest pose and phase 0.
    m->mover->on_ground = true;
    copy->follow(0.1);
    EXPECT_EQ(copy->phase, 0.0);
    EXPECT_EQ(staff.copy->position().y, staff.rest.y);
}

}  // namespace
}  // namespace qel

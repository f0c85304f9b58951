// The wendrel's figure beyond its pieces, headless: the mouth each seat
// shows, the portrait's cropped head, the footstep and landing sounds, the
// tower picture with its outline and the Sanctuary's composite, the
// transformation's frames and wings, and the wendrel's own drawing under its
// pieces.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/NullLookPorts.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "platform/audio/OneShotPlayer.h"
#include "core/TowerShape.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/LayeredFigure.h"
#include "presentation/LookShaders.h"
#include "presentation/OriginalSounds.h"
#include "presentation/OutfitPictures.h"
#include "presentation/SfxPlayer.h"
#include "presentation/TowerPreview.h"
#include "presentation/TowerPreviewPictures.h"
#include "presentation/TransformPicture.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelTickLook.h"
#include "presentation/WendrelTower.h"
#include "support/HeadlessMatch.h"

namespace qel {
namespace {

// A content folder of its own per test: a head, six mouths told apart by
// their colour (not key colours, so they stay as drawn), robe, staff, glove
// and beards that mask the mouth or not.
class FigureFolder : public ::testing::Test {
protected:
    // The content root and the picture caches are static state outside the fixture, so each test
    // sets both up here and TearDown puts both back before the folder is deleted.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep two tests, or two runs at the same time, from
        // writing into one folder.
        dir = std::filesystem::temp_directory_path() /
              ("qel_figures_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        UserPaths::set_content_root(dir);
        // The reset comes after the root has changed, so pictures cached under another root cannot
        // answer for the ones written below.
        OutfitPictures::reset_caches();
        const std::string o = "Character Sprites/Original/";
        Image head(64, 64);
        // Opaque over x 20..39 and y 10..39. The finished head picture holds this block 16 lower,
        // at y 26..55, and the mouth's pixel 32 lower, at y 40.
        head.fill_rect({20, 10, 20, 30}, {127, 127, 127, 255});
        put(o + "head/0.png", head);
        for (int m = 0; m < 6; ++m) {
            Image mouth(64, 64);
            mouth.set_pixel(50, 8, mouth_colour(m));
            put(o + "mouth/" + std::to_string(m) + ".png", mouth);
        }
        for (const char* part : {"robe/0.png", "staff/0.png", "glove/0.png"})
            put(o + part, Image(64, 64, {200, 0, 0, 255}));
        // Number 20 leaves the mouth visible; 53, 55 and 64 mask it. Their one blue pixel at (2,
        // 2) stays clear of the spot where the tests read the mouth.
        for (int beard : {20, 53, 55, 64}) {
            Image b(64, 64);
            b.set_pixel(2, 2, {0, 0, 200, 255});
            put(o + "beard/" + std::to_string(beard) + ".png", b);
        }
    }
    void TearDown() override {
        UserPaths::set_content_root({});
        OutfitPictures::reset_caches();
        std::filesystem::remove_all(dir);
    }
    // Writes a picture at a path relative to the content root and makes its folders first. It
    // returns void because ASSERT_TRUE leaves the function with a plain return.
    void put(const std::string& path, const Image& img) {
        std::filesystem::create_directories((dir / path).parent_path());
        ASSERT_TRUE(ImageIO::save_png((dir / path).string(), img));
    }
    // Only the red channel differs, 40 for mouth 0 up to 45 for mouth 5, so one pixel tells which
    // mouth was drawn.
    static Color8 mouth_colour(int m) { return {static_cast<uint8_t>(40 + m), 200, 30, 255}; }
    // The classic parts every figure here needs. A beard of -1 means none; a mouth of -1 leaves
    // the choice to the seat, while 0 or more overrides it.
    Outfit outfit(int beard = -1, int mouth = -1) {
        Outfit o;
        o.original = {{"robe", 0}, {"head", 0}, {"staff", 0}, {"glove", 0}, {"beard", beard}, {"mouth", mouth}};
        return o;
    }

    std::filesystem::path dir;
    // Declared before the tree so that it is destroyed after it: whatever the tree still holds can
    // give its textures back to a living registry.
    TextureRegistry textures;
    SceneTree tree;
};

// Seven choices of beard and mouth, each on six seats. Without a chosen mouth seat 4 shows mouth
// 4; with mouth 2 chosen every seat shows 2; a masking beard removes even a chosen mouth.
TEST_F(FigureFolder, EachSeatShowsItsMouthUnlessABeardMasksIt) {
    // At size 64 nothing is halved: the mouth's pixel sits at (50, 32 + 8) of the head.
    struct Case {
        int beard, chosen;
        bool masked;
    } cases[] = {{-1, -1, false}, {20, -1, false}, {53, -1, true}, {55, -1, true},
                 {64, -1, true},  {-1, 2, false},  {55, 2, true}};
    for (const Case& c : cases)
        for (int seat = 0; seat < 6; ++seat) {
            auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
            p->set_player_index(seat);
            p->CHARACTER_SIZE = 64;
            p->set_outfit(outfit(c.beard, c.chosen));
            WendrelLook look(*p, textures);
            look.sync();
            const Image* head = look.baked(WendrelLook::HEAD);
            ASSERT_TRUE(head);
            // The head's block ends at x 39 and the beard's pixel is at (2, 2), so only the mouth
            // can colour this point. Masked, it must read fully transparent.
            const Color8 got = head->get_pixel(50, 40);
            const Color8 want = c.masked ? Color8{0, 0, 0, 0} : mouth_colour(c.chosen >= 0 ? c.chosen : seat);
            EXPECT_EQ(got, want) << "beard " << c.beard << " seat " << seat;
            // queue_free only marks the player; the frame of zero length after it carries the
            // removal out without moving time on, so the 42 players do not pile up in the tree.
            p->queue_free();
            tree.run_frame(0.0);
        }
}

TEST_F(FigureFolder, ThePortraitHoldsTheCroppedHeadAtHalfSize) {
    const nlohmann::json parts = {{"head", 0}, {"beard", -1}, {"mouth", -1}};
    const auto head = OutfitPictures::head_picture(parts, 3);
    ASSERT_TRUE(head);
    // The head opaque over (20..39, 26..55) of the canvas and the mouth at (50, 40):
    // cut from (20, 26), 31 wide widened to 32, 30 high.
    EXPECT_EQ(head->width(), 32);
    EXPECT_EQ(head->height(), 30);
    // The mouth's (50, 40) less the cut's corner (20, 26) gives (30, 14). The mouth lies outside
    // the head's block, so it is also what stretches the cut from 20 to 31 pixels.
    EXPECT_EQ(head->get_pixel(30, 14), mouth_colour(3));
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_player_index(3);
    p->set_outfit(outfit());
    WendrelLook look(*p, textures);
    look.sync();
    ASSERT_TRUE(look.portrait());
    // The portrait is made along with the figure but stays hidden; its pixels can be read all the
    // same.
    EXPECT_FALSE(look.portrait()->is_visible());
    EXPECT_EQ(look.portrait()->scale(), (Vector2{0.5f, 0.5f}));
    ASSERT_TRUE(look.portrait_pixels());
    // The portrait is the same cropped head for seat 3, passed through the recolouring with the
    // figure's own palette. Comparing whole byte arrays catches a difference in the crop as well
    // as in the colours.
    EXPECT_EQ(look.portrait_pixels()->bytes(), ClassicRecolour::apply(*head, look.palette()).bytes());
}

// A match whose sound bank names every unit sound and which logs what plays.
class SoundMatch : public HeadlessMatch {
public:
    SoundMatch() : HeadlessMatch(ground(), 1) {}
    // Land over the full width from y 200 down to 299; the tests place their player at y 200, on
    // its upper edge. It is static because the constructor calls it to build the base class,
    // before this object's own members exist.
    static std::shared_ptr<Image> ground() {
        auto img = std::make_shared<Image>(400, 300);
        img->fill_rect({0, 200, 400, 100}, {90, 140, 60, 255});
        return img;
    }
    // The id becomes part of the file name, so an entry in the log tells which sound was asked
    // for: id 7 would be logged as "unit_7".
    OptSound unit_sound(int id) const override { return SoundRef{"Audio/unit_" + std::to_string(id) + ".wav", 1.0}; }
    // Replaces the playing, so no audio file has to exist. The log keeps the order of the calls
    // and drops the position.
    void play_sound(const SoundRef& sound, Vec2) override { played.push_back(sound.base_name()); }
    std::vector<std::string> played;
};

// Three ticks in the air are too few and four are enough, however many follow. A wendrel in active
// flight makes no landing sound even after nine.
TEST(WendrelSounds, LandingNeedsFourTicksInTheAir) {
    struct Case {
        int air_ticks;
        bool flying;
        size_t landings;
    } cases[] = {{3, false, 0}, {4, false, 1}, {9, false, 1}, {9, true, 0}};
    for (const Case& c : cases) {
        SoundMatch m;
        Player& p = m.add_player(Vec2{100.0f, 200.0f});
        ASSERT_TRUE(p.mover);
        WendrelTickLook hooks(nullptr, nullptr);
        p.flight_active = c.flying;
        p.mover->on_ground = false;
        // One call stands for one tick. The calls in the air build up the count, the first one on
        // the ground may sound, and the second proves that a landing sounds once and not on every
        // tick spent standing.
        for (int i = 0; i < c.air_ticks; ++i) hooks.test_landing_sound(p);
        p.mover->on_ground = true;
        hooks.test_landing_sound(p);
        hooks.test_landing_sound(p);
        EXPECT_EQ(m.played.size(), c.landings) << c.air_ticks;
        if (c.landings) {
            EXPECT_EQ(m.played[0], "unit_" + std::to_string(OriginalSounds::LANDING));
        }
    }
}

// The footstep phase grows only while the wendrel moves on the ground, and a step sounds each time
// it passes a full turn. The same walk is run twice, seen and unseen; unseen, not one step may
// sound.
TEST(WendrelSounds, StepsSoundEveryNineteenTicksOfWalkingAndNotWhenUnseen) {
    for (bool unseen : {false, true}) {
        SoundMatch m;
        Player& p = m.add_player(Vec2{100.0f, 200.0f});
        WendrelTickLook hooks(nullptr, nullptr);
        hooks.unseen = [&](const Player&) { return unseen; };
        p.mover->on_ground = true;
        std::vector<int> at;
        for (int tick = 1; tick <= 60; ++tick) {
            // The walking is nothing but this change of position between two calls; without it the
            // hook takes the wendrel to be standing.
            p.position.x += 1.0f;
            // The log's length before and after the call shows whether this very tick made a
            // sound, so the ticks themselves can be compared and not just their number.
            const size_t before = m.played.size();
            hooks.step_footsteps(p);
            if (m.played.size() > before) at.push_back(tick);
        }
        if (unseen) {
            EXPECT_TRUE(m.played.empty());
            continue;
        }
        // A third of a radian a tick: past 6.28 on the 19th, then every 19 ticks.
        EXPECT_EQ(at, (std::vector<int>{19, 38, 57}));
        // 18 ticks bring the phase to 6.0, still short of 6.28, and the 19th to 6.33. Sixty ticks
        // therefore hold three steps, and the last three ticks leave the phase above zero for the
        // check that follows.
        EXPECT_EQ(m.played[0], "unit_" + std::to_string(OriginalSounds::FOOTSTEPS));
        // Standing still restarts the cycle; in a tower the steps are silent.
        hooks.step_footsteps(p);
        // The phase was above zero after tick 60, so a zero here comes from the one call without a
        // move.
        EXPECT_EQ(hooks._footstep_phase, 0.0);
        p.is_in_tower = true;
        p.position.x += 1.0f;
        hooks.step_footsteps(p);
        EXPECT_EQ(hooks._footstep_phase, 0.0);
    }
}

// Runs against the real content folder, since the charging sound is an actual file there. The
// observer sees each start, and the hooks keep hold of the player so that a release can stop it.
TEST(WendrelSounds, TheChargingSoundPlaysFromTheChargeToItsRelease) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    std::vector<SfxStart> started;
    // The observer is global and holds a reference to the local list, so it has to be cleared
    // before this test returns.
    SfxPlayer::set_observer([&](const SfxStart& s) { started.push_back(s); });
    TextureRegistry textures;
    SceneTree tree;
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
    WendrelTickLook hooks(look, nullptr);
    hooks.start_charge_sound(*p);
    EXPECT_TRUE(started.empty()) << "no charging sound picked";
    p->charge_sound = SoundRef{"Audio/Elements/flame_charge.wav", 0.5};
    hooks.start_charge_sound(*p);
    ASSERT_EQ(started.size(), 1u);
    // The sound's linear volume of 0.5 becomes decibels: 20 x log10(0.5) = -6.0206.
    EXPECT_NEAR(started[0].volume_db, -6.0206f, 1e-3);
    ASSERT_TRUE(hooks.charge_player());
    EXPECT_EQ(hooks.charge_player()->process_mode(), ProcessMode::ALWAYS) << "plays on through pauses";
    // A new charge replaces the playing one; the release stops it.
    OneShotPlayer* first = hooks.charge_player();
    hooks.start_charge_sound(*p);
    // The old player is only marked for freeing. No frame runs between the second charge and this
    // line, so the pointer can still be read.
    EXPECT_TRUE(first->is_being_freed());
    hooks.stop_charge_sound(*p);
    EXPECT_EQ(hooks.charge_player(), nullptr);
    SfxPlayer::set_observer({});
    UserPaths::set_content_root({});
}

TEST(WendrelTowerPictures, TheOutlineTakesTheSeatColourAndARimOfItsLowSevenBits) {
    // Each colour channel keeps its low seven bits: 200 - 128 = 72, 100 stays 100 and 255 - 128 =
    // 127. Alpha is left at 255.
    EXPECT_EQ(WendrelTower::rim_of({200, 100, 255, 255}), (Color8{72, 100, 127, 255}));
    // A solid block over x 2..3 and y 1..3. The padding adds two pixels on every side, so in the
    // 10 by 9 result it lies over x 4..5 and y 3..5.
    Image shape(6, 5);
    shape.fill_rect({2, 1, 2, 3}, {9, 9, 9, 255});
    shape.set_pixel(4, 2, {9, 9, 9, 100});  // half alpha or less: not solid, not clear either
    const Image out = WendrelTower::outlined(WendrelTower::padded(shape), {200, 100, 255, 255});
    ASSERT_EQ(out.width(), 10);
    ASSERT_EQ(out.height(), 9);
    const Color8 body{200, 100, 255, 255}, rim{72, 100, 127, 255}, clear{0, 0, 0, 0};
    struct Case {
        // The rim takes only clear pixels directly beside, above or below a solid one: (3, 3) is
        // rim, the diagonal (3, 2) is not. The half-transparent pixel, now at (6, 4), touches the
        // block but gets no rim, and (7, 4) beside it gets none either because its neighbour is
        // not solid.
        int x, y;
        Color8 want;
    } cases[] = {{4, 3, body}, {5, 5, body},  {3, 3, rim},   {4, 2, rim},   {4, 6, rim},
                 {6, 3, rim},  {6, 4, clear}, {3, 2, clear}, {0, 0, clear}, {7, 4, clear}};
    for (const Case& c : cases) EXPECT_EQ(out.get_pixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

// The composite is a straight copy moved down by 16, cut at the canvas's edges: (0, 0) lands on
// (0, 16) and (79, 78) on the very last pixel, (79, 94).
TEST(WendrelTowerPictures, TheSanctuaryFlowerStands16PixelsLowerOn80By95) {
    Image flower(90, 90);
    flower.set_pixel(0, 0, {1, 2, 3, 255});
    // The weak alpha of 10 must arrive unchanged: the copy neither blends the pixel nor drops it
    // as too faint.
    flower.set_pixel(79, 78, {4, 5, 6, 10});
    flower.set_pixel(80, 0, {7, 8, 9, 255});   // beyond the width
    flower.set_pixel(10, 79, {7, 8, 9, 255});  // 79 + 16 is beyond the height
    flower.set_pixel(5, 5, {0, 0, 0, 0});
    const Image c = WendrelTower::sanctuary_composite(flower);
    ASSERT_EQ(c.width(), 80);
    ASSERT_EQ(c.height(), 95);
    EXPECT_EQ(c.get_pixel(0, 16), (Color8{1, 2, 3, 255}));
    EXPECT_EQ(c.get_pixel(79, 94), (Color8{4, 5, 6, 10}));
    EXPECT_EQ(c.get_pixel(0, 0).a, 0);
    int opaque = 0;
    for (int y = 0; y < 95; ++y)
        for (int x = 0; x < 80; ++x) opaque += c.get_pixel(x, y).a > 0;
    // Just the two pixels inside the canvas may show. The count would rise if one beyond the edge
    // wrapped round to another row instead of being cut.
    EXPECT_EQ(opaque, 2);
}

TEST_F(FigureFolder, ATowerStandsOnTheFeetWithItsOutlineBehind) {
    Image tower(30, 50, {90, 90, 90, 255});
    put("Spells/tower.png", tower);
    auto spell = std::make_shared<Spell>();
    spell->spell_id = 70;
    spell->tower_sprite.path = "Spells/tower.png";
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_player_index(1);
    p->player_color = Color::from_rgba8(200, 100, 255);
    p->set_outfit(outfit());
    WendrelLook look(*p, textures);
    p->is_in_tower = true;
    p->tower_spell = spell;
    look.sync();
    WendrelTower* t = look.tower();
    ASSERT_TRUE(t->tower()->is_visible());
    // Bottoms on the feet (16 below the centre), centred to the whole pixel.
    EXPECT_EQ(t->tower()->drawn_rect(), (Rect2{Vector2{-15, 16 - 50}, Vector2{30, 50}}));
    ASSERT_TRUE(t->outline()->is_visible());
    // The padding makes the outline 4 wider and 4 taller than the tower. Its bottom is also on the
    // feet, so it reaches 2 pixels out on each side while all 4 extra rows stand above the tower's
    // top.
    EXPECT_EQ(t->outline()->drawn_rect(), (Rect2{Vector2{-17, 16 - 54}, Vector2{34, 54}}));
    EXPECT_LT(t->outline()->z_index(), t->tower()->z_index());
    // Columns 0 and 1 are padding and the tower's pixels begin at column 2. So column 1 is the
    // rim, made from the seat's colour, and column 2 the body in that colour itself.
    EXPECT_EQ(t->outline_pixels().get_pixel(1, 10), (Color8{72, 100, 127, 255}));
    EXPECT_EQ(t->outline_pixels().get_pixel(2, 10), (Color8{200, 100, 255, 255}));
    // No bubble under a tower, and the picture hides again once out.
    look.queue_redraw();
    look.update_drawing();
    // The bubble is a circle among the look's own drawing commands, so an empty list of circles
    // shows that it was left out.
    EXPECT_TRUE(look.commands().of_kind<canvas::Circle>().empty());
    p->is_in_tower = false;
    look.sync();
    EXPECT_FALSE(t->tower()->is_visible());
    EXPECT_FALSE(t->outline()->is_visible());
}

TEST_F(FigureFolder, ATowerWithoutAPictureIsAPlainRectangle) {
    auto spell = std::make_shared<Spell>();
    spell->tower_width = 20;
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    p->tower_preview_color = Color(0.5f, 0.0f, 1.0f, 0.4f);
    WendrelLook look(*p, textures);
    p->is_in_tower = true;
    p->tower_spell = spell;
    look.sync();
    look.queue_redraw();
    look.update_drawing();
    const auto r = look.commands().of_kind<canvas::RectShape>();
    // The filled rectangle is drawn first and its frame over it. The spell names a width of 20 and
    // no picture; the test sets no height.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->rect, (Rect2{Vector2{-10, -60}, Vector2{20, 60}}));
    EXPECT_TRUE(r[0]->filled);
    // Lightening moves a channel part of the way to 1: red 0.5 + 0.5 x 0.2 = 0.6 for the filling,
    // green 0 + 1 x 0.5 = 0.5 for the frame. The alpha of 0.4 is not lightened.
    EXPECT_FLOAT_EQ(r[0]->color.r, 0.6f);  // lightened by 20%
    EXPECT_FLOAT_EQ(r[1]->color.g, 0.5f);  // the frame by 50%
    EXPECT_FLOAT_EQ(r[1]->color.a, 0.4f);
    EXPECT_FALSE(r[1]->filled);
}

TEST_F(FigureFolder, TheWendrelsOwnDrawingUnderItsPieces) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->player_color = Color(1, 0, 0);
    WendrelLook look(*p, textures);
    look.sync();
    // Draws anew and returns the look's command list. Each redraw starts the list again, so what
    // was read from an earlier call has to be checked before the next one.
    auto draw = [&] {
        look.queue_redraw();
        look.update_drawing();
        return &look.commands();
    };
    // The placeholder only when it is on and the wendrel has no outfit look.
    EXPECT_EQ(draw()->of_kind<canvas::Circle>().size(), 1u) << "the bubble alone";
    look.use_placeholder_visuals = true;
    auto circles = draw()->of_kind<canvas::Circle>();
    // The bubble comes first, so the placeholder's own circles begin at index 1.
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_EQ(circles[1]->radius, 16);
    EXPECT_EQ(circles[2]->center, (Vector2{5, -4}));
    EXPECT_EQ(circles[3]->center, (Vector2{6, -4}));
    const auto rim = draw()->of_kind<canvas::Arc>();
    ASSERT_EQ(rim.size(), 1u);
    // The placeholder's rim is darker than the wendrel's colour: red 1 becomes 0.7.
    EXPECT_FLOAT_EQ(rim[0]->color.r, 0.7f);
    EXPECT_EQ(rim[0]->width, 2);
    p->set_outfit(outfit());
    look.sync();
    EXPECT_EQ(draw()->of_kind<canvas::Circle>().size(), 1u) << "an outfit look hides the placeholder";
    // The floor marker: green on the ground, red in the air.
    look.show_floor_debug = true;
    auto lines = draw()->of_kind<canvas::Line>();
    ASSERT_EQ(lines.size(), 1u);
    // The marker lies at y 18, two pixels under the feet at 16. It is red because nothing in this
    // test has put the wendrel on the ground.
    EXPECT_EQ(lines[0]->from, (Vector2{-16, 18}));
    EXPECT_EQ(lines[0]->color, Color(1, 0, 0));
    look.show_floor_debug = false;
    // The placement rectangle stands on the feet, green while allowed.
    p->tower_preview_width = 30;
    p->tower_preview_height = 50;
    for (bool valid : {true, false}) {
        p->tower_preview_valid = valid;
        const auto r = draw()->of_kind<canvas::RectShape>();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]->rect, (Rect2{Vector2{-15, 16 - 50}, Vector2{30, 50}}));
        EXPECT_EQ(r[0]->color, valid ? Color(0, 1, 0, 0.8f) : Color(1, 0, 0, 0.8f));
    }
    // This test writes no such file; a path alone is enough for the rectangle to give way.
    p->tower_preview_texture = "Spells/tower.png";
    EXPECT_TRUE(draw()->of_kind<canvas::RectShape>().empty()) << "a picture preview instead";
}

// The glow is a box of 7 by 7 texels: each pixel takes the mean alpha around it, scaled by the
// glow's alpha, and the glow's own colour. The tint is mixed separately, over the picture itself.
TEST(TowerPreviewPictures, TheGlowIsTheAlphaMeanAndThePictureIsMixedHalfWay) {
    Image pic(9, 9);
    pic.set_pixel(4, 4, {100, 50, 0, 255});
    const Image glow = TowerPreviewPictures::glow(pic, {0, 255, 0, 128});
    // One opaque texel in the 49 around: 255 / 49 of the glow's half alpha.
    EXPECT_EQ(glow.get_pixel(4, 4), (Color8{0, 255, 0, 2}));
    // The box around (1, 1) reaches to 4 and just takes in the opaque texel; the one around (0, 0)
    // ends at 3. 128 / 49 is 2.6, cut to 2.
    EXPECT_EQ(glow.get_pixel(1, 1), (Color8{0, 255, 0, 2}));
    EXPECT_EQ(glow.get_pixel(0, 0).a, 0) << "four texels away";
    const Image full = TowerPreviewPictures::glow(Image(9, 9, {0, 0, 0, 255}), {255, 0, 0, 128});
    EXPECT_EQ(full.get_pixel(4, 4), (Color8{255, 0, 0, 128}));
    // Only 4 by 4 of the corner's 49 texels lie in the picture, and the sum is still divided by
    // 49: 128 x 16 / 49 gives 41.
    EXPECT_EQ(full.get_pixel(0, 0).a, 128 * 16 / 49) << "texels beyond the edge are clear";
    const Image mixed = TowerPreviewPictures::tinted(pic, TowerPreviewPictures::tint_for(false));
    // Half way to the red tint for a forbidden place: (100 + 255) / 2 = 177.5 is stored as 177, 50
    // falls to 25, and the alpha drops to 128. Clear pixels stay clear.
    EXPECT_EQ(mixed.get_pixel(4, 4), (Color8{177, 25, 0, 128}));
    EXPECT_EQ(mixed.get_pixel(0, 0).a, 0);
}

TEST_F(FigureFolder, ThePreviewPictureStandsOnTheFeetUnlessTheTurnIsPrivate) {
    put("Spells/tower.png", Image(20, 40, {90, 90, 90, 255}));
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    bool hidden = false;
    WendrelLook look(*p, textures);
    // The look asks this again on each sync, and the lambda reads the local flag by reference, so
    // changing the flag shows at the next sync.
    look.turn_private = [&] { return hidden; };
    p->tower_preview_width = 20;
    p->tower_preview_height = 40;
    p->tower_preview_texture = "Spells/tower.png";
    look.sync();
    TowerPreview* t = look.tower_preview();
    ASSERT_TRUE(t->preview()->is_visible());
    EXPECT_TRUE(t->glow()->is_visible());
    EXPECT_EQ(t->preview()->drawn_rect(), (Rect2{Vector2{-10, 16 - 40}, Vector2{20, 40}}));
    EXPECT_LT(t->glow()->z_index(), t->preview()->z_index());
    hidden = true;
    look.sync();
    EXPECT_FALSE(t->preview()->is_visible()) << "another seat's private turn";
    hidden = false;
    // The picture's path is still set; a width of zero alone ends the preview, its glow included.
    p->tower_preview_width = 0;
    look.sync();
    EXPECT_FALSE(t->glow()->is_visible());
}

// An outfit with pictures and no classic parts brings up the layered figure in place of the
// classic pieces. One figure is followed through turning, a walking step, a tower and back to a
// classic outfit; it is the same object throughout, shown or hidden.
TEST_F(FigureFolder, WithoutClassicPartsTheLayeredLookTurnsItsHandsAndSwingsItsLimbs) {
    put(LayeredFigure::LEFT_FOOT_PICTURE, Image(16, 8, {70, 40, 30, 255}));
    put(LayeredFigure::RIGHT_FOOT_PICTURE, Image(16, 8, {70, 40, 30, 255}));
    put("Layered/body.png", Image(40, 40, {10, 10, 200, 255}));
    put("Layered/hand.png", Image(8, 8, {250, 200, 160, 255}));
    put("Layered/mouth_a.png", Image(16, 8, {120, 40, 40, 255}));
    Outfit o;
    o.pictures = {{"body", "Layered/body.png"}, {"left_hand", "Layered/hand.png"}, {"right_hand", "Layered/hand.png"}};
    o.mouths = {"Layered/mouth_a.png"};
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(o);
    WendrelLook look(*p, textures);
    look.sync();
    LayeredFigure* f = look.layered();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->current_mouth_texture(), "Layered/mouth_a.png");
    EXPECT_TRUE(f->sprite(LayeredFigure::BODY)->is_visible());
    EXPECT_FALSE(f->sprite(LayeredFigure::FACE)->is_visible()) << "no face picture";
    EXPECT_TRUE(f->sprite(LayeredFigure::LEFT_FOOT)->is_visible()) << "the default feet";
    EXPECT_EQ(f->sprite(LayeredFigure::BODY)->scale(), (Vector2{0.5f, 0.5f}));
    for (int i = 0; i < WendrelLook::PIECE_COUNT; ++i)
        EXPECT_FALSE(look.sprite(static_cast<WendrelLook::Piece>(i))->is_visible());
    // The sprites are siblings, so a higher index is drawn later and on top. Turning the figure
    // reorders them, and the checks read the order from here.
    auto index = [&](LayeredFigure::Part part) { return f->sprite(part)->index_in_parent(); };
    const int last = static_cast<int>(f->children().size()) - 1;
    // Facing right: the left hand just behind the body, the right hand over it, the feet last.
    EXPECT_EQ(index(LayeredFigure::LEFT_HAND) + 1, index(LayeredFigure::BODY));
    // The three last places are the front hand, the left foot and the right foot, hence last - 2.
    // Facing left the hands trade places, and their x positions are mirrored.
    EXPECT_EQ(index(LayeredFigure::RIGHT_HAND), last - 2);
    EXPECT_EQ(index(LayeredFigure::RIGHT_FOOT), last);
    EXPECT_EQ(f->sprite(LayeredFigure::LEFT_HAND)->position(), (Vector2{8, 3}));
    p->facing_right = false;
    look.sync();
    EXPECT_EQ(index(LayeredFigure::RIGHT_HAND) + 1, index(LayeredFigure::BODY));
    EXPECT_EQ(index(LayeredFigure::LEFT_HAND), last - 2);
    EXPECT_EQ(f->sprite(LayeredFigure::LEFT_HAND)->position(), (Vector2{-8, 3}));
    EXPECT_EQ(f->sprite(LayeredFigure::BODY)->position(), (Vector2{1, 7}));
    EXPECT_TRUE(f->sprite(LayeredFigure::BODY)->flip_h());
    // One walking tick facing right: h = sin(20 / 60) x 32 / 4; the left foot swings h forward.
    p->facing_right = true;
    look.sync();
    p->position.x += 2.0f;
    look._update_walk_animation(1.0 / 60.0);
    const float h = static_cast<float>(DetMath::sin(20.0 / 60.0) * 8.0);
    // With a phase of 20 / 60, h is about 2.62: the left foot goes from -3 to -0.38 and lifts by
    // half of h, from 12 to 10.69.
    EXPECT_FLOAT_EQ(f->sprite(LayeredFigure::LEFT_FOOT)->position().x, -3 + h);
    EXPECT_FLOAT_EQ(f->sprite(LayeredFigure::LEFT_FOOT)->position().y, 12 - h * 0.5f);
    EXPECT_FLOAT_EQ(f->sprite(LayeredFigure::RIGHT_FOOT)->position().y, 12) << "swinging back, it stays down";
    EXPECT_FLOAT_EQ(f->sprite(LayeredFigure::LEFT_HAND)->position().x, 8 - h) << "the rear hand";
    look._update_walk_animation(1.0 / 60.0);
    EXPECT_EQ(f->walk_phase, 0.0) << "standing";
    // In a tower's window only the face, hat and hair and neck would show: here only a body and hands exist.
    put("Layered/face.png", Image(20, 20, {250, 200, 160, 255}));
    // A path of its own: the looks' picture cache outlives a test's registry.
    put("Spells/layered_tower.png", Image(30, 50, {90, 90, 90, 255}));
    Outfit with_face = o;
    with_face.pictures["face"] = "Layered/face.png";
    p->set_outfit(with_face);
    auto spell = std::make_shared<Spell>();
    spell->tower_sprite.path = "Spells/layered_tower.png";
    p->is_in_tower = true;
    p->tower_spell = spell;
    look.sync();
    EXPECT_TRUE(f->sprite(LayeredFigure::FACE)->is_visible());
    EXPECT_FALSE(f->sprite(LayeredFigure::BODY)->is_visible());
    // The tower is 50 high with its foot at 16, so its middle, where the face looks out, is at 16
    // - 25 = -9.
    EXPECT_EQ(f->sprite(LayeredFigure::FACE)->position(), (Vector2{0, 16 - 25}));
    EXPECT_EQ(f->sprite(LayeredFigure::FACE)->z_index(), LayeredFigure::WINDOW_Z);
    p->is_in_tower = false;
    look.sync();
    EXPECT_TRUE(f->sprite(LayeredFigure::BODY)->is_visible());
    EXPECT_EQ(f->sprite(LayeredFigure::FACE)->position(), (Vector2{0, -6}));
    // Back to classic parts: the classic pieces, not the layered ones.
    p->set_outfit(outfit());
    look.sync();
    EXPECT_FALSE(f->is_visible());
    EXPECT_TRUE(look.sprite(WendrelLook::ROBE)->is_visible());
}

TEST(TransformFrames, FramesCentreOnSeparateFiguresElseSplitEvenly) {
    // Four figures of widths 6, 10, 8, 10 with gaps between them on a 64 px sheet.
    Image sheet(64, 8);
    // The widest figure, 10, sets the width of every frame, and each frame is centred on its
    // figure: the first covers 2..7 with its centre at 5, so its frame starts at 0; the third has
    // its centre at 38 and starts at 33.
    const int starts[4] = {2, 14, 34, 50}, widths[4] = {6, 10, 8, 10};
    for (int k = 0; k < 4; ++k) sheet.fill_rect({starts[k], 2, widths[k], 3}, {255, 255, 255, 255});
    // It stands in the gap between the second and third figures. Counted as visible, it would make
    // a fifth figure, and the sheet would fall back to the even split.
    sheet.set_pixel(30, 0, {255, 255, 255, 7});  // alpha 7 of 255 is not above 0.03
    const auto frames = TransformPicture::frame_rects(&sheet, 64, 4);
    const std::vector<TransformPicture::Frame> want = {{0, 10}, {14, 10}, {33, 10}, {50, 10}};
    EXPECT_EQ(frames, want);
    // Touching figures, or a count that does not match: the even split.
    const std::vector<TransformPicture::Frame> even = {{0, 16}, {16, 16}, {32, 16}, {48, 16}};
    Image touching(64, 8, {255, 255, 255, 255});
    EXPECT_EQ(TransformPicture::frame_rects(&touching, 64, 4), even);
    EXPECT_EQ(TransformPicture::frame_rects(&sheet, 64, 3).size(), 3u);
    // The sheet holds four figures but three frames are asked for, so it is split evenly: 64 / 3
    // is cut to 21 and the last pixel column belongs to no frame.
    EXPECT_EQ(TransformPicture::frame_rects(&sheet, 64, 3)[1], (TransformPicture::Frame{21, 21}));
    EXPECT_EQ(TransformPicture::frame_rects(nullptr, 64, 4), even);
    EXPECT_TRUE(TransformPicture::frame_rects(&sheet, 64, 0).empty());
}

TEST(TransformFrames, TheWingPictureFollowsThePhase) {
    struct Case {
        double phase;
        int frame;
    } cases[] = {{0, 0}, {1.5, 0}, {1.51, 1}, {3.0, 1}, {3.01, 2}, {4.5, 2}, {4.6, 3}, {6.2, 3}};
    for (const Case& c : cases) EXPECT_EQ(TransformPicture::wing_frame(c.phase), c.frame) << c.phase;
}

TEST_F(FigureFolder, ATransformedClassicWendrelShowsItsWingsInFront) {
    // The pictures differ in height, 64 to 67, so the height drawn tells which one is showing: 65
    // is the second.
    for (int f = 0; f < 4; ++f)
        put("Character Sprites/Original/wings/" + std::to_string(f) + ".png", Image(96, 64 + f));
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_outfit(outfit());
    p->set_transform_visual("Spells/none.png", 4, 8.0, Vec2{});
    WendrelLook look(*p, textures);
    look.sync();
    TransformPicture* t = look.transform_picture();
    ASSERT_TRUE(t);
    // At rest the phase grows 0.1 x 50 a second: 1.6 after 0.32 s, the second picture.
    for (int i = 0; i < 32; ++i) t->step(0.01);
    EXPECT_TRUE(t->showing_wings());
    EXPECT_NEAR(t->wing_phase(), 1.6, 1e-9);
    EXPECT_EQ(t->wings_sprite()->drawn_rect().size.y, 65);
    EXPECT_EQ(t->wings_sprite()->position(), (Vector2{-48, 16 - 48}));
    EXPECT_GT(t->wings_sprite()->z_index(), 0);
    p->facing_right = false;
    t->step(0.01);
    // The wings are 96 wide and centred on the wendrel, so mirroring them gives the same corner,
    // -48; only the flip shows the turn. The new facing is taken up by the step before.
    EXPECT_EQ(t->wings_sprite()->position(), (Vector2{48 - 96, 16 - 48}));
    EXPECT_TRUE(t->wings_sprite()->flip_h());
    EXPECT_FALSE(t->shows_sheet());
}

TEST_F(FigureFolder, AnotherTransformationPlaysItsSheetBehindTheFigure) {
    Image sheet(64, 20);
    // Each cell of 16 holds a block 8 wide with clear space on both sides, so the sheet has four
    // separate figures for its four frames.
    for (int k = 0; k < 4; ++k) sheet.fill_rect({k * 16 + 4, 0, 8, 20}, {10, 200, 10, 255});
    put("Spells/form.png", sheet);
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_transform_visual("Spells/form.png", 4, 8.0, Vec2{3, -5});
    WendrelLook look(*p, textures);
    look.sync();
    TransformPicture* t = look.transform_picture();
    ASSERT_TRUE(t);
    t->step(0.0);
    EXPECT_FALSE(t->showing_wings()) << "no wing pictures in this folder";
    EXPECT_TRUE(t->shows_sheet());
    EXPECT_EQ(t->shown_frame(), 0);
    // 8 frames a second: the third frame after 0.25 s, then round again.
    t->step(0.25);
    // 0.25 s x 8 gives frame 2. Another 0.25 s reaches frame 4, which is frame 0 again as there
    // are only four.
    EXPECT_EQ(t->shown_frame(), 2);
    t->step(0.25);
    EXPECT_EQ(t->shown_frame(), 0);
    EXPECT_EQ(t->sprite()->position(), (Vector2{3, -5}));
    EXPECT_LT(t->sprite()->z_index(), 0);
    p->facing_right = false;
    t->step(0.0);
    // Facing left mirrors the x offset and the picture; the height of -5 stays.
    EXPECT_EQ(t->sprite()->position(), (Vector2{-3, -5}));
    EXPECT_TRUE(t->sprite()->flip_h());
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST_F(FigureFolder, LayeredPiecesButTheMouthTakeTheOutfitsColoursOrDrawPlainWithoutTheShader) {
    put("Layered/body.png", Image(40, 40, {128, 0, 0, 255}));
    put("Layered/mouth_a.png", Image(16, 8, {120, 40, 40, 255}));
    put(LayeredFigure::LEFT_FOOT_PICTURE, Image(16, 8, {70, 40, 30, 255}));
    Outfit o;
    o.pictures = {{"body", "Layered/body.png"}};
    o.mouths = {"Layered/mouth_a.png"};
    o.primary_color = Color::from_rgba8(200, 40, 90);
    o.skin_color = Color::from_rgba8(230, 180, 150);
    // The pass without the shader has to come first, because the second one copies the file into
    // the test's folder, where it stays.
    for (bool with_shader : {false, true}) {
        if (with_shader) {
            std::filesystem::create_directories(dir / "shaders");
            std::filesystem::copy_file(std::filesystem::path(QEL_CONTENT_DIR) / LookShaders::LAYERED_COLOUR,
                                       dir / LookShaders::LAYERED_COLOUR);
        }
        // Reset on each pass, so that the second looks for the shader afresh and does not keep the
        // first one's finding that it is missing.
        LookShaders::reset();
        auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        p->set_outfit(o);
        WendrelLook look(*p, textures);
        look.sync();
        LayeredFigure* f = look.layered();
        ASSERT_TRUE(f);
        const auto& body = f->sprite(LayeredFigure::BODY)->material();
        EXPECT_FALSE(f->sprite(LayeredFigure::MOUTH)->material()) << "the mouth is never shaded";
        if (!with_shader) {
            EXPECT_FALSE(body) << "no shader: drawn plain";
            continue;
        }
        ASSERT_TRUE(body);
        const ShaderParam* primary = body->param("primary_color");
        ASSERT_TRUE(primary);
        EXPECT_EQ(std::get<Color>(*primary), Color::from_rgba8(200, 40, 90));
        EXPECT_TRUE(f->sprite(LayeredFigure::LEFT_FOOT)->material()) << "the default feet too";
    }
    // Clears what was loaded from this test's folder, which is deleted next, so the following test
    // starts without it.
    LookShaders::reset();
}

}  // namespace
}  // namespace qel

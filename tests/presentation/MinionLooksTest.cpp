// The classic minion look, headless: swings, breath frames, part frames,
// the owner's colours, bad sheets, and which sheet the look source accepts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/NullLookPorts.h"
#include "core/FolderContentDir.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "platform/gfx/SheetAnimation.h"
#include "platform/io/UserPaths.h"
#include "presentation/MinionFrames.h"
#include "presentation/MinionLook.h"
#include "presentation/MinionLookHooks.h"
#include "presentation/MinionParts.h"
#include "presentation/MinionPartsLook.h"
#include "presentation/MinionPartsPanel.h"
#include "platform/ui/Label.h"
#include "presentation/OriginalMinion.h"
#include "presentation/ShieldGlow.h"
#include "presentation/StunBirds.h"
#include "presentation/TowerPreviewPictures.h"
#include "presentation/OriginalSounds.h"
#include "units/Creature.h"
#include "units/CreatureLookSource.h"

namespace qel {
namespace {

using Motion = OriginalMinion::Motion;

// A sheet of `frames` square frames of side `side`, each frame a key colour
// of its own (red shade 10 + 20 i) so drawn regions can be told apart.
Image sheet(int frames, int side) {
    // Frames lie side by side in one row. The shade fits a byte up to frame 12 (10 + 20 x 12 =
    // 250); the longest sheet here has seven frames.
    Image img(frames * side, side);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                img.set_pixel(f * side + x, y, Color8{static_cast<uint8_t>(10 + 20 * f), 0, 0, 255});
    return img;
}

// Whether a minion walks is told by the change of x between ticks, so repeating this motion with
// the same x means standing still.
Motion standing(double x = 0.0, bool right = true) {
    Motion m;
    m.x = x;
    m.facing_right = right;
    m.grounded = true;
    m.has_mover = true;
    return m;
}

class OriginalMinionTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the tree and the looks in it go before the
    // textures they refer to. The tree owns the minion; the pointer is a plain view of it.
    TextureRegistry textures;
    SceneTree tree;
    Creature* minion = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());

    // Adds one more look for the same minion and hands back a reference that the tree owns. No
    // owner palette is given.
    OriginalMinion& made(int state, std::string_view kind, const Image& picture) {
        auto* look = tree.root()->add(std::make_unique<OriginalMinion>(*minion, textures));
        EXPECT_TRUE(look->setup_with(state, kind, picture, std::nullopt));
        return *look;
    }
    // The position is the limb's own, inside the mirror, so it does not change sign when the
    // minion faces left.
    static float hand_x(const OriginalMinion& o) { return o.limb(OriginalMinion::FB)->position().x; }
};

TEST_F(OriginalMinionTest, AGolemsSwingPushesTheFrontHandAheadAndEndsAtAge25) {
    OriginalMinion& o = made(2, "parts", sheet(6, 64));
    o.tick(standing());
    o.layout();
    // The hand already has an offset at rest, so the swing is measured against it. Positions are
    // read after layout, which turns the ticked state into sprite positions.
    const float rest = hand_x(o);
    o.swing(Vec2{160, 0});
    struct Case {
        int age;
        float ahead;
    };
    int age = 0;
    // The ages rise from case to case on one running swing, and the loop ticks only the
    // difference. Age 10 is 160 x 10 / 100 = 16; on the way back it is 160 x (25 - age) / 100, so
    // age 12 gives 20.8 and age 24 gives 1.6.
    for (const Case c : {Case{10, 16.0f}, Case{12, 20.8f}, Case{24, 1.6f}}) {
        while (age < c.age) o.tick(standing()), ++age;
        o.layout();
        EXPECT_EQ(o.swing_age(), c.age);
        EXPECT_NEAR(hand_x(o) - rest, c.ahead, 1e-4) << "age " << c.age;
    }
    o.tick(standing());
    o.layout();
    EXPECT_EQ(o.swing_age(), -1) << "the swing ends when its age reaches 25";
    EXPECT_FLOAT_EQ(hand_x(o), rest);
}

TEST_F(OriginalMinionTest, FacingLeftTheSwingStillGoesTheWorldsWayThroughTheMirror) {
    OriginalMinion& o = made(2, "parts", sheet(6, 64));
    // The look faces left before the rest position is taken, so both measurements are made inside
    // the same mirror.
    o.tick(standing(0, false));
    o.layout();
    const float rest = hand_x(o);
    o.swing(Vec2{-160, 0});
    for (int i = 0; i < 10; ++i) o.tick(standing(0, false));
    o.layout();
    EXPECT_EQ(o.mirror()->scale().x, -1.0f);
    // Inside the mirror the hand moves by d x F = -16 x -1; in the world by -16.
    EXPECT_NEAR(hand_x(o) - rest, 16.0f, 1e-4);
}

TEST_F(OriginalMinionTest, SwingsByKindMoveAndTurnTheHandOrNot) {
    struct Case {
        int state;
        int age;
        float dx, dy;
        int turn;
        bool turns;
    };
    const Vec2 v{100, -40};
    // The displacement is a share of the vector that depends on kind and age: state 5 at age 10
    // gives 100 x 0.05 = 5, and state 30 pulls back by half. The turn is -4000 x age for states 5,
    // 9 and 28 and -8000 x age for state 7, in 65536ths of a turn. State 1 has no swing pose.
    for (const Case c : {Case{30, 5, -50.0f, 20.0f, 0, false}, Case{5, 10, 5.0f, -2.0f, -40000, true},
                         Case{9, 4, 2.0f, -0.8f, -16000, true}, Case{28, 10, -10.0f, 4.0f, -40000, true},
                         Case{7, 3, 50.0f, -20.0f, -24000, true}, Case{1, 10, 0.0f, 0.0f, 0, false}}) {
        const auto sp = OriginalMinion::swing_pose(c.state, v, c.age, 1, 48);
        EXPECT_NEAR(sp.displacement.x, c.dx, 1e-4) << c.state;
        EXPECT_NEAR(sp.displacement.y, c.dy, 1e-4) << c.state;
        EXPECT_EQ(sp.turns, c.turns) << c.state;
        EXPECT_EQ(sp.turn, c.turn) << c.state;
    }
    // With the facing reversed, the same swing turns the other way by the same amount.
    EXPECT_EQ(OriginalMinion::swing_pose(28, v, 10, -1, 48).turn, 40000) << "the turn follows the facing";
    EXPECT_EQ(OriginalMinion::swing_pose(28, v, 1, 1, 48).pivot, Vector2(24, 36)) << "(s/2, 3s/4)";
}

// The frames a dragon shows on each tick after its breath, with the moment of the breath first.
std::vector<int> breath_frames(OriginalMinion& o, Motion m, bool walks, int ticks) {
    // The first entry is taken before a tick runs, so entry i is the frame shown after i ticks.
    // The motion is passed by value; moving x along here leaves the caller's copy alone.
    o.attack();
    o.layout();
    std::vector<int> shown{o.shown_frame()};
    for (int i = 0; i < ticks; ++i) {
        if (walks) m.x += 1.0;
        o.tick(m);
        o.layout();
        shown.push_back(o.shown_frame());
    }
    return shown;
}

TEST_F(OriginalMinionTest, ADragonsBreathShowsFramesFourToSixByHowItMoves) {
    Motion hover;
    hover.flying = true;
    hover.has_mover = true;
    struct Case {
        const char* how;
        Motion motion;
        bool walks;
        std::vector<int> counts;  // ticks shown of frames 4, 5, 6
        int after;
    };
    // Hovering holds the three frames for 10 entries apiece, walking for 3, 3 and 2. A still
    // dragon shows frame 4 at the moment of the breath and is back at frame 0 after one tick.
    for (const Case& c :
         {Case{"hovering", hover, false, {10, 10, 10}, 0}, Case{"walking", standing(), true, {3, 3, 2}, 0},
          Case{"still", standing(), false, {1, 0, 0}, 0}}) {
        OriginalMinion& o = made(13, "dragon", sheet(7, 64));
        // One tick before the breath tells the look how the minion moves.
        o.tick(c.motion);
        const std::vector<int> shown = breath_frames(o, c.motion, c.walks, 40);
        for (int f = 4; f <= 6; ++f)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), f), c.counts[f - 4]) << c.how << " frame " << f;
        const int in_all = c.counts[0] + c.counts[1] + c.counts[2];
        // The breath starts at entry 0, so the sum of the counts is the index of the first entry
        // after it: 30 hovering, 8 walking, 1 still.
        EXPECT_EQ(shown[in_all], c.after) << c.how << ": back to the cycle";
        EXPECT_EQ(shown[0], 4) << c.how;
        o.queue_free();
    }
}

TEST_F(OriginalMinionTest, TheUndeadHeadIsFrameSixOnlyWhereTheSheetAndKindHaveOne) {
    struct Case {
        int state;
        int frames;
        bool undead;
        int head;
    };
    // Frame 6 needs all three: state 7, an undead minion and a seventh frame in the sheet. In the
    // other rows, where one of these is missing, the head stays at frame 2.
    for (const Case c : {Case{7, 7, true, 6}, Case{7, 7, false, 2}, Case{7, 6, true, 2}, Case{8, 7, true, 2},
                         Case{11, 7, true, 2}, Case{6, 7, true, 2}, Case{25, 7, true, 2}})
        EXPECT_EQ(OriginalMinion::head_frame(c.state, c.undead, c.frames), c.head) << c.state << "/" << c.frames;

    minion->is_undead = true;
    OriginalMinion& knight = made(7, "parts", sheet(7, 64));
    EXPECT_EQ(knight.limb_frame(OriginalMinion::I), 6);
    // The region is cut from the sheet by frame number: frame 6 of 64 px frames begins at x = 384.
    EXPECT_EQ(knight.limb(OriginalMinion::I)->region()->position.x, 6 * 64);
}

TEST_F(OriginalMinionTest, LimbsWalkByTheShiftRulesAndLiftInTheAir) {
    OriginalMinion& o = made(1, "parts", sheet(6, 32));
    Motion walk = standing();
    o.tick(walk);
    EXPECT_EQ(o.limb_offset(OriginalMinion::FB), Vector2(4, 0)) << "standing: a >> 1 with a = 32 >> 2";
    EXPECT_EQ(o.limb_offset(OriginalMinion::B), Vector2(-4, 0));
    walk.x = 5;
    o.tick(walk);  // phase 0.4: p = int(cos 0.4 x 8) = 7, q = int(sin 0.4 x 8) = 3
    // 7 >> 1 = 3. The opposite limb gets -3, which is the shifted value negated: shifting -7
    // itself would give -4.
    EXPECT_EQ(o.limb_offset(OriginalMinion::FB), Vector2(3, 0));
    EXPECT_EQ(o.limb_offset(OriginalMinion::B), Vector2(-3, 0));
    EXPECT_EQ(o.limb_offset(OriginalMinion::CB), Vector2(3, -7));
    EXPECT_EQ(o.limb_offset(OriginalMinion::Q), Vector2(-3, 0));
    Motion air;
    // The motion is built fresh and not grounded, with x left at 5 so that the walk phase does not
    // move on.
    air.has_mover = true;
    air.x = 5;
    air.vertical_speed = -0.5;  // rising: v = 8, clamped to 16
    o.tick(air);
    // v is -16 times the vertical speed, so rising at 0.5 gives 8 and 8 >> 2 = 2. One pair of
    // limbs takes it negated; when the minion falls, v changes sign and so do the offsets.
    EXPECT_EQ(o.limb_offset(OriginalMinion::FB).y, -2.0f);
    EXPECT_EQ(o.limb_offset(OriginalMinion::Q).y, 2.0f);
    air.vertical_speed = 3.0;  // falling fast: v = -48 clamped to -16; -16 >> 2 = -4
    o.tick(air);
    EXPECT_EQ(o.limb_offset(OriginalMinion::FB).y, 4.0f);
    EXPECT_EQ(o.limb_offset(OriginalMinion::CB).y, -4.0f);
    EXPECT_EQ(o.limb_offset(OriginalMinion::FB).x, 3.0f) << "x stays in the air";
}

TEST_F(OriginalMinionTest, AnArmedTrollWobblesItsHeadUntilASwingRuns) {
    OriginalMinion& o = made(28, "parts", sheet(6, 40));
    o.armed = true;
    // Several ticks let the wobble get away from zero before it is read.
    for (int i = 0; i < 8; ++i) o.tick(standing());
    o.layout();
    EXPECT_NE(o.wobble(), 0.0);
    EXPECT_LE(std::abs(o.wobble()), 1500.0);
    EXPECT_NE(o.limb(OriginalMinion::I)->rotation(), 0.0f);
    o.swing(Vec2{-30, 0});
    o.tick(standing());
    o.layout();
    EXPECT_EQ(o.limb(OriginalMinion::I)->rotation(), 0.0f) << "a running swing stills the head";
    // Age 1: -F x 4000 65536ths of a turn.
    EXPECT_NEAR(o.limb(OriginalMinion::FB)->rotation(), -4000.0 / 65536.0 * 6.283185307179586, 1e-5)
        << "and turns the fist";
}

TEST_F(OriginalMinionTest, OnlyLimbSheetsTakeTheOwnersColoursAndNoOwnerKeepsTheMaterials) {
    ClassicRecolour::Palette owner;
    owner.primary = {0, 0, 255, 255};
    auto* parts = tree.root()->add(std::make_unique<OriginalMinion>(*minion, textures));
    ASSERT_TRUE(parts->setup_with(1, "parts", sheet(6, 8), owner));
    const Color8 in{30, 0, 0, 255};
    // Pixel (8, 0) is the first of frame 1 in a sheet of 8 px frames, so its red is 10 + 20 = 30,
    // the same as in the expected input.
    EXPECT_EQ(textures.pixels(parts->texture())->get_pixel(8, 0), ClassicRecolour::pixel(in, owner));
    parts->refresh(std::nullopt);
    // Without an owner the sheet still goes through the recolouring, with a default palette. The
    // look repaints from the picture it was given and not from the owner's colours.
    EXPECT_EQ(textures.pixels(parts->texture())->get_pixel(8, 0), ClassicRecolour::pixel(in, {}));
    auto* dragon = tree.root()->add(std::make_unique<OriginalMinion>(*minion, textures));
    ASSERT_TRUE(dragon->setup_with(13, "dragon", sheet(7, 8), owner));
    // The dragon was given the same owner, but its pixel is the sheet's own.
    EXPECT_EQ(textures.pixels(dragon->texture())->get_pixel(8, 0), in);
}

TEST_F(OriginalMinionTest, BadSheetsDrawNothingAndFramesBeyondTheSheetAreClipped) {
    struct Case {
        const char* what;
        Image picture;
    };
    // A frame is a square with the sheet's height as its side, so a sheet 32 wide and 64 high
    // holds not even one. Setup refuses it and adds no sprites.
    for (const Case& c : {Case{"no pixels", Image()}, Case{"narrower than high", Image(32, 64)}}) {
        auto* o = tree.root()->add(std::make_unique<OriginalMinion>(*minion, textures));
        EXPECT_FALSE(o->setup_with(1, "parts", c.picture, std::nullopt)) << c.what;
        EXPECT_EQ(o->child_count(), 0) << c.what;
        o->tick(standing());
        o->step(1.0);  // no crash, still nothing
        EXPECT_EQ(o->child_count(), 0) << c.what;
    }
    // Four frames are numbered 0 to 3. A limb whose frame number lies beyond them is hidden and
    // the others are still drawn.
    OriginalMinion& four = made(1, "parts", sheet(4, 16));
    EXPECT_TRUE(four.limb(OriginalMinion::FB)->is_visible());
    EXPECT_FALSE(four.limb(OriginalMinion::CB)->is_visible()) << "frame 4";
    EXPECT_FALSE(four.limb(OriginalMinion::B)->is_visible()) << "frame 5";
    OriginalMinion& short_dragon = made(13, "dragon", sheet(3, 16));
    short_dragon.attack();
    short_dragon.layout();
    // A body drawn from single frames is not hidden. Its breath asks for frame 4, and it gets the
    // highest one there is, 2 of 0 to 2.
    EXPECT_EQ(short_dragon.shown_frame(), 2) << "the last frame";
}

TEST_F(OriginalMinionTest, TheClockRunsOneTickPerFiftiethOfASecondAndNeverCatchesUpALongStall) {
    OriginalMinion& o = made(1, "parts", sheet(6, 32));
    struct Case {
        double frame;
        int frames;
        int64_t ticks;
    };
    int64_t before = 0;
    // The cases run on one clock, and time left over is kept. Three frames of 1/60 s make 0.05 s,
    // which is 2 ticks with 0.01 s over; dropping the rest after each tick would give 1. A frame
    // of 5 s is cut to 10 ticks instead of 250, and negative time runs none.
    for (const Case c : {Case{1.0 / 60.0, 3, 2}, Case{0.005, 4, 1}, Case{5.0, 1, 10}, Case{-1.0, 3, 0}}) {
        for (int i = 0; i < c.frames; ++i) o.step_with(c.frame, standing());
        EXPECT_EQ(o.ticks_run() - before, c.ticks) << c.frame;
        before = o.ticks_run();
    }
}

class MinionLookTest2 : public ::testing::Test {
protected:
    // The same order as in the fixture above, so that the tree goes before the textures.
    TextureRegistry textures;
    SceneTree tree;
};

TEST_F(MinionLookTest2, ShieldGlowBirdsAndMarkersFollowTheMinion) {
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    // Type 9 gets a glow radius of its own, which is checked below.
    m->creature_type_id = 9;
    auto* look = tree.root()->add(std::make_unique<MinionLook>(*m, textures));
    m->shield_hp = 10;
    m->set_stunned(true);
    look->sync();
    ASSERT_TRUE(look->glow());
    EXPECT_EQ(look->glow()->radius, MinionLook::PALADIN_GLOW_RADIUS);
    EXPECT_FALSE(look->birds() && look->birds()->is_visible()) << "a shielded minion shows no birds";
    m->shield_hp = 0;
    look->sync();
    // The glow is taken away altogether once the shield is gone, while the birds stay as a node
    // and are shown or hidden.
    EXPECT_FALSE(look->glow());
    ASSERT_TRUE(look->birds());
    EXPECT_TRUE(look->birds()->is_visible()) << "the shield broke: the birds appear";
    // The minion is still stunned and unshielded, so only the type can hide the birds here.
    m->creature_type_id = MinionLook::PLANTED_TREE;
    look->sync();
    EXPECT_FALSE(look->birds()->is_visible()) << "a planted tree never shows birds";
}

// PNG bytes with only a signature and a header of the given sides.
std::string png_header(uint32_t w, uint32_t h) {
    // The strings are built with their lengths, because they hold zero bytes at which a plain C
    // string would end.
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xff);
    // In the PNG header these five are the bit depth, the colour type (6 is RGBA), compression,
    // filter and interlace. No checksum or pixels follow: the sides alone have to settle the
    // answer.
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

TEST(MinionSheetSource, SheetsWithoutASquareFrameCountAsMissing) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time from sharing a folder, and what an earlier run
    // with that id left behind is removed first.
    const fs::path root = fs::temp_directory_path() / ("qel_minion_sheets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path dir = root / "Character Sprites/Original/minions";
    fs::create_directories(dir);
    auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    put("dwarf.png", png_header(192, 32));
    put("golem.png", png_header(32, 64));
    put("sylph.png", png_header(64, 0));
    put("imp.png", "not a picture at all, just text");
    put("elf.png", png_header(32, 32));
    FolderContentDir content(root);
    struct Case {
        const char* name;
        bool usable;
    };
    // The edge is the elf, 32 x 32, with exactly one frame. The golem is narrower than high, the
    // sylph has height 0, the imp is no picture, and the paladin has no file.
    for (const Case c : {Case{"dwarf", true}, Case{"golem", false}, Case{"sylph", false}, Case{"imp", false},
                         Case{"elf", true}, Case{"paladin", false}})
        EXPECT_EQ(CreatureLookSource::sheet_has_frames(content, std::string(CreatureLookSource::DIR) + c.name + ".png"),
                  c.usable)
            << c.name;
    CreatureLookSource::Input in;
    in.type_id = 2;
    in.creature_type = "rock golem";
    EXPECT_NE(CreatureLookSource::choose(in, &content).source, CreatureLookChoice::Source::CLASSIC_SHEET)
        << "the golem's sheet is narrower than high: the next source is tried";
    in.type_id = 1;
    in.creature_type = "dwarf";
    EXPECT_EQ(CreatureLookSource::choose(in, &content).source, CreatureLookChoice::Source::CLASSIC_SHEET);
    fs::remove_all(root);
}

// A content folder of the test's own with a few small pictures.
class LimbFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("qel_limbs_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "limbs");
        // The limbs need only be readable pictures. The strip beside them holds four frames of 16
        // px for the frame set test.
        for (const char* n : {"body", "head", "arm", "foot", "zombie"})
            ImageIO::save_png((root / "limbs" / (std::string(n) + ".png")).string(), Image(8, 8));
        ImageIO::save_png((root / "limbs/strip.png").string(), sheet(4, 16));
        UserPaths::set_content_root(root);
    }
    void TearDown() override {
        // The content root is shared by the process, so it is put back before the folder goes; a
        // later test would otherwise look into a folder that no longer exists.
        UserPaths::set_content_root({});
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    TextureRegistry textures;
    SceneTree tree;
};

nlohmann::json limbs_record() {
    // A complete record that passes. Tests copy it and spoil one field at a time, so a refusal can
    // be put down to that field.
    return {{"part_scale", 2.0},
            {"walk_swing", 3.0},
            {"body", "limbs/body.png"},
            {"head", "limbs/head.png"},
            {"head_offset", {0, -10}},
            {"zombie_head", "limbs/zombie.png"},
            {"left_arm", "limbs/arm.png"},
            {"left_arm_offset", {-6, 0}},
            {"right_arm", "limbs/arm.png"},
            {"right_arm_offset", {6, 0}},
            {"left_foot", "limbs/foot.png"},
            {"left_foot_offset", {-4, 12}},
            {"right_foot", "limbs/foot.png"},
            {"right_foot_offset", {4, 12}}};
}

TEST(MinionPartsRecord, BrokenRecordsAreRefusedWholeAndLayersComeBackToFront) {
    const auto good = MinionParts::parse(limbs_record(), "fixture");
    ASSERT_TRUE(good);
    std::vector<std::string_view> order;
    for (const auto& l : good->get_layers()) order.push_back(l.name);
    // The right limbs do not sit together: the right arm is drawn first, behind the body, and the
    // left arm in front of the head.
    EXPECT_EQ(order,
              (std::vector<std::string_view>{"right_arm", "body", "head", "left_arm", "left_foot", "right_foot"}));
    // An empty object is a valid record with default values, unlike a record that has a field with
    // a bad value.
    const auto empty = MinionParts::parse(nlohmann::json::object(), "fixture");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->part_scale, 1.0);
    EXPECT_EQ(empty->walk_swing, 2.0);
    // Wrong types, numbers out of range and paths that lead out of the content folder. One of them
    // is enough to refuse the whole record, although its other fields are good.
    const std::pair<const char*, nlohmann::json> broken[] = {
        {"part_scale", "big"}, {"part_scale", 0.0},       {"walk_swing", -1},
        {"head", 5},           {"head", "/etc/passwd"},   {"body", "../up.png"},
        {"head_offset", {1}},  {"head_offset", {1, 1e9}}, {"left_foot_offset", "0,0"}};
    for (const auto& [key, value] : broken) {
        nlohmann::json r = limbs_record();
        r[key] = value;
        EXPECT_FALSE(MinionParts::parse(r, "fixture")) << key << " = " << value.dump();
    }
    EXPECT_FALSE(MinionParts::parse(nlohmann::json::array(), "fixture"));
}

TEST_F(LimbFolder, LimbPartsSwingArmsAgainstTheFeetAndMirrorWithTheFacing) {
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    auto* parts = tree.root()->add(
        std::make_unique<MinionPartsLook>(*m, textures, *MinionParts::parse(limbs_record(), "fixture")));
    const float w = 1.5f, k = 2.0f;
    struct Case {
        bool right;
        const char* part;
        float x;
    };
    // Facing right the left foot is at (base + w) k and the left arm at (base - w) k;
    // facing left both sit at -(base + w) k.
    parts->set_minion_walk_swing(w);
    // No time passes and the minion has no mover yet, so there is no walk to swing by.
    parts->step_walk(0);
    EXPECT_EQ(parts->walk_swing(), 0.0) << "standing still";
    // Walking needs a mover on the ground; the swing then follows the DetMath sine.
    m->mover = std::make_unique<PixelMover>();
    m->mover->on_ground = true;
    // The position has to change as well: a minion on the ground that stays in place is not
    // walking.
    m->position = Vec2{10, 0};
    // The time is chosen so that one step brings the phase to asin(1), a quarter of a cycle. The
    // sine is 1 there, and the swing equals its full width w.
    parts->step_walk(std::asin(1.0) / MinionPartsLook::MINION_WALK_PHASE_SPEED);
    EXPECT_NEAR(parts->walk_swing(), w, 1e-6);
    // With w = 1.5 and k = 2 the left foot is at -5 and the left arm at -15 facing right. Facing
    // left they are at 5 and 9: the arm's swing changes its sign besides being mirrored, the
    // foot's does not.
    for (const Case c :
         {Case{true, "left_foot", (-4 + w) * k}, Case{true, "left_arm", (-6 - w) * k},
          Case{false, "left_foot", -(-4 + w) * k}, Case{false, "left_arm", -(-6 + w) * k}, Case{true, "body", 0.0f}}) {
        parts->lay_out(c.right);
        EXPECT_NEAR(parts->part_position(c.part).x, c.x, 1e-4) << c.part << (c.right ? " right" : " left");
        EXPECT_EQ(parts->part_sprite(c.part)->flip_h(), !c.right);
    }
    parts->lay_out(true);
    EXPECT_LT(parts->part_position("left_foot").y, 12 * k) << "a foot rises while its swing is positive";
    // An unknown part name is ignored on writing and reads back as zero.
    parts->set_part_offset("nonsense", {9, 9});
    EXPECT_EQ(parts->get_part_offset("nonsense"), Vector2());
    parts->set_part_offset("head", {1, -11});
    parts->set_minion_part_scale(1.5);
    parts->set_minion_walk_swing(2.5);
    const std::vector<std::string> lines = parts->print_minion_parts();
    // The ten lines are a title, the two numbers, the offsets and a closing rule. The rule's 19
    // signs match the length of the title.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "=== MinionParts ===");
    EXPECT_EQ(lines[1], "part_scale = 1.50");
    EXPECT_EQ(lines[2], "walk_swing = 2.50");
    EXPECT_EQ(lines[5], "head_offset = (1, -11)");
    EXPECT_EQ(lines[9], std::string(19, '='));
}

TEST_F(LimbFolder, FrameSetsPlayTheirLoopsFromTheSharedStartFrameAndRefuseBadSets) {
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    const nlohmann::json set = {{"sheet", "limbs/strip.png"},
                                {"frame_width", 16},
                                {"frame_height", 16},
                                {"default", {{"frames", {0, 1, 2, 9}}, {"fps", 8}}},
                                {"attack", {{"frames", {3}}, {"fps", 10}}}};
    auto* frames = tree.root()->add(std::make_unique<MinionFrames>(*m, textures));
    ASSERT_TRUE(frames->load(set, "fixture", 5));
    EXPECT_EQ(frames->sprite()->frame_count(), 3) << "frame 9 lies beyond the sheet";
    // The start number wraps around the frames that are left, not the four that were listed: 5 % 3
    // = 2.
    EXPECT_EQ(frames->sprite()->frame(), 5 % 3);
    EXPECT_TRUE(frames->has_attack_anim());
    frames->play_attack();
    EXPECT_EQ(frames->sprite()->animation(), "attack");
    // The attack has one frame at 10 a second, so it lasts 0.1 s and 0.2 s carries it past its
    // end.
    frames->sprite()->advance(0.2);
    EXPECT_EQ(frames->sprite()->animation(), "default") << "the end of the attack returns to the loop";
    // The first three break the sheet or its frame size. The last lists just one frame, which lies
    // beyond the sheet, so its default loop would be empty; a loop that keeps some frames is
    // accepted, as above.
    const std::pair<const char*, nlohmann::json> broken[] = {{"sheet", "limbs/none.png"},
                                                             {"frame_width", 0},
                                                             {"frame_height", 5000},
                                                             {"default", {{"frames", {42}}}}};
    for (const auto& [key, value] : broken) {
        nlohmann::json bad = set;
        bad[key] = value;
        auto* f = tree.root()->add(std::make_unique<MinionFrames>(*m, textures));
        EXPECT_FALSE(f->load(bad, "fixture", 0)) << key;
        EXPECT_FALSE(f->sprite()) << key;
    }
}

template <typename T>
std::vector<const T*> drawn(CanvasItem& item) {
    // The redraw is asked for first so that the commands reflect the item's present state and not
    // an earlier drawing. Callers here use the pointers before they draw the item again.
    item.queue_redraw();
    item.update_drawing();
    return item.commands().of_kind<T>();
}

TEST_F(MinionLookTest2, ChargeDotsShowWhileAimingExceptInAPrivateTurnAndNoMarkerForAPracticeTarget) {
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    m->mover = std::make_unique<PixelMover>();
    auto* look = tree.root()->add(std::make_unique<MinionLook>(*m, textures));
    bool hidden_turn = false;
    look->turn_private = [&] { return hidden_turn; };
    struct Case {
        Creature::Phase phase;
        bool private_turn;
        bool fixed;
        size_t dots;
    };
    // Aiming alone gives the 100 dots. A private turn, a fixed strength or another phase takes
    // them all away. The last case leaves both flags false, as the line checks after the loop
    // expect.
    for (const Case c : {Case{Creature::Phase::AIM, false, false, 100}, Case{Creature::Phase::AIM, true, false, 0},
                         Case{Creature::Phase::AIM, false, true, 0}, Case{Creature::Phase::MOVE, false, false, 0}}) {
        m->phase = c.phase;
        m->fixed_strength = c.fixed;
        hidden_turn = c.private_turn;
        look->sync();
        // The bubble is the one circle besides the dots.
        EXPECT_EQ(drawn<canvas::Circle>(*look).size(), c.dots + 1) << static_cast<int>(c.phase) << c.private_turn;
    }
    m->phase = Creature::Phase::MOVE;
    EXPECT_EQ(drawn<canvas::Line>(*look).size(), 2u) << "the facing mark and the ground marker";
    m->creature_type_id = MinionLook::PRACTICE_TARGET;
    EXPECT_EQ(drawn<canvas::Line>(*look).size(), 1u) << "a practice target has no ground marker";
}

TEST_F(MinionLookTest2, FootstepsEveryNineteenWalkingTicksAndALandingAfterFourInTheAir) {
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    m->mover = std::make_unique<PixelMover>();
    auto* look = tree.root()->add(std::make_unique<MinionLook>(*m, textures));
    std::vector<int> played;
    look->bank_sound = [&](int id) { played.push_back(id); };
    m->mover->on_ground = true;
    for (int i = 0; i < 60; ++i) {
        // The position has to move on with each call, because a minion standing on the ground
        // takes no steps.
        m->position.x += 2.0f;
        look->step_sounds(1.0 / 60.0);
    }
    EXPECT_EQ(look->footsteps(), 3) << "0.4 x 50 / 60 a tick passes 6.28 at ticks 19, 38 and 57";
    struct Case {
        int air_ticks;
        int landings;
    };
    // The count of air ticks is judged when the minion touches the ground again, and four is the
    // least that makes a landing. It then starts afresh, so three cases add up to the two landing
    // sounds counted below.
    for (const Case c : {Case{3, 0}, Case{4, 1}, Case{9, 1}}) {
        const int before = look->landings();
        m->mover->on_ground = false;
        for (int i = 0; i < c.air_ticks; ++i) look->step_sounds(1.0 / 60.0);
        m->mover->on_ground = true;
        look->step_sounds(1.0 / 60.0);
        EXPECT_EQ(look->landings() - before, c.landings) << c.air_ticks << " ticks in the air";
    }
    // Still three: the minion kept its place during the landing cases, so no footstep was added.
    EXPECT_EQ(std::count(played.begin(), played.end(), OriginalSounds::FOOTSTEPS), 3);
    EXPECT_EQ(std::count(played.begin(), played.end(), OriginalSounds::LANDING), 2);
    m->is_flying = true;
    const int before = look->landings();
    m->mover->on_ground = false;
    for (int i = 0; i < 10; ++i) look->step_sounds(1.0 / 60.0);
    // Ten ticks in the air would be enough for a walking minion to land with a sound.
    m->mover->on_ground = true;
    look->step_sounds(1.0 / 60.0);
    EXPECT_EQ(look->landings(), before) << "a flier keeps its count at 0";
}

TEST_F(MinionLookTest2, TheTowerPreviewBakesTheWendrelsPicturesAndLaysBothOverThePicture) {
    const auto dir = std::filesystem::temp_directory_path() / ("qel_minion_preview_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Spells");
    // One flat opaque grey, so the edges of the glow depend on nothing but the picture's outline.
    Image tower(20, 40, {90, 90, 90, 255});
    ASSERT_TRUE(ImageIO::save_png((dir / "Spells/tower.png").string(), tower));
    UserPaths::set_content_root(dir);
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    m->is_active = true;
    m->tower_preview_width = 20;
    m->tower_preview_height = 40;
    m->tower_preview_texture = "Spells/tower.png";
    auto* look = tree.root()->add(std::make_unique<MinionLook>(*m, textures));
    bool hidden_turn = false;
    look->turn_private = [&] { return hidden_turn; };
    const float feet = static_cast<float>(m->creature_size()) / 2.0f;
    // Both values are run on the same look, so the second pass also shows that the pictures are
    // baked again when the tint changes.
    for (const bool valid : {true, false}) {
        m->tower_preview_valid = valid;
        const std::vector<const canvas::TextureRect*> rects = drawn<canvas::TextureRect>(*look);
        ASSERT_EQ(rects.size(), 2u) << valid;
        EXPECT_EQ(rects[0]->texture, look->preview_glow()) << "the glow behind";
        EXPECT_EQ(rects[1]->texture, look->preview_tinted());
        for (const canvas::TextureRect* r : rects) {
            // The rectangle is centred on the minion: x from -20 / 2 = -10, and its lower edge at
            // feet - 40 + 40 = feet.
            EXPECT_EQ(r->rect, Rect2(-10, feet - 40, 20, 40)) << "both stand on the feet, the glow inside the picture";
            EXPECT_EQ(r->filter, TextureFilter::NEAREST);
        }
        // The same bake as the wendrel's preview.
        const Color8 tint = TowerPreviewPictures::tint_for(valid);
        const Image* glow = textures.pixels(look->preview_glow());
        const Image* tinted = textures.pixels(look->preview_tinted());
        ASSERT_TRUE(glow && tinted);
        EXPECT_EQ(glow->width(), 20);
        EXPECT_EQ(glow->get_pixel(10, 20), TowerPreviewPictures::glow(tower, tint).get_pixel(10, 20));
        // The glow averages a 7 x 7 window, 49 texels. At the corner only 4 x 4 = 16 of them lie
        // on the picture, so the alpha is 128 x 16 / 49 = 41 in whole numbers.
        EXPECT_EQ(glow->get_pixel(0, 0).a, 128 * 16 / 49) << "texels beyond the edge are clear";
        EXPECT_EQ(tinted->get_pixel(5, 5), TowerPreviewPictures::tinted(tower, tint).get_pixel(5, 5));
    }
    hidden_turn = true;
    EXPECT_TRUE(drawn<canvas::TextureRect>(*look).empty()) << "not on a private turn";
    UserPaths::set_content_root({});
    std::filesystem::remove_all(dir);
}

TEST_F(MinionLookTest2, AFloatingSwimmerBobsItsPicturesByTheWallClockAndOthersDoNot) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    m->creature_type_id = 28;
    m->mover = std::make_unique<PixelMover>();
    // The choice is filled in before the look is made, because the look picks its sheet from it
    // when it is set up; the next check already needs the result.
    m->look_choice.source = CreatureLookChoice::Source::CLASSIC_SHEET;
    m->look_choice.classic_state = 28;
    m->look_choice.sheet_kind = "parts";
    m->look_choice.path = std::string(CreatureLookSource::DIR) + "watertroll.png";
    auto* look = tree.root()->add(std::make_unique<MinionLook>(*m, textures));
    ASSERT_TRUE(look->original());
    double ms = 0;
    // A clock set by hand, so a point of the bobbing cycle can be asked for directly instead of
    // waiting for it.
    look->wall_ms = [&] { return ms; };
    MinionLookHooks hooks(*look);
    const float feet = static_cast<float>(m->creature_size()) / 2.0f;
    struct Case {
        double ms;
        bool floating;
        float bob;
    };
    // b = -(8 sin(pi t / 64) + 2), t = ms / 20: a cycle of 2.56 s.
    for (const Case c :
         {Case{0, true, -2}, Case{640, true, -10}, Case{1920, true, 6}, Case{2560, true, -2}, Case{640, false, 0}}) {
        ms = c.ms;
        m->mover->pos_y = 100;
        // The minion floats when its lower edge, pos_y plus the radius, is at the water floor.
        // Infinity puts that floor out of reach.
        m->mover->water_floor_y = c.floating ? 100 + m->mover->radius : std::numeric_limits<double>::infinity();
        hooks.swim_bob(*m);
        EXPECT_NEAR(look->bob(), c.bob, 1e-4) << c.ms << c.floating;
        EXPECT_NEAR(look->original()->position().y, feet + c.bob, 1e-4) << "the picture moves with it";
    }
    UserPaths::set_content_root({});
}

TEST_F(MinionLookTest2, AGrowingTrollGetsANewClassicLookAndARefreshKeepsTheOld) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    auto classic = [&](int state, std::string_view sheet) {
        // Starts from an empty choice, so nothing of the previous sheet stays behind.
        m->look_choice = CreatureLookChoice{};
        m->look_choice.source = CreatureLookChoice::Source::CLASSIC_SHEET;
        m->look_choice.classic_state = state;
        m->look_choice.sheet_kind = "parts";
        m->look_choice.path = std::string(CreatureLookSource::DIR) + std::string(sheet) + ".png";
    };
    classic(28, "watertroll");
    auto* look = tree.root()->add(std::make_unique<MinionLook>(*m, textures));
    OriginalMinion* first = look->original();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 40);
    look->rebuild();
    // Comparing the address shows that the look was kept; an equal new one would not pass.
    EXPECT_EQ(look->original(), first) << "the same sheet: kept and refreshed";
    classic(29, "freshwatertroll");
    look->rebuild();
    ASSERT_TRUE(look->original());
    // A changed state and sheet replace the look, and the size comes from the new sheet's frames.
    EXPECT_EQ(look->original()->state(), 29);
    EXPECT_EQ(look->original()->size(), 48);
    classic(30, "no_such_sheet");
    look->rebuild();
    EXPECT_FALSE(look->original()) << "a sheet that cannot be read draws nothing";
    UserPaths::set_content_root({});
}

TEST_F(LimbFolder, TheDeveloperPanelFindsALimbMinionFillsItsFieldsAndEditsItLive) {
    const std::filesystem::path dir = root / "animations/creatures/dwarf";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "dwarf_parts.json") << limbs_record().dump();
    auto* idle = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    auto* active = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    active->is_active = true;
    std::vector<MinionLook*> looks;
    // The idle minion comes first on purpose of the order: taking simply the first one found would
    // give the wrong target below.
    for (Creature* m : {idle, active}) {
        m->look_choice.source = CreatureLookChoice::Source::LIMB_PARTS;
        m->look_choice.path = "animations/creatures/dwarf/dwarf_parts.json";
        looks.push_back(tree.root()->add(std::make_unique<MinionLook>(*m, textures)));
        ASSERT_TRUE(looks.back()->parts());
    }
    auto* panel = tree.root()->add(std::make_unique<MinionPartsPanel>());
    std::vector<std::string> printed;
    panel->print = [&](const std::string& line) { printed.push_back(line); };
    EXPECT_FALSE(panel->is_visible());
    // Nothing has looked for a target yet, so this prints the message in place of values. The
    // search comes with the toggle that opens the panel.
    panel->print_values();
    EXPECT_EQ(printed, std::vector<std::string>{"Minion debug: no target creature"});
    panel->toggle();
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->target(), looks[1]) << "the active one first";
    EXPECT_EQ(panel->x_field(2)->value(), 0.0) << "head";
    EXPECT_EQ(panel->y_field(2)->value(), -10.0);
    EXPECT_EQ(panel->scale_field()->value(), 2.0);
    // Submitting the text is what applies it, and it reaches the look at once. Offsets are whole
    // numbers: -14.4 becomes -14.
    panel->y_field(2)->text_submitted.emit("-14.4");
    EXPECT_EQ(looks[1]->parts()->get_part_offset("head"), Vector2(0, -14));
    panel->x_field(2)->text_submitted.emit("999");
    EXPECT_EQ(looks[1]->parts()->get_part_offset("head").x, 50.0f) << "kept within -50 .. 50";
    // Text that is not a number leaves the value as it was.
    panel->scale_field()->text_submitted.emit("not a number");
    EXPECT_EQ(looks[1]->parts()->get_minion_part_scale(), 2.0);
    // 3.3 lies between the steps 3.0 and 3.5 and goes to the nearer one.
    panel->swing_field()->text_submitted.emit("3.3");
    EXPECT_EQ(looks[1]->parts()->get_minion_walk_swing(), 3.5) << "steps of 0.5";
    printed.clear();
    panel->print_values();
    ASSERT_EQ(printed.size(), 10u);
    EXPECT_EQ(printed[5], "head_offset = (50, -14)");
    active->is_active = false;
    // The target is kept until it is searched for again, so the change of the active minion needs
    // this call.
    panel->find_target();
    EXPECT_EQ(panel->target(), looks[0]) << "no active one: the first at all";
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the name open.
    EXPECT_EQ(panel->target_label()->text().rfind("Target: ", 0), 0u);
}

}  // namespace
}  // namespace qel

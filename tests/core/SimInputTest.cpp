/*
 * Follows one tick of input from fake devices through LocalInput into a sample, out to its JSON
 * form and back into SimInput, then tests CommandCleaner alone on batches of commands. The
 * fixture's live() and apply() are the two ends of that path and share one SimInput, so an arena
 * size set on it bounds both the pointer sent and the pointer received. LocalInput carries state
 * from one sample to the next (queued commands, a swallowed click, the last touch state), so the
 * number and order of live() calls matter. Tests of bad data also count log lines, because a
 * repair must be reported as well as made.
 */
#include "core/SimInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>

#include "core/CommandCleaner.h"
#include "core/LocalInput.h"
#include "core/SampleJson.h"
#include "core/WorldClick.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

using nlohmann::json;

// Answers from sets of action names that a test fills in. The sets are independent: an action can
// be in pressed without being in down, so a test must list every state it wants reported.
class FakeDevice : public InputDevice {
public:
    // Actions count as defined unless listed, so a test names only the exceptions.
    bool defines(std::string_view a) const override { return !undefined.count(std::string(a)); }
    bool is_down(std::string_view a) const override { return down.count(std::string(a)) > 0; }
    bool went_down(std::string_view a) const override { return pressed.count(std::string(a)) > 0; }
    bool went_up(std::string_view a) const override { return released.count(std::string(a)) > 0; }
    std::optional<Vec2> world_pointer() const override {
        if (!in_tree) return std::nullopt;
        return pointer;
    }
    std::set<std::string> down, pressed, released, undefined;
    Vec2 pointer{0.0f, 0.0f};
    bool in_tree = true;
};

// Reports only a level: take_fire() returns the flag without clearing it. The pressed and released
// edges must therefore come from comparing one sample with the one before.
class FakeTouch : public TouchSource {
public:
    bool take_fire() override { return fire; }
    Vec2 pointer_world() override { return pointer; }
    bool fire = false;
    Vec2 pointer{};
};

class SimInputTest : public ::testing::Test {
protected:
    // The live sample in its edge form, as it would go to peers.
    json live(const FakeDevice& dev) { return SampleJson::write(local.live_sample(dev, in)); }
    // False means something had to be repaired, not that the sample was refused; the usable fields
    // still take effect.
    bool apply(const json& sample) { return SampleJson::apply(in, sample); }

    SimInput in;
    LocalInput local;
};

TEST_F(SimInputTest, ActionBitsFollowTheTable) {
    EXPECT_EQ(SimInput::_bit("move_left"), 1);
    EXPECT_EQ(SimInput::_bit("fire"), 16);
    EXPECT_EQ(SimInput::_bit("far_flash"), 1024);
    EXPECT_EQ(SimInput::_bit("skip_turn"), 0);
    // Eleven action bits make 0x7FF; taking out 0x30 (fire 16 and cancel_aim 32) leaves the bits
    // that a blocked keyboard silences.
    EXPECT_EQ(SimInput::KEYBOARD_ACTIONS, 0x7FF & ~0x30);
}

TEST_F(SimInputTest, LiveSampleReadsDevicesAndRoundsThePointerHalfAwayFromZero) {
    FakeDevice dev;
    dev.down = {"move_left", "fire"};
    dev.pressed = {"fire"};
    dev.released = {"aim_up"};
    // Both halves move away from zero: 10.5 gives 11 and -2.5 gives -3. Rounding by floor(x + 0.5)
    // would give -2, and rounding half to even would give 10 and -2.
    dev.pointer = Vec2{10.5f, -2.5f};
    local.push("spell", {3});
    local.push("skip");
    const json s = live(dev);
    EXPECT_EQ(s, json::parse(R"([17, 16, 64, 11, -3, [["spell", [3]], ["skip", []]]])"));
    EXPECT_TRUE(local.queued().empty()) << "the queue empties into the sample";
    // A second sample carries no commands, so a queued command can't be sent twice.
    EXPECT_EQ(live(dev)[5], json::array());
}

TEST_F(SimInputTest, LiveSampleMasking) {
    FakeDevice dev;
    dev.down = {"move_right", "fire", "cancel_aim", "far_flash"};
    dev.pressed = {"move_right", "fire"};
    dev.released = {"high_jump"};
    dev.undefined = {"far_flash"};

    // An action the bindings do not define is skipped even when reported down.
    EXPECT_EQ(live(dev)[0], 2 | 16 | 32);

    // The chat line blocks the keyboard; fire and cancel_aim still pass.
    local.keys_blocked = true;
    json s = live(dev);
    // Held was 2 | 16 | 32; the block removes move_right (2) and leaves 48. The high_jump release
    // is masked as well, so the released field drops to 0.
    EXPECT_EQ(s[0], 16 | 32);
    EXPECT_EQ(s[1], 16);
    EXPECT_EQ(s[2], 0);
    local.keys_blocked = false;

    // A swallowed click keeps fire held but not pressed, until fire goes up.
    local.world_click.swallow();
    s = live(dev);
    EXPECT_EQ(s[0], 2 | 16 | 32);
    EXPECT_EQ(s[1], 2);
    local.world_click.clear_if_released(dev);
    EXPECT_TRUE(local.world_click.is_swallowed()) << "fire is still held";
    dev.down.erase("fire");
    local.world_click.clear_if_released(dev);
    EXPECT_FALSE(local.world_click.is_swallowed());
    // The fake still lists fire as pressed, so bit 16 comes back as soon as the swallow ends. This
    // shows that the swallow alone was hiding it.
    EXPECT_EQ(live(dev)[1], 2 | 16);

    // Outside the scene tree the pointer is the origin.
    dev.in_tree = false;
    // A pointer away from the origin, so the zeros below can only come from the missing world
    // pointer.
    dev.pointer = Vec2{50.0f, 60.0f};
    s = live(dev);
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[4], 0);
}

TEST_F(SimInputTest, TouchSourceReplacesTheDeviceFireBits) {
    FakeDevice dev;
    dev.down = {"fire", "move_left"};
    dev.pressed = {"fire"};
    dev.released = {"fire"};
    dev.pointer = Vec2{1.0f, 1.0f};
    FakeTouch t;
    t.pointer = Vec2{300.4f, 200.6f};
    local.touch = &t;

    json s = live(dev);  // touch up
    // The device reports fire held, pressed and released at once, yet only move_left (1) gets
    // through while a touch source is set.
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(s[3], 300);
    EXPECT_EQ(s[4], 201);

    t.fire = true;
    s = live(dev);  // goes down
    EXPECT_EQ(s[0], 1 | 16);
    EXPECT_EQ(s[1], 16);
    // Each live() call moves the remembered touch state on, so an extra call between these steps
    // would use up the edge being tested.
    s = live(dev);  // stays down
    EXPECT_EQ(s[1], 0);
    t.fire = false;
    s = live(dev);  // goes up
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[2], 16);
}

TEST_F(SimInputTest, ApplyMakesTheSampleCurrent) {
    LogCapture log;
    ASSERT_TRUE(apply(json::parse(R"([3, 16, 0, 120, -40, [["skip", []]]])")));
    EXPECT_TRUE(in.is_action_pressed("move_left"));
    EXPECT_TRUE(in.is_action_pressed("move_right"));
    // Held 3 lacks bit 16 while pressed has it: the two fields are read separately and neither is
    // derived from the other.
    EXPECT_FALSE(in.is_action_pressed("fire"));
    EXPECT_TRUE(in.is_action_just_pressed("fire"));
    EXPECT_FALSE(in.is_action_pressed("no_such_action"));
    EXPECT_EQ(in.mouse(), (Vec2{120.0f, -40.0f}));
    EXPECT_EQ(in.commands(), (std::vector<SampleCommand>{{"skip", {}}}));
    // An idle sample clears buttons and commands but keeps the pointer, so the aim doesn't jump to
    // the origin.
    EXPECT_EQ(SampleJson::write(in.idle_sample()), json::parse("[0, 0, 0, 120, -40, []]"));

    // The seventh field of the lockstep layer changes nothing.
    ASSERT_TRUE(apply(json::parse(R"([3, 16, 0, 120, -40, [["skip", []]], 1])")));
    EXPECT_EQ(in.held(), 3);
    EXPECT_EQ(in.commands().size(), 1u);
    EXPECT_EQ(log.errors_and_warnings(), 0u);
}

TEST_F(SimInputTest, WorldClickIsTakenOncePerTick) {
    apply(json::parse("[16, 16, 0, 0, 0, []]"));
    EXPECT_TRUE(in.world_click());
    // Taking the click hides it until the next apply(), even though the pressed bit came with the
    // current sample.
    in.take_click();
    EXPECT_FALSE(in.world_click());
    apply(json::parse("[16, 16, 0, 0, 0, []]"));
    EXPECT_TRUE(in.world_click()) << "a new sample starts untaken";
    apply(json::parse("[16, 0, 0, 0, 0, []]"));
    EXPECT_FALSE(in.world_click()) << "held is not a click";
}

// Samples from peers and replays: every bad field is repaired, the rest is
// applied, and one line is logged per sample.
TEST_F(SimInputTest, ApplyRepairsOutsideSamplesFieldByField) {
    struct Case {
        const char* sample;
        int64_t held, pressed, released;
        float x, y;
        size_t commands;
        // Serves as both the expected return value of apply() and the choice between no log line
        // and exactly one.
        bool clean;
    };
    // With a 1920 by 960 arena and a margin of 4096, x runs from -4096 to 6016 and y from -4096 to
    // 5056. Masks are cut to eleven bits: 4096 becomes 0 and -1 becomes 2047. A pointer of 7, 8 in
    // a result is the earlier one kept, since the sample gave no usable number. In the last row
    // only the first "skip" and the cast with three numbers survive out of seven entries.
    const Case cases[] = {
        {R"([1, 2, 4, 10, 20, []])", 1, 2, 4, 10, 20, 0, true},
        {R"([1, 2, 4, 10.5, 20, []])", 1, 2, 4, 10.5f, 20, 0, true},
        {R"([1, 2, 4, 10, 20])", 1, 2, 4, 10, 20, 0, true},            // five fields: no commands
        {R"([5])", 5, 0, 0, 7, 8, 0, false},                            // short: pointer kept
        {R"([])", 0, 0, 0, 7, 8, 0, false},
        {R"({"held": 1})", 0, 0, 0, 7, 8, 0, false},                   // not an array
        {R"("junk")", 0, 0, 0, 7, 8, 0, false},
        {R"([1.5, "x", null, 10, 20, []])", 0, 0, 0, 10, 20, 0, false},  // wrong types
        {R"([4096, -1, 18446744073709551615, 10, 20, []])", 0, 2047, 2047, 10, 20, 0, false},
        {R"([0, 0, 0, "left", [1], []])", 0, 0, 0, 7, 8, 0, false},
        {R"([0, 0, 0, 1e300, -1e300, []])", 0, 0, 0, 1920 + 4096, -4096, 0, false},
        {R"([0, 0, 0, -5000, 99999, []])", 0, 0, 0, -4096, 960 + 4096, 0, false},
        {R"([0, 0, 0, 6016, -4096, []])", 0, 0, 0, 6016, -4096, 0, true},  // on the bound
        {R"([0, 0, 0, 1, 1, {"a": 1}])", 0, 0, 0, 1, 1, 0, false},
        {R"([0, 0, 0, 1, 1, [["skip", []], "skip", ["cast"], [1, []], ["cast", [1, "2", 3]],
             ["cast", [1, 2, 3]], ["spell", {"slot": 1}]]])", 0, 0, 0, 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        in = SimInput{};
        // Must follow the reset above, which replaces the whole object and its arena size with it.
        in.set_arena_size(1920, 960);
        // Seeds the pointer that broken samples fall back to; at the default position a kept
        // pointer could not be told from a zeroed one.
        ASSERT_TRUE(apply(json::parse("[0, 0, 0, 7, 8, []]")));
        LogCapture log;
        const json sample = json::parse(c.sample);
        EXPECT_EQ(apply(sample), c.clean) << c.sample;
        EXPECT_EQ(in.held(), c.held) << c.sample;
        EXPECT_EQ(in.pressed(), c.pressed) << c.sample;
        EXPECT_EQ(in.released(), c.released) << c.sample;
        EXPECT_EQ(in.mouse(), (Vec2{c.x, c.y})) << c.sample;
        EXPECT_EQ(in.commands().size(), c.commands) << c.sample;
        EXPECT_EQ(log.errors_and_warnings(), c.clean ? 0u : 1u) << c.sample;
    }
}

TEST_F(SimInputTest, CommandListIsBounded) {
    json cmds = json::array();
    for (int i = 0; i < 100; ++i) cmds.push_back(json::array({"skip", json::array()}));
    LogCapture log;
    EXPECT_FALSE(apply(json::array({0, 0, 0, 0, 0, cmds})));
    EXPECT_EQ(in.commands().size(), SimInput::MAX_COMMANDS);
    // One line covers the whole sample, however many commands were cut from it.
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

TEST_F(SimInputTest, LocalAndReceivedPointersClampTheSameWay) {
    in.set_arena_size(1920, 960);
    FakeDevice dev;
    dev.pointer = Vec2{-90000.4f, 7000.6f};
    // This name hides the fixture's member of the same name for the rest of the test; live() still
    // uses the member.
    const json local = live(dev);
    EXPECT_EQ(local[3], -4096);
    EXPECT_EQ(local[4], 960 + 4096);
    LogCapture log;
    EXPECT_TRUE(apply(local)) << "a local sample is already in bounds";
    const Vec2 here = in.mouse();
    // The raw values get the same limits as the device pointer above: -90000 becomes -4096 and
    // 7001 becomes 5056.
    apply(json::array({0, 0, 0, -90000, 7001, json::array()}));
    EXPECT_EQ(in.mouse(), here) << "a peer's raw pointer lands on the same value";

    // Without an arena the pointer still has a bound.
    in.set_arena_size(0, 0);
    apply(json::array({0, 0, 0, 1e12, -1e12, json::array()}));
    EXPECT_EQ(in.mouse(), (Vec2{static_cast<float>(SimInput::POINTER_LIMIT),
                                       static_cast<float>(-SimInput::POINTER_LIMIT)}));
}

TEST_F(SimInputTest, DropQueuedEmptiesTheQueue) {
    local.push("cycle");
    local.push("cast", {1, 2, 3});
    local.drop_queued();
    FakeDevice dev;
    EXPECT_EQ(live(dev)[5], json::array());
}

// Samples built here go to peers and replays in their JSON form and read
// back as the same value.
TEST_F(SimInputTest, SamplesRoundTripThroughTheEdgeForm) {
    const InputSample s{17, 16, 64, 11, -3, {{"spell", {3}}, {"cast", {10.5, -2, 600}}, {"skip", {}}}};
    const json j = SampleJson::write(s);
    // Whole numbers are written without a fraction (600, not 600.0) while 10.5 keeps its own, so
    // the text form is pinned as well as the value.
    EXPECT_EQ(j.dump(), R"([17,16,64,11,-3,[["spell",[3]],["cast",[10.5,-2,600]],["skip",[]]]])");
    std::string repairs;
    EXPECT_EQ(SampleJson::read(j, Vec2{}, repairs), s);
    EXPECT_TRUE(repairs.empty());
}

// A plain sample (a bot's) meets the same pointer rule; a component that is
// not a number keeps the current one.
TEST_F(SimInputTest, PlainSamplesClampThePointer) {
    in.set_arena_size(100, 100);
    EXPECT_TRUE(in.apply(InputSample{1, 0, 0, 50, 60, {}}));
    // The two components are handled apart: x is NaN and stays at 50 from the sample before, while
    // y is cut to the arena height plus the margin.
    EXPECT_FALSE(in.apply(InputSample{1, 0, 0, std::numeric_limits<double>::quiet_NaN(), 1e9, {}}));
    EXPECT_EQ(in.mouse(), (Vec2{50.0f, 100.0f + SimInput::POINTER_MARGIN}));
}

TEST(CommandCleaner, KeepsOnlyCommandsAPeerMayGive) {
    const json in = json::parse(R"([
        ["cycle", [1, 2]],
        ["skip", []],
        ["timeout", []],
        ["spell", [2.9]],
        ["spell", []],
        ["cast", [10, 20, 900]],
        ["cast", [10.7, -20.2, -5, 3, 4]],
        ["cast", [1, 2]],
        ["cast", [1, "2", 3]],
        ["resign", [2]],
        ["resign", [3]],
        ["resign", [4]],
        ["forfeit", [1]],
        ["teleport", [0, 0]],
        "skip",
        [7, []]
    ])");
    LogCapture log;
    // Resign 2 matches the second argument and resign 4 is let in by the predicate, while resign 3
    // is dropped. Kept commands are also normalised: cycle loses its arguments, fractions are cut
    // toward zero (2.9 to 2, -20.2 to -20), and the third cast value is held to 0 through 600.
    // Eight of the sixteen entries remain.
    const json out = CommandCleaner::sanitize_commands(in, 2, 3, [](int s) { return s == 4; });
    EXPECT_EQ(out, json::parse(R"([
        ["cycle", []],
        ["skip", []],
        ["timeout", []],
        ["spell", [2]],
        ["cast", [10, 20, 600]],
        ["cast", [10, -20, 0, 3, 4]],
        ["resign", [2]],
        ["resign", [4]]
    ])"));
    // spell [], cast [1,2], cast with a string, resign 3, forfeit, teleport, "skip", [7, []]
    EXPECT_EQ(log.count(LogLevel::WARN), 8u);
    EXPECT_TRUE(log.contains("A player's batch carried a command it may not give: teleport"));
    EXPECT_TRUE(log.contains("may not give: forfeit"));
}

TEST(CommandCleaner, ForfeitPassesOnlyFromTheHost) {
    const json in = json::parse(R"([["forfeit", [3]]])");
    LogCapture log;
    EXPECT_EQ(CommandCleaner::sanitize_commands(in, 0, 1), in);
    EXPECT_EQ(CommandCleaner::sanitize_commands(in, 3, 2), json::array());
    EXPECT_EQ(CommandCleaner::sanitize_commands(json::parse(R"([["forfeit", []]])"), 0, 1), json::array());
    // The first call passes without a warning; the wrong sender and the missing argument give one
    // each.
    EXPECT_EQ(log.count(LogLevel::WARN), 2u);
}

TEST(CommandCleaner, LogLinesStayBoundedAndPrintable) {
    // The name is far longer than a log line may be and holds a newline, which would split one
    // entry into two if copied as it stands.
    const json in = json::array({json::array({std::string(500, 'x') + "\n\x01", json::array()})});
    LogCapture log;
    EXPECT_EQ(CommandCleaner::sanitize_commands(in, 0, 2), json::array());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].text.size(), 120u);
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace qel

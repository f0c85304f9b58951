/*
 * Checks how ScriptParser turns JSON text into a list of steps, and how it refuses text that
 * breaks a rule. A good script fills the steps with kinds, codes and defaults. A bad one yields no
 * steps and puts a message in the error string passed by reference. The refusal tests are tables
 * that pair an input with a fragment of the expected message, so changing a limit or a wording in
 * the parser means changing the matching row here.
 */
#include "platform/script/ScriptParser.h"

#include <gtest/gtest.h>

#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"

namespace qel {

using Kind = ScriptStep::Kind;

// The checks below address steps by position, counted from 0, so a step inserted into the text
// shifts the indexes after it.
TEST(ScriptParser, ReadsEveryActionWithItsOptions) {
    const char* text = R"([
        {"wait": 30},
        {"wait_for": "Play offline", "frames": 900},
        {"wait_for": "Hub"},
        {"click": "Local match"},
        {"click": "Spell", "button": "right"},
        {"hover": "Quick play"},
        {"press": "Escape"},
        {"hold": "mouse left"},
        {"release": "Mouse Left"},
        {"press": "Wheel Up"},
        {"hold": "shift"},
        {"move": [640, 360]},
        {"move": [-12.5, 300], "in": "arena"},
        {"type": "Ann"},
        {"resize": [1024, 600]},
        {"screenshot": "shots/match-1.png"},
        {"wait_for": "spell 2", "in": "hud", "frames": 60},
        {"click": "spell 2", "in": "hud"},
        {"hover": "Quick play", "in": "window"},
        {"quit": true}
    ])";
    std::string error;
    const auto steps = ScriptParser::parse(text, error);
    // ASSERT rather than EXPECT here and on the size: the code below dereferences the result and
    // indexes up to 19.
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 20u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].kind, Kind::WAIT);
    EXPECT_EQ(s[0].frames, 30);
    EXPECT_EQ(s[1].kind, Kind::WAIT_FOR);
    EXPECT_EQ(s[1].frames, 900);
    // This wait_for gives no frames, so it takes the parser's default.
    EXPECT_EQ(s[2].frames, ScriptParser::DEFAULT_WAIT_FOR_FRAMES);
    EXPECT_EQ(s[3].kind, Kind::CLICK);
    EXPECT_EQ(s[3].target, "Local match");
    // A click without a button field means the left one.
    EXPECT_EQ(s[3].code, MouseButton::LEFT);
    EXPECT_EQ(s[4].code, MouseButton::RIGHT);
    EXPECT_EQ(s[5].kind, Kind::HOVER);
    EXPECT_EQ(s[6].kind, Kind::PRESS);
    EXPECT_EQ(s[6].input, ScriptStep::Input::KEY);
    EXPECT_EQ(s[6].code, Key::ESCAPE);
    EXPECT_EQ(s[7].kind, Kind::HOLD);
    EXPECT_EQ(s[7].input, ScriptStep::Input::MOUSE_BUTTON);
    // The script says "mouse left" in lower case here and "Mouse Left" in the release step: case
    // does not matter.
    EXPECT_EQ(s[7].code, MouseButton::LEFT);
    EXPECT_EQ(s[8].kind, Kind::RELEASE);
    EXPECT_EQ(s[9].code, MouseButton::WHEEL_UP);
    // A plain "shift" stands for the left key of the pair.
    EXPECT_EQ(s[10].code, Key::LEFT_SHIFT);
    EXPECT_EQ(s[11].kind, Kind::MOVE);
    // Window coordinates are the default. Only "in": "arena" sets the flag, and it also permits
    // the negative x of the next step.
    EXPECT_FALSE(s[11].arena);
    EXPECT_EQ(s[11].point, Vector2(640, 360));
    EXPECT_TRUE(s[12].arena);
    EXPECT_EQ(s[12].point, Vector2(-12.5f, 300));
    EXPECT_EQ(s[13].target, "Ann");
    EXPECT_EQ(s[14].width, 1024);
    EXPECT_EQ(s[14].height, 600);
    EXPECT_EQ(s[15].target, "shots/match-1.png");
    // Steps 16 and 17 look for their target in the HUD, one as a wait and one as a click.
    for (size_t i : {16u, 17u}) {
        EXPECT_TRUE(s[i].hud);
        EXPECT_EQ(s[i].target, "spell 2");
    }
    EXPECT_EQ(s[16].frames, 60);
    EXPECT_EQ(s[17].code, MouseButton::LEFT);
    EXPECT_EQ(s[17].describe(), R"(click "spell 2" in the HUD)");
    // Writing "in": "window" out gives the same result as leaving the field away, as step 3 does.
    EXPECT_FALSE(s[18].hud);
    EXPECT_FALSE(s[3].hud);
    EXPECT_EQ(s[19].kind, Kind::QUIT);
}

TEST(ScriptParser, KeysAndButtonsByTheirNames) {
    // A 0 in either column means that the lookup knows no such name. No row has both set, so a
    // name is either a key or a mouse button.
    struct Case {
        const char* name;
        int key;
        int button;
    };
    // "Left" alone is a key, while a mouse button needs its "Mouse" prefix. The last three rows
    // are unknown to both lookups, the empty name among them.
    for (const Case& c : {Case{"Enter", Key::ENTER, 0}, Case{"enter", Key::ENTER, 0}, Case{"F11", Key::F11, 0},
                          Case{"a", Key::A, 0}, Case{"7", Key::DIGIT_7, 0}, Case{"Left", Key::LEFT, 0},
                          Case{"Page Up", Key::PAGE_UP, 0}, Case{"Kp 5", Key::KP_5, 0}, Case{"Ctrl", Key::LEFT_CTRL, 0},
                          Case{"Mouse Middle", 0, MouseButton::MIDDLE}, Case{"wheel down", 0, MouseButton::WHEEL_DOWN},
                          Case{"Key 300", 0, 0}, Case{"Return", 0, 0}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScriptParser::key_code(c.name), c.key);
        EXPECT_EQ(ScriptParser::mouse_button(c.name), c.button);
    }
}

// Each faulty step is refused with its number (from 1) and the reason; a
// fault anywhere refuses the whole script.
TEST(ScriptParser, RefusesAMalformedStepWithItsNumberAndTheReason) {
    // One byte over the limit, the shortest text that must be refused for its length.
    const std::string long_text(ScriptParser::MAX_TEXT_BYTES + 1, 'x');
    struct Case {
        std::string step;
        const char* says;
    };
    const std::vector<Case> cases = {
        {R"(3)", "a step must be an object naming one action"},
        {R"({})", "names no action"},
        {R"({"jump": 3})", "names no action"},
        {R"({"wait": 3, "click": "Go"})", "names two actions"},
        {R"({"wait": 3, "frames": 3})", "wait takes no field \"frames\""},
        {R"({"click": "Go", "in": "arena"})", "in takes \"window\" or \"hud\""},
        {R"({"hover": "Go", "in": 3})", "in takes \"window\" or \"hud\""},
        {R"({"hover": "Go", "button": "left"})", "hover takes no field \"button\""},
        {R"({"wait": 0})", "wait takes a whole number of frames, 1 to 36000"},
        {R"({"wait": 36001})", "wait takes a whole number of frames"},
        {R"({"wait": 2.5})", "wait takes a whole number of frames"},
        {R"({"wait": "10"})", "wait takes a whole number of frames"},
        {R"({"wait": 18446744073709551615})", "wait takes a whole number of frames"},
        {R"({"wait_for": "Go", "frames": -1})", "frames takes a whole number"},
        {R"({"click": ""})", "click (a widget's name or text) must hold 1 to 256 bytes"},
        {R"({"click": ")" + long_text + R"("})", "must hold 1 to 256 bytes"},
        {R"({"click": 7})", "click (a widget's name or text) must be a string"},
        {R"({"hover": "a\u0007b"})", "holds a control character"},
        {R"({"click": "Go", "button": "fourth"})", "button takes \"left\", \"right\" or \"middle\""},
        {R"({"press": "Hyper"})", "no key or mouse button is called \"Hyper\""},
        {R"({"hold": "Wheel Up"})", "a wheel notch is pressed, never held or released"},
        {R"({"move": [1]})", "move takes [x, y] in window units"},
        {R"({"move": [-1, 5]})", "move takes [x, y] in window units"},
        {R"({"move": [1, 99999]})", "move takes [x, y] in window units, 0 to 16384"},
        {R"({"move": [1, 2], "in": "world"})", "in takes \"window\" or \"arena\""},
        {R"({"move": [1e9, 2], "in": "arena"})", "move takes [x, y] within 65536 of the arena's origin"},
        {R"({"type": "line\nbreak"})", "type (the text) holds a control character"},
        {R"({"resize": [10, 600]})", "resize takes [width, height], each 64 to 8192"},
        {R"({"resize": [800]})", "resize takes [width, height]"},
        {R"({"screenshot": "/tmp/x.png"})", "the screenshot path must be relative to the script's folder"},
        {R"({"screenshot": "../x.png"})", "may not hold empty, \".\" or \"..\" parts"},
        {R"({"screenshot": "a//x.png"})", "may not hold empty"},
        {R"({"screenshot": "x.bmp"})", "the screenshot path must end in .png"},
        {R"({"screenshot": "my shot.png"})", "may hold letters, digits"},
        {R"({"quit": 1})", "quit takes true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::string error;
        // The faulty step stands third, between good ones, so the error must name step 3 and the
        // good steps must not be returned.
        EXPECT_FALSE(
            ScriptParser::parse("[{\"wait\": 1}, {\"press\": \"Enter\"}, " + c.step + ", {\"quit\": true}]", error));
        // rfind with position 0 matches only at the very start, which makes this a test for the
        // prefix.
        EXPECT_EQ(error.rfind("step 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ScriptParser, RefusesAScriptThatIsNotAListOfStepsWithinBounds) {
    std::string many = "[";
    // Running up to and including MAX_STEPS gives one step too many. The text itself has to stay
    // within MAX_FILE_BYTES, or the size message would come instead.
    for (size_t i = 0; i <= ScriptParser::MAX_STEPS; ++i) many += std::string(i ? "," : "") + "{\"wait\":1}";
    many += "]";
    std::string long_waits = "[";
    // Each wait is at its own maximum and therefore valid alone. Six add up to exactly 216000
    // frames, which is still allowed, and the seventh makes 252000, so the error names step 7.
    for (int i = 0; i < 7; ++i) long_waits += std::string(i ? "," : "") + "{\"wait\":36000}";
    long_waits += "]";
    struct Case {
        std::string text;
        const char* says;
    };
    // The deeply nested list is well-formed JSON but is refused with the same message as broken
    // text. The oversized text is nothing but spaces, which is not valid JSON either, so its
    // message shows that the size is checked before parsing.
    const std::vector<Case> cases = {
        {"", "the script is not valid JSON"},
        {"[{\"wait\": 1}", "the script is not valid JSON"},
        {"[[[[[[[[[[1]]]]]]]]]]", "the script is not valid JSON"},
        {R"({"steps": []})", "the script must be a JSON list of steps"},
        {"[]", "the script must hold 1 to 4096 steps"},
        {many, "the script must hold 1 to 4096 steps"},
        {std::string(ScriptParser::MAX_FILE_BYTES + 1, ' '), "the script is larger than"},
        {long_waits, "step 7: the script's waits add up to more than 216000 frames"},
    };
    for (const Case& c : cases) {
        // Only the first 40 characters go into the trace, because some of the texts are very long.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(ScriptParser::parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace qel

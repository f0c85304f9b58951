// Rebindable keys: defaults, saved lists, taking a key from another action,
// the camera defaults a player gave away, applying to the input map, names.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/io/ConfigFile.h"
#include "presentation/Keybinds.h"

namespace qel {
namespace {

using V = std::vector<int>;
// Mouse buttons share one int list with keys: a button's code is this offset plus its MouseButton
// number, so M + MouseButton::BACK can sit beside Key::J in a V.
constexpr int M = Keybinds::MOUSE_CODE;

// Each test gets its own InputMap, registered with the static Keybinds, and the settings folder
// that HudFolder prepares. The base is set up first and torn down last, so the folder is there for
// as long as the map is registered.
class KeybindsTest : public test::HudFolder {
protected:
    void SetUp() override {
        HudFolder::SetUp();
        Keybinds::set_input_map(&map);
    }
    void TearDown() override {
        // The registration is static but the map dies with the fixture, so it is withdrawn here;
        // otherwise a later change of keys would reach a destroyed map.
        Keybinds::set_input_map(nullptr);
        HudFolder::TearDown();
    }
    InputMap map;
};

TEST_F(KeybindsTest, WithoutAFileEveryActionHasItsDefaults) {
    // Adding or removing a rebindable action means changing this count.
    EXPECT_EQ(Keybinds::ACTIONS.size(), 14u);
    EXPECT_EQ(Keybinds::keys("long_jump"), (V{Key::ENTER, Key::LEFT_CTRL}));
    EXPECT_EQ(Keybinds::keys("next_unit"), (V{Key::N, Key::C, Key::TAB}));
    EXPECT_EQ(Keybinds::keys("camera_left"), (V{Key::LEFT, Key::A}));
    EXPECT_TRUE(Keybinds::keys("fire").empty()) << "fire is not rebindable";
}

// bind() returns the label of the action that lost the key, or an empty string when no other
// action held it. Enter is the first default of long_jump, so the result is "Long jump" and only
// Left Ctrl stays there.
TEST_F(KeybindsTest, BindingTakesTheKeyFromItsOwner) {
    EXPECT_EQ(Keybinds::bind("move_left", 0, Key::ENTER), "Long jump");
    EXPECT_EQ(Keybinds::keys("move_left"), (V{Key::ENTER}));
    EXPECT_EQ(Keybinds::keys("long_jump"), (V{Key::LEFT_CTRL}));
    // The file is read back directly because the loser's shortened list must be saved too: an
    // action without a saved list has its defaults, which would give Enter to both actions after a
    // restart.
    ConfigFile cfg;
    ASSERT_TRUE(cfg.load(dir / "settings.cfg"));
    EXPECT_EQ(cfg.get_ints("keys", "long_jump"), (std::vector<int64_t>{Key::LEFT_CTRL})) << "kept as a saved list";
    // A slot past the last key moves up to the first free place.
    EXPECT_EQ(Keybinds::bind("detower", 2, Key::G), "");
    // detower held only E, so the key asked for in slot 2 lands in slot 1.
    EXPECT_EQ(Keybinds::keys("detower"), (V{Key::E, Key::G}));
    // G already sits in slot 1 of the same action. Putting it in slot 0 drops E and the second
    // copy, so {E, G} becomes {G}, and no other action is reported as the loser.
    EXPECT_EQ(Keybinds::bind("detower", 0, Key::G), "") << "a key put into a slot replaces the slot's key";
    EXPECT_EQ(Keybinds::keys("detower"), (V{Key::G}));
}

TEST_F(KeybindsTest, ClearingASlotMovesTheLaterKeysUp) {
    Keybinds::clear_slot("high_jump", 0);
    EXPECT_EQ(Keybinds::keys("high_jump"), (V{Key::BACKSPACE}));
    Keybinds::set_keys("open_chat", {});
    EXPECT_TRUE(Keybinds::keys("open_chat").empty()) << "an empty list is no key, not the defaults";
    EXPECT_EQ(Keybinds::label_of("open_chat"), "?");
}

TEST_F(KeybindsTest, ACameraDefaultGivenToAnotherActionStopsScrolling) {
    // A is also a default of camera_left, which has no saved list here: its defaults are filtered
    // by what other actions hold, leaving Left alone.
    Keybinds::set_keys("move_left", {Key::A});
    EXPECT_EQ(Keybinds::keys("camera_left"), (V{Key::LEFT}));
    Keybinds::reset_all();
    EXPECT_EQ(Keybinds::keys("camera_left"), (V{Key::LEFT, Key::A}));
    EXPECT_EQ(Keybinds::keys("move_left"), (V{Key::Z}));
}

TEST_F(KeybindsTest, SavedValuesKeepOnlyCodesThatCanBeBound) {
    struct Case {
        const char* saved;
        V want;
    };
    // Two outcomes to keep apart: a value that is no list falls back to the default Z, while a
    // list is filtered entry by entry and may end up empty.
    const Case cases[] = {
        {"\"Z\"", V{Key::Z}},                                               // not a list: defaults
        {"{\"a\":1}", V{Key::Z}},                                           // not a list: defaults
        {"[]", V{}},                                                        // no key
        {"[4, 1.5, \"x\", null, 5]", V{Key::A, Key::B}},                    // only whole numbers
        {"[0, -3, 99999999999, 4]", V{Key::A}},                             // no key, negative, too large
        {"[268435457, 268435459, 268435460]", V{M + MouseButton::MIDDLE}},  // left and wheel never bind
        {"[4, 5, 6, 7, 8]", V{Key::A, Key::B, Key::C}},                     // at most three
    };
    for (const Case& c : cases) {
        write_settings(std::string("[keys]\nmove_left=") + c.saved + "\n");
        // Keys are read straight after each write, so a list remembered from the case before would
        // fail here.
        EXPECT_EQ(Keybinds::keys("move_left"), c.want) << c.saved;
    }
}

TEST_F(KeybindsTest, ApplyReplacesOnlyKeyAndMouseBindings) {
    map.add_action("move_left");
    map.add_binding("move_left", InputBinding::key(Key::Q));
    map.add_binding("move_left", InputBinding::touch(2));
    // No separate apply step follows: set_keys() itself must bring the registered map up to date.
    Keybinds::set_keys("move_left", {Key::J, M + MouseButton::BACK});
    const auto& b = map.bindings("move_left");
    EXPECT_NE(std::find(b.begin(), b.end(), InputBinding::touch(2)), b.end());
    EXPECT_NE(std::find(b.begin(), b.end(), InputBinding::key(Key::J)), b.end());
    EXPECT_NE(std::find(b.begin(), b.end(), InputBinding::mouse_button(MouseButton::BACK)), b.end());
    // Q was put into the map by hand and never went through Keybinds, yet it goes: the old key
    // bindings are cleared, not just those Keybinds added.
    EXPECT_EQ(std::find(b.begin(), b.end(), InputBinding::key(Key::Q)), b.end());
    // Only move_left was added by hand, so the other actions must have been created in the map by
    // Keybinds.
    for (const Keybinds::Action& a : Keybinds::ACTIONS) EXPECT_TRUE(map.has_action(a.name)) << a.name;
}

TEST_F(KeybindsTest, ThePackagedMapHoldsTheFixedActions) {
    InputMap fresh;
    Keybinds::install_packaged_map(fresh);
    // Whole lists are compared, so a second binding on one of these actions would fail too.
    EXPECT_EQ(fresh.bindings("fire"), std::vector<InputBinding>{InputBinding::mouse_button(MouseButton::LEFT)});
    EXPECT_EQ(fresh.bindings("cancel_aim"), std::vector<InputBinding>{InputBinding::mouse_button(MouseButton::RIGHT)});
    EXPECT_EQ(fresh.bindings(Keybinds::MENU_CANCEL), std::vector<InputBinding>{InputBinding::key(Key::ESCAPE)});
    EXPECT_FALSE(fresh.bindings("skip_turn").empty());
}

TEST_F(KeybindsTest, CodesAndNames) {
    struct Case {
        InputEvent event;
        int code;
    };
    // Code 0 means the event cannot be bound, as for the left and right buttons and the wheel. A
    // key event gives its key code when it has one, as T does; with key 0 the layout character
    // stands in, so a key like é can still be bound.
    const Case cases[] = {
        {InputEvent::mouse_button(MouseButton::LEFT, true, {}), 0},
        {InputEvent::mouse_button(MouseButton::RIGHT, true, {}), 0},
        {InputEvent::mouse_button(MouseButton::WHEEL_UP, true, {}), 0},
        {InputEvent::mouse_button(MouseButton::MIDDLE, true, {}), M + MouseButton::MIDDLE},
        {InputEvent::mouse_button(MouseButton::FORWARD, true, {}), M + MouseButton::FORWARD},
        {InputEvent::key(Key::T, true, Key::layout_char(U't')), Key::T},
        {InputEvent::key(0, true, Key::layout_char(U'é')), Key::layout_char(U'é')},
    };
    for (const Case& c : cases) EXPECT_EQ(Keybinds::code_of(c.event), c.code);
    EXPECT_EQ(Keybinds::key_name(0), "");
    EXPECT_EQ(Keybinds::key_name(M + MouseButton::MIDDLE), "Middle mouse");
    EXPECT_EQ(Keybinds::key_name(M + MouseButton::BACK), "Mouse back");
    EXPECT_EQ(Keybinds::key_name(M + MouseButton::FORWARD), "Mouse forward");
    // A button without a name of its own shows its number with the offset taken off: M + 12 gives
    // "Mouse 12".
    EXPECT_EQ(Keybinds::key_name(M + 12), "Mouse 12");
    EXPECT_EQ(Keybinds::key_name(Key::T), "T");
    EXPECT_EQ(Keybinds::label_of("skip_turn"), "Q");
}

TEST_F(KeybindsTest, AnUnusableSettingsFileIsKeptAsideNotOverwritten) {
    // A folder where the file should be: it is moved aside whole before the
    // binding is written, so nothing of it is lost.
    std::filesystem::create_directories(dir / "settings.cfg" / "inner");
    EXPECT_EQ(Keybinds::bind("move_left", 0, Key::J), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.cfg.bad" / "inner"));
    EXPECT_EQ(Keybinds::keys("move_left"), (V{Key::J}));
}

}  // namespace
}  // namespace qel

/*
 * Feeds hand-made SDL events to the input reader and checks the engine events that come out. Most
 * tests call `read` directly and need no window; one pushes events through SDL's own queue and
 * follows them through `feed`, the router, the input map and an unhandled-input node. The reader
 * remembers which finger holds which index, so the order of calls matters in the touch tests, and
 * each test builds its own reader.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/input/InputMap.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/input/UnhandledInputHandler.h"
#include "platform/input/sdl/SdlInputReader.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// The window id stays 0, which is enough for `read`; a test that pushes the event through SDL
// fills it in first.
SDL_Event key_event(bool down, SDL_Scancode code, SDL_Keycode sym, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// `which` names the mouse. SDL sets it to SDL_TOUCH_MOUSEID on the mouse events it makes up from
// touches.
SDL_Event button_event(bool down, Uint8 button, int x, int y, Uint8 clicks = 1, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event finger_event(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInputReader, KeysCarryPlaceMeaningRepeatAndModifiers) {
    SdlInputReader reader;
    const auto down = reader.read(key_event(true, SDL_SCANCODE_Z, SDLK_z, true, KMOD_LSHIFT | KMOD_RALT));
    ASSERT_EQ(down.size(), 1u);
    const KeyInput* k = down[0].as_key();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->physical, Key::Z);
    // Shift affects `unicode` but not `key`: the layout code stays that of the small z while the
    // character is Z.
    EXPECT_EQ(k->key, Key::layout_char(U'z'));
    EXPECT_EQ(k->unicode, U'Z');
    EXPECT_TRUE(k->pressed);
    EXPECT_TRUE(k->echo);
    // Left and right modifiers fold into one flag each, so left Shift with right Alt sets two of
    // the four.
    EXPECT_EQ(k->modifiers, (KeyModifiers{true, false, true, false}));
    // An AZERTY layout reports another meaning at the same place.
    const auto up = reader.read(key_event(false, SDL_SCANCODE_Z, SDLK_w));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].as_key()->physical, Key::Z);
    EXPECT_EQ(up[0].as_key()->key, Key::layout_char(U'w'));
    EXPECT_FALSE(up[0].as_key()->pressed);
}

TEST(SdlInputReader, LayoutCodesOfSdlKeys) {
    // The last row is a keycode without a counterpart, which maps to 0 rather than to some
    // neighbouring key.
    struct Case {
        SDL_Keycode sdl;
        int ours;
    } cases[] = {
        {SDLK_a, Key::layout_char(U'a')},           {SDLK_SPACE, Key::layout_char(U' ')},
        {SDLK_RETURN, Key::layout_special(Key::ENTER)}, {SDLK_ESCAPE, Key::layout_special(Key::ESCAPE)},
        {SDLK_BACKSPACE, Key::layout_special(Key::BACKSPACE)}, {SDLK_F11, Key::layout_special(Key::F11)},
        {SDLK_LEFT, Key::layout_special(Key::LEFT)}, {SDLK_KP_ENTER, Key::layout_special(Key::KP_ENTER)},
        {SDLK_LALT, Key::layout_special(Key::LEFT_ALT)}, {5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInputReader::layout_code(c.sdl), c.ours) << c.sdl;
    EXPECT_EQ(Key::name(SdlInputReader::layout_code(SDLK_KP_ENTER)), "Kp Enter");
}

TEST(SdlInputReader, MouseButtonsIncludingExtraOnesAndTouchCopiesIgnored) {
    SdlInputReader reader;
    // SDL numbers its buttons left, middle, right, so a plain copy of the number would swap middle
    // and right. Button 6, the one after X2, carries on after FORWARD.
    struct Case {
        Uint8 sdl;
        int ours;
    } cases[] = {{SDL_BUTTON_LEFT, MouseButton::LEFT},   {SDL_BUTTON_MIDDLE, MouseButton::MIDDLE},
                 {SDL_BUTTON_RIGHT, MouseButton::RIGHT}, {SDL_BUTTON_X1, MouseButton::BACK},
                 {SDL_BUTTON_X2, MouseButton::FORWARD},  {6, MouseButton::FORWARD + 1}};
    for (const Case& c : cases) {
        const auto in = reader.read(button_event(true, c.sdl, 10, 20));
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0].as_mouse_button()->button, c.ours);
        EXPECT_EQ(in[0].position(), (Vector2{10, 20}));
    }
    EXPECT_TRUE(reader.read(button_event(true, 1, 0, 0, 2))[0].as_mouse_button()->double_click);
    // A touch already arrives as a finger event, so its mouse copy would make one tap count twice.
    EXPECT_TRUE(reader.read(button_event(true, 1, 0, 0, 1, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(reader.read(button_event(true, 200, 0, 0)).empty());  // beyond the last index
}

TEST(SdlInputReader, WheelNotchesBecomeButtonPressesAndMotionIsRelative) {
    SdlInputReader reader;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    auto in = reader.read(e);
    // Each notch becomes a press and a release, so 2 notches give 4 events. A wheel has no held
    // state, and a press without its release would leave the action down.
    ASSERT_EQ(in.size(), 4u);
    EXPECT_EQ(in[0].as_mouse_button()->button, MouseButton::WHEEL_UP);
    EXPECT_TRUE(in[0].is_pressed());
    EXPECT_TRUE(in[1].is_released());
    // A flipped wheel reports the opposite sign, so y = 1 here means one notch down.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.y = 1;
    EXPECT_EQ(reader.read(e)[0].as_mouse_button()->button, MouseButton::WHEEL_DOWN);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.y = 100000;
    // The notch count is capped before the events are made, so one absurd value can't flood the
    // router; the factor 2 is the press and release pair.
    EXPECT_EQ(reader.read(e).size(), 2u * SdlInputReader::MAX_WHEEL_NOTCHES);

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 50;
    m.motion.y = 60;
    m.motion.xrel = -3;
    m.motion.yrel = 4;
    m.motion.state = SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK;
    const auto motion = reader.read(m);
    ASSERT_EQ(motion.size(), 1u);
    EXPECT_EQ(motion[0].as_mouse_motion()->relative, (Vector2{-3, 4}));
    // The held buttons are translated bit by bit into the engine's numbering, so SDL's X1 bit
    // comes out as BACK.
    EXPECT_EQ(motion[0].as_mouse_motion()->button_mask,
              MouseButton::mask(MouseButton::RIGHT) | MouseButton::mask(MouseButton::BACK));
}

TEST(SdlInputReader, FingersTakeTheLowestFreeIndexInWindowUnits) {
    SdlInputReader reader;
    // Fractions are scaled by this size: 0.5 of 800 is 400 and 0.25 of 600 is 150.
    reader.set_window_size(800, 600);
    const auto a = reader.read(finger_event(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].as_touch()->index, 0);
    EXPECT_EQ(a[0].position(), (Vector2{400, 150}));
    EXPECT_EQ(reader.read(finger_event(SDL_FINGERDOWN, 2002, 0, 0))[0].as_touch()->index, 1);
    const auto up = reader.read(finger_event(SDL_FINGERUP, 1001, 0, 0));
    EXPECT_EQ(up[0].as_touch()->index, 0);
    EXPECT_TRUE(up[0].is_released());
    // The freed 0 is reused; 1 is still held.
    EXPECT_EQ(reader.read(finger_event(SDL_FINGERDOWN, 3003, 0, 0))[0].as_touch()->index, 0);
    // The index belongs to the finger from press to release, so 2002 keeps 1 although 0 has been
    // freed and taken again meanwhile.
    EXPECT_EQ(reader.read(finger_event(SDL_FINGERMOTION, 2002, 0.1f, 0))[0].as_drag()->index, 1);
    // Motion or release of a finger never seen is dropped.
    EXPECT_TRUE(reader.read(finger_event(SDL_FINGERMOTION, 9999, 0, 0)).empty());
    EXPECT_TRUE(reader.read(finger_event(SDL_FINGERUP, 9999, 0, 0)).empty());
}

TEST(SdlInputReader, TooManyFingersAreDroppedNotWrapped) {
    SdlInputReader reader;
    for (int i = 0; i < SdlInputReader::MAX_FINGERS; ++i)
        EXPECT_EQ(reader.read(finger_event(SDL_FINGERDOWN, 100 + i, 0, 0))[0].as_touch()->index, i);
    EXPECT_TRUE(reader.read(finger_event(SDL_FINGERDOWN, 999, 0, 0)).empty());
}

// Notes the physical code of each key that reaches it. Joining the unhandled group in the
// constructor means it is already a member when it is added to the tree.
struct Catcher : Node, UnhandledInputHandler {
    std::vector<int> keys;
    Catcher() : Node("Catcher") { add_to_group(InputRouter::UNHANDLED_GROUP); }
    void on_unhandled_input(InputEvent& event) override {
        if (const KeyInput* k = event.as_key()) keys.push_back(k->physical);
    }
};

TEST(SdlInputReader, EventsPushedThroughSdlReachTheInputMapAndUnhandledRouting) {
    QEL_REQUIRE_WINDOW(window);
    SceneTree tree;
    InputMap map;
    auto* router = tree.root()->add(std::make_unique<InputRouter>(map));
    auto* catcher = tree.root()->add(std::make_unique<Catcher>());
    map.add_action("move_left");
    map.add_binding("move_left", InputBinding::key(Key::Z));
    map.add_action("detower");
    map.add_binding("detower", InputBinding::mouse_button(MouseButton::BACK));
    SdlInputReader reader;

    // Events go to the router first and the tree runs afterwards, so what was queued is in place
    // for that one tick. The checks on `is_just_pressed` and the catcher come after a single pump
    // for the same reason.
    auto pump = [&] {
        window->poll_events([&](const SDL_Event& ev) { reader.feed(ev, *router); });
        tree.run_frame_ticks(1, 1.0 / 60);
    };
    SDL_Event z = key_event(true, SDL_SCANCODE_Z, SDLK_w);  // the place counts, not the letter
    z.key.windowID = SDL_GetWindowID(window->sdl_window());
    ASSERT_EQ(SDL_PushEvent(&z), 1);
    SDL_Event back = button_event(true, SDL_BUTTON_X1, 5, 5);
    back.button.windowID = z.key.windowID;
    ASSERT_EQ(SDL_PushEvent(&back), 1);
    pump();
    EXPECT_TRUE(map.is_pressed("move_left"));
    EXPECT_TRUE(map.is_just_pressed("move_left"));
    EXPECT_TRUE(map.is_pressed("detower"));
    // The mouse press adds nothing here, since `as_key` gives null for it.
    EXPECT_EQ(catcher->keys, std::vector<int>{Key::Z});

    // Losing focus lets everything go: no release event will ever come.
    SDL_Event lost{};
    // Both actions are still down from the events above, one by key and one by mouse button, so
    // this covers both kinds of binding.
    lost.type = SDL_WINDOWEVENT;
    lost.window.windowID = z.key.windowID;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    pump();
    EXPECT_FALSE(map.is_pressed("move_left"));
    EXPECT_FALSE(map.is_pressed("detower"));
}

TEST(SdlInputReader, KeyLabelsFollowTheLayoutOnceInstalled) {
    QEL_REQUIRE_WINDOW(window);
    SdlInputReader::install_layout_lookup();
    EXPECT_EQ(Key::label(Key::ENTER), "Enter");
    // The label of Q depends on the layout of the machine running the test, so its text can't be
    // fixed here.
    EXPECT_FALSE(Key::label(Key::Q).empty());
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The two bytes are one UTF-8 character, and `text_of` has to return both unchanged. An event
    // that isn't text input gives an empty string.
    SDL_strlcpy(t.text.text, "\xC3\xA9", sizeof t.text.text);
    EXPECT_EQ(SdlInputReader::text_of(t), "\xC3\xA9");
    EXPECT_EQ(SdlInputReader::text_of(key_event(true, SDL_SCANCODE_A, SDLK_a)), "");
    // The lookup is global to `Key`, so an empty one is put back for the tests that follow.
    Key::set_layout_lookup({});
}

}  // namespace
}  // namespace qel

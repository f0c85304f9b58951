#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/input/sdl/SdlInputReader.h"

namespace qel {
namespace {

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

SDL_Event finger_event(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

template <typename T>
T only(const std::vector<DeviceInput>& in) {
    EXPECT_EQ(in.size(), 1u);
    if (in.empty() || !std::holds_alternative<T>(in[0])) {
        ADD_FAILURE() << "unexpected input kind";
        return T{};
    }
    return std::get<T>(in[0]);
}

TEST(SdlInputReader, KeysCarryPlaceLayoutKeyLabelRepeatAndModifiers) {
    SdlInputReader reader;
    const auto down = reader.read(key_event(true, SDL_SCANCODE_Z, SDLK_z, true, KMOD_LSHIFT | KMOD_RALT));
    const KeyInput k = only<KeyInput>(down);
    EXPECT_EQ(k.physical_code, SDL_SCANCODE_Z);
    EXPECT_EQ(k.key_code, SDLK_z);
    EXPECT_EQ(k.label, "Z");
    EXPECT_TRUE(k.pressed);
    EXPECT_TRUE(k.repeat);
    EXPECT_EQ(k.modifiers, (KeyModifiers{true, false, true, false}));
    // An AZERTY layout reports another key at the same place.
    const KeyInput w = only<KeyInput>(reader.read(key_event(false, SDL_SCANCODE_Z, SDLK_w)));
    EXPECT_EQ(w.physical_code, SDL_SCANCODE_Z);
    EXPECT_EQ(w.label, "W");
    EXPECT_FALSE(w.pressed);
    EXPECT_FALSE(w.repeat);
}

TEST(SdlInputReader, MouseButtonsIncludingExtraOnesAndTouchCopiesIgnored) {
    SdlInputReader reader;
    struct Case {
        Uint8 sdl;
        int ours;
    } cases[] = {{SDL_BUTTON_LEFT, MOUSE_LEFT},
                 {SDL_BUTTON_MIDDLE, MOUSE_MIDDLE},
                 {SDL_BUTTON_RIGHT, MOUSE_RIGHT},
                 {SDL_BUTTON_X1, MOUSE_BACK},
                 {SDL_BUTTON_X2, MOUSE_FORWARD}};
    for (const Case& c : cases) {
        const auto b = only<MouseButtonInput>(reader.read(button_event(true, c.sdl, 10, 20)));
        EXPECT_EQ(b.button, c.ours);
        EXPECT_TRUE(b.pressed);
        EXPECT_EQ(b.x, 10);
        EXPECT_EQ(b.y, 20);
    }
    EXPECT_TRUE(only<MouseButtonInput>(reader.read(button_event(true, 1, 0, 0, 2))).double_click);
    EXPECT_TRUE(reader.read(button_event(true, 1, 0, 0, 1, SDL_TOUCH_MOUSEID)).empty());
}

TEST(SdlInputReader, WheelStepsFollowTheFlippedSettingAndMotionIsRelative) {
    SdlInputReader reader;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    EXPECT_EQ(only<MouseWheelInput>(reader.read(e)).steps_y, 1.0f);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(only<MouseWheelInput>(reader.read(e)).steps_y, -1.0f);

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 50;
    m.motion.y = 60;
    m.motion.xrel = -3;
    m.motion.yrel = 4;
    m.motion.state = SDL_BUTTON_RMASK;
    const auto motion = only<MouseMotionInput>(reader.read(m));
    EXPECT_EQ(motion.relative_x, -3);
    EXPECT_EQ(motion.relative_y, 4);
    EXPECT_EQ(motion.buttons, 1 << (MOUSE_RIGHT - 1));
}

TEST(SdlInputReader, FingersTakeTheLowestFreeIndexInWindowUnits) {
    SdlInputReader reader;
    reader.set_window_size(800, 600);
    const auto a = only<TouchInput>(reader.read(finger_event(SDL_FINGERDOWN, 1001, 0.5f, 0.25f)));
    EXPECT_EQ(a.index, 0);
    EXPECT_FLOAT_EQ(a.x, 400);
    EXPECT_FLOAT_EQ(a.y, 150);
    EXPECT_EQ(only<TouchInput>(reader.read(finger_event(SDL_FINGERDOWN, 2002, 0, 0))).index, 1);
    const auto up = only<TouchInput>(reader.read(finger_event(SDL_FINGERUP, 1001, 0, 0)));
    EXPECT_EQ(up.index, 0);
    EXPECT_FALSE(up.pressed);
    // The freed 0 is reused; 1 is still held.
    EXPECT_EQ(only<TouchInput>(reader.read(finger_event(SDL_FINGERDOWN, 3003, 0, 0))).index, 0);
    EXPECT_EQ(only<TouchDragInput>(reader.read(finger_event(SDL_FINGERMOTION, 2002, 0.1f, 0))).index, 1);
    // Motion or release of a finger never seen is dropped.
    EXPECT_TRUE(reader.read(finger_event(SDL_FINGERMOTION, 9999, 0, 0)).empty());
    EXPECT_TRUE(reader.read(finger_event(SDL_FINGERUP, 9999, 0, 0)).empty());
}

TEST(SdlInputReader, TooManyFingersAreDroppedNotWrapped) {
    SdlInputReader reader;
    for (int i = 0; i < SdlInputReader::MAX_FINGERS; ++i)
        EXPECT_EQ(only<TouchInput>(reader.read(finger_event(SDL_FINGERDOWN, 100 + i, 0, 0))).index, i);
    EXPECT_TRUE(reader.read(finger_event(SDL_FINGERDOWN, 999, 0, 0)).empty());
}

TEST(SdlInputReader, MouseEmulatesFingerZeroWhenAsked) {
    SdlInputReader reader;
    EXPECT_EQ(reader.read(button_event(true, SDL_BUTTON_LEFT, 5, 6)).size(), 1u);  // off by default
    reader.read(button_event(false, SDL_BUTTON_LEFT, 5, 6));
    reader.set_emulate_touch_from_mouse(true);
    const auto press = reader.read(button_event(true, SDL_BUTTON_LEFT, 5, 6));
    ASSERT_EQ(press.size(), 2u);
    const auto& t = std::get<TouchInput>(press[1]);
    EXPECT_EQ(t.index, 0);
    EXPECT_TRUE(t.pressed);
    EXPECT_TRUE(t.emulated);
    // A real finger meanwhile gets index 1.
    EXPECT_EQ(only<TouchInput>(reader.read(finger_event(SDL_FINGERDOWN, 7, 0, 0))).index, 1);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 9;
    m.motion.xrel = 4;
    const auto drag = reader.read(m);
    ASSERT_EQ(drag.size(), 2u);
    EXPECT_EQ(std::get<TouchDragInput>(drag[1]).relative_x, 4);
    const auto release = reader.read(button_event(false, SDL_BUTTON_LEFT, 9, 6));
    ASSERT_EQ(release.size(), 2u);
    EXPECT_FALSE(std::get<TouchInput>(release[1]).pressed);
    // The right button never touches.
    EXPECT_EQ(reader.read(button_event(true, SDL_BUTTON_RIGHT, 0, 0)).size(), 1u);
}

TEST(SdlInputReader, EventsPushedThroughSdlArriveFromTheWindowQueue) {
    QEL_REQUIRE_WINDOW(window);
    SdlInputReader reader;
    SDL_Event e = key_event(true, SDL_SCANCODE_F11, SDLK_F11);
    e.key.windowID = SDL_GetWindowID(window->sdl_window());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "\xC3\xA9", sizeof t.text.text);
    ASSERT_EQ(SDL_PushEvent(&t), 1);
    std::vector<DeviceInput> got;
    window->poll_events([&](const SDL_Event& ev) {
        for (auto& in : reader.read(ev)) got.push_back(std::move(in));
    });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<KeyInput>(got[0]).label, "F11");
    EXPECT_EQ(std::get<TextInput>(got[1]).text, "\xC3\xA9");
    EXPECT_EQ(SdlInputReader::key_label(SDL_SCANCODE_RETURN), "Return");
    EXPECT_EQ(SdlInputReader::key_label(0), "");
    EXPECT_EQ(SdlInputReader::key_label(100000), "");
}

}  // namespace
}  // namespace qel

// Window and router events as the widgets receive them (no display needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/input/InputEvent.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/input/sdl/SdlInputReader.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/SdlUiEvents.h"
#include "platform/ui/backend/UiInputBridge.h"

namespace qel::test {
namespace {

TEST(SdlUiEvents, TextImeAndWindowEvents) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event stores its text in a small fixed array, so the literal and its terminator must
    // fit. These bytes are not ASCII and have to come through unchanged.
    std::strcpy(e.text.text, "\xC3\xA9t\xC3\xA9");
    auto u = SdlUiEvents::translate(e);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, UiEvent::Kind::TEXT_INPUT);
    EXPECT_EQ(u->text, "\xC3\xA9t\xC3\xA9");

    // SDL_Event is a union, so it is cleared before each new type; otherwise bytes of the previous
    // event would show up in the fields of the next.
    e = {};
    e.type = SDL_TEXTEDITING;
    std::strcpy(e.edit.text, "\xE3\x81\xAB");
    // The cursor is passed on as given: 1, although the text before it takes three bytes.
    e.edit.start = 1;
    u = SdlUiEvents::translate(e);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, UiEvent::Kind::TEXT_EDITING);
    EXPECT_EQ(u->edit_cursor, 1);

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this window event data1 is the width and data2 the height; the translated event carries
    // them as x and y of position.
    e.window.data1 = 1024;
    e.window.data2 = 600;
    u = SdlUiEvents::translate(e);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, UiEvent::Kind::WINDOW_RESIZED);
    EXPECT_EQ(u->position, Vector2(1024, 600));

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_c;
    e.key.keysym.mod = KMOD_LCTRL;
    // A repeated key still counts as pressed and is marked as an echo, so a receiver can tell it
    // from the first press.
    e.key.repeat = 1;
    u = SdlUiEvents::translate(e);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->key, UiKey::C);
    EXPECT_TRUE(u->pressed);
    EXPECT_TRUE(u->echo);
    EXPECT_TRUE(u->modifiers.ctrl);

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 2;
    e.button.x = 30;
    e.button.y = 40;
    e.button.which = SDL_TOUCH_MOUSEID;  // made from a finger: still a press
    u = SdlUiEvents::translate(e);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, UiEvent::Kind::POINTER_BUTTON);
    EXPECT_EQ(u->position, Vector2(30, 40));
    EXPECT_TRUE(u->double_click);
    // The rest of the event is unchanged, so the button number alone makes the translation come
    // back empty.
    e.button.button = 9;  // an extra button the widgets do not use
    EXPECT_FALSE(SdlUiEvents::translate(e));
}

TEST(UiInputBridge, RouterEventsReachTheWidgetsAndUsedOnesAreConsumed) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {800, 600});
    auto* router = tree.root()->make_child<InputRouter>();
    UiInputBridge::connect(*router, *vp);
    auto* button = tree.root()->make_child<Button>("Go");
    button->set_offsets(0, 0, 100, 30);
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    auto* edit = tree.root()->make_child<LineEdit>();
    edit->set_offsets(0, 100, 200, 130);
    // The rectangles must be in place before the first dispatch, or the pointer would not find the
    // button.
    vp->update_layout();

    EXPECT_TRUE(router->dispatch(InputEvent::mouse_motion({10, 10})));
    EXPECT_TRUE(router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, true, {10, 10})));
    EXPECT_TRUE(router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, false, {10, 10})));
    EXPECT_EQ(presses, 1);
    // The point lies outside both controls, so the press is reported as unused and remains
    // available to other receivers.
    EXPECT_FALSE(router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, true, {500, 500})));

    // Shortcuts follow the layout: the key printed "c" at the place of "q".
    EXPECT_EQ(UiInputBridge::key_of(Key::Q, Key::layout_char(U'c')), UiKey::C);
    EXPECT_EQ(UiInputBridge::key_of(Key::ENTER, 0), UiKey::ENTER);
    // A key without a counterpart among the widgets' keys still gets a value, OTHER.
    EXPECT_EQ(UiInputBridge::key_of(Key::F5, 0), UiKey::OTHER);

    edit->grab_focus();
    // While a field has the focus, a letter key counts as used even though its text arrives as a
    // separate event. ESCAPE is not held back, and once the focus is released the same letter
    // passes through again.
    EXPECT_TRUE(router->dispatch(InputEvent::key(Key::D, true, Key::layout_char(U'd'))));  // typing: no game key
    EXPECT_FALSE(router->dispatch(InputEvent::key(Key::ESCAPE, true)));
    edit->release_focus();
    EXPECT_FALSE(router->dispatch(InputEvent::key(Key::D, true, Key::layout_char(U'd'))));

    // A wheel notch arrives as a button press and becomes one wheel step.
    const auto wheel = UiInputBridge::translate(InputEvent::mouse_button(MouseButton::WHEEL_DOWN, true, {5, 5}));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->kind, UiEvent::Kind::WHEEL);
    EXPECT_EQ(wheel->wheel.y, -1.0f);
    // The release half of a notch gives no event, otherwise each notch would scroll twice.
    EXPECT_FALSE(UiInputBridge::translate(InputEvent::mouse_button(MouseButton::WHEEL_DOWN, false, {5, 5})));
    // Touches are not translated here. SDL can make a mouse press from a finger, and the test
    // above shows that such a press is accepted, so translating both could press twice.
    EXPECT_FALSE(UiInputBridge::translate(InputEvent::touch(0, true, {5, 5})));
}

// Typed text reaches the focused field the way every other window event
// does: the reader, the router, the widgets' bridge.
TEST(UiInputBridge, TextTypedInTheWindowReachesTheFocusedField) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {800, 600});
    auto* router = tree.root()->make_child<InputRouter>();
    UiInputBridge::connect(*router, *vp);
    auto* edit = tree.root()->make_child<LineEdit>();
    edit->set_offsets(0, 100, 200, 130);
    vp->update_layout();
    SdlInputReader reader;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "Ann\xC3\xA9");
    // The same event is fed twice and only the focus differs: without a focused field the text
    // goes nowhere.
    reader.feed(e, *router);
    EXPECT_EQ(edit->text(), "");
    edit->grab_focus();
    reader.feed(e, *router);
    EXPECT_EQ(edit->text(), "Ann\xC3\xA9");
    // read() returns the translated events, while feed() passes them to a router. One text event
    // stays one InputEvent, however many characters it holds.
    const std::vector<InputEvent> read = reader.read(e);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].as_text());
    EXPECT_EQ(read[0].as_text()->text, "Ann\xC3\xA9");
}

}  // namespace
}  // namespace qel::test

/*
 * Drives InputMap with made-up events and checks what actions report after each tick. handle_event
 * and press collect changes, begin_tick turns them into a snapshot, and read fetches the three
 * flags of that snapshot as one Reading. Events sent after a tick therefore stay out of sight
 * until the next one. Further tests cover editing actions and bindings, letting go of everything
 * at once, and turning the pointer into a world position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Camera2D.h"
#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// pressed is the state at the tick, while the other two tell what happened since the tick before.
// They can disagree: a quick tap reads {false, true, true}.
struct Reading {
    bool pressed, just_pressed, just_released;
    bool operator==(const Reading&) const = default;
};

Reading read(const InputMap& map, const char* action) {
    return {map.is_pressed(action), map.is_just_pressed(action), map.is_just_released(action)};
}

void key(InputMap& map, int physical, bool down, bool echo = false) {
    map.handle_event(InputEvent::key(physical, down, 0, echo));
}

// Gives each test a new map with two actions of two bindings, so state does not carry over between
// tests.
class InputMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The action has to exist first, because add_binding refuses an unknown name. The order
        // matters as well: actions() lists jump before fire.
        map.add_action("jump");
        map.add_binding("jump", InputBinding::key(Key::SPACE));
        map.add_binding("jump", InputBinding::key(Key::W));
        map.add_action("fire");
        map.add_binding("fire", InputBinding::mouse_button(MouseButton::LEFT));
        map.add_binding("fire", InputBinding::touch(0));
    }
    InputMap map;
};

TEST_F(InputMapTest, StateIsReadPerTick) {
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, false}));  // before any snapshot
    key(map, Key::SPACE, true);
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, false}));  // not before the tick
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{true, true, false}));
    key(map, Key::SPACE, true, true);  // repeats change nothing
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{true, false, false}));
    key(map, Key::SPACE, false);
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, true}));
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, false}));
}

TEST_F(InputMapTest, ATapBetweenTwoTicksIsNotLost) {
    map.begin_tick();
    // Down and up both arrive before the tick, so comparing the key's state at the two ticks would
    // miss the tap.
    key(map, Key::SPACE, true);
    key(map, Key::SPACE, false);
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, true, true}));
    map.begin_tick();  // a second tick in the same frame sees nothing new
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, false}));
}

TEST_F(InputMapTest, SeveralInputsHoldOneActionUntilTheLastLetsGo) {
    key(map, Key::SPACE, true);
    key(map, Key::W, true);
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{true, true, false}));
    // W still holds jump, so letting go of Space must not report a release.
    key(map, Key::SPACE, false);
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{true, false, false}));
    key(map, Key::W, false);
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, true}));

    map.handle_event(InputEvent::mouse_button(MouseButton::LEFT, true, {5, 5}));
    map.handle_event(InputEvent::touch(1, true, {5, 5}));  // finger 1 is not bound
    map.handle_event(InputEvent::touch(0, true, {5, 5}));
    // The mouse button goes up while finger 0 stays down, so fire remains pressed across two kinds
    // of input.
    map.handle_event(InputEvent::mouse_button(MouseButton::LEFT, false, {5, 5}));
    map.begin_tick();
    EXPECT_EQ(read(map, "fire"), (Reading{true, true, false}));
    map.handle_event(InputEvent::touch(0, false, {5, 5}));
    map.begin_tick();
    EXPECT_EQ(read(map, "fire"), (Reading{false, false, true}));
}

TEST_F(InputMapTest, AReleaseLetsGoEvenAfterTheBindingChanged) {
    key(map, Key::SPACE, true);
    map.clear_bindings("jump");
    map.add_binding("jump", InputBinding::key(Key::J));
    // Space is no longer bound to jump when it goes up, yet jump must not stay pressed. Press and
    // release fall before the same tick, so both edges are reported.
    key(map, Key::SPACE, false);
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, true, true}));
}

TEST_F(InputMapTest, ProgrammaticPressAndReleaseAll) {
    map.press("fire");
    // Repeated presses do not add up: the single release further down is enough to let go.
    map.press("fire");
    map.begin_tick();
    EXPECT_EQ(read(map, "fire"), (Reading{true, true, false}));
    key(map, Key::SPACE, true);
    map.release("fire");
    map.begin_tick();
    EXPECT_EQ(read(map, "fire"), (Reading{false, false, true}));

    // The window loses focus while Space is down: no release will come.
    EXPECT_TRUE(map.is_key_held(Key::SPACE));
    // No action is bound to the middle button, but its held state is tracked all the same and has
    // to be cleared too.
    map.handle_event(InputEvent::mouse_button(MouseButton::MIDDLE, true, {}));
    // Lets go of held inputs as if they had been released, so the next tick still reports the
    // release edge of jump.
    map.release_all();
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, true}));
    EXPECT_FALSE(map.is_key_held(Key::SPACE));
    EXPECT_FALSE(map.is_mouse_button_held(MouseButton::MIDDLE));
    key(map, Key::SPACE, false);  // a late release changes nothing
    map.begin_tick();
    EXPECT_EQ(read(map, "jump"), (Reading{false, false, false}));

    // Pressing an unknown name does not create an action.
    map.press("unknown");
    EXPECT_FALSE(map.is_pressed("unknown"));
}

TEST_F(InputMapTest, ActionsAndBindingsAreChecked) {
    LogCapture log;
    EXPECT_FALSE(map.add_action(""));
    // One byte over the longest name allowed.
    EXPECT_FALSE(map.add_action(std::string(InputMap::MAX_NAME_BYTES + 1, 'a')));
    EXPECT_TRUE(map.add_action("jump"));  // exists: kept as it is
    EXPECT_FALSE(map.add_binding("nothing", InputBinding::key(Key::A)));
    EXPECT_FALSE(map.add_binding("jump", InputBinding::key(0)));
    // One warning for each refusal: the empty name, the long name, the unknown action and key 0.
    // Adding jump again is not refused and logs nothing.
    EXPECT_EQ(log.count(LogLevel::WARN), 4u);
    // A binding that is already there counts as success, although the list does not grow.
    EXPECT_TRUE(map.add_binding("jump", InputBinding::key(Key::SPACE)));
    EXPECT_EQ(map.bindings("jump").size(), 2u);  // no duplicate

    // Removes bindings of one kind and leaves the touch binding in place.
    map.clear_bindings("fire", BindingKind::MOUSE_BUTTON);
    EXPECT_EQ(map.bindings("fire"), (std::vector<InputBinding>{InputBinding::touch(0)}));
    EXPECT_TRUE(map.remove_binding("fire", InputBinding::touch(0)));
    EXPECT_FALSE(map.remove_binding("fire", InputBinding::touch(0)));

    EXPECT_EQ(map.actions(), (std::vector<std::string>{"jump", "fire"}));
    EXPECT_TRUE(map.erase_action("jump"));
    EXPECT_EQ(map.actions(), (std::vector<std::string>{"fire"}));
    EXPECT_TRUE(map.bindings("jump").empty());
    // An action added again after erasing starts empty; its former bindings do not return.
    EXPECT_TRUE(map.add_action("jump"));
    EXPECT_TRUE(map.bindings("jump").empty());

    EXPECT_FALSE(map.event_matches(InputEvent::key(Key::A, true), "fire"));
    map.add_binding("fire", InputBinding::key(Key::A));
    // Matching looks at which input the event concerns, not at its direction, so a key going up
    // matches as well.
    EXPECT_TRUE(map.event_matches(InputEvent::key(Key::A, false), "fire"));
}

TEST_F(InputMapTest, ThePointerInWorldPixelsGoesThroughTheCurrentCamera) {
    SceneTree tree;
    // No pointer event has arrived yet, so there is no position to convert.
    EXPECT_FALSE(map.pointer_world(&tree).has_value());
    map.handle_event(InputEvent::mouse_motion({400, 300}));
    EXPECT_EQ(*map.pointer_world(&tree), Vector2(400, 300));  // no camera: the viewport is the world
    auto* cam = tree.root()->make_child<Camera2D>("Cam");
    cam->set_viewport_size({800, 600});
    cam->set_position({1000, 500});
    cam->set_zoom({2, 2});
    // A touch moves the pointer just as mouse motion does.
    map.handle_event(InputEvent::touch(0, true, {600, 300}));
    EXPECT_EQ(map.pointer(), Vector2(600, 300));
    // The camera position sits at the viewport centre, (400, 300). The touch is 200 pixels right
    // of it, which zoom 2 halves to 100 world pixels: 1000 + 100 = 1100, and y stays at 500.
    EXPECT_EQ(*map.pointer_world(&tree), Vector2(1100, 500));
    EXPECT_TRUE(map.is_finger_down(0));
}

}  // namespace
}  // namespace qel

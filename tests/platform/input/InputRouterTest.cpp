/*
 * Dispatches events through an InputRouter that lives in a real SceneTree and checks who sees
 * them, in what order, and what ends their journey. Hooks, the widget stage and the listener nodes
 * append to one log, so a single comparison shows both the order and who stayed silent. Action
 * state takes another path: dispatch feeds the router, and the InputMap shows the result once the
 * tree has ticked. Mouse events can also produce touch events, which pass through the same hooks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/input/UnhandledInputHandler.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

using Log = std::vector<std::string>;

// Records its node name for each event it hears. It keeps a reference to the fixture's log, which
// is destroyed before the tree that owns the nodes, so a destructor here must not write to it.
class Listener : public Node, public UnhandledInputHandler {
public:
    Listener(std::string name, Log& log, bool consumes = false) : Node(name), _log(log), _consumes(consumes) {
        // Joined in the constructor, so the membership is in place before the node has a parent.
        add_to_group(InputRouter::UNHANDLED_GROUP);
    }
    void on_unhandled_input(InputEvent& event) override {
        // Logged before consuming, so a listener that ends the routing still shows up as the last
        // entry.
        _log.push_back(name());
        if (_consumes) event.consume();
    }

private:
    Log& _log;
    bool _consumes;
};

class InputRouterTest : public ::testing::Test {
protected:
    // The action and its binding exist before the router is built on the map. The tree takes
    // ownership of the router and the fixture keeps only a plain pointer. The map is declared
    // before the tree and so outlives the router that works on it.
    void SetUp() override {
        map.add_action("fire");
        map.add_binding("fire", InputBinding::mouse_button(MouseButton::LEFT));
        router = static_cast<InputRouter*>(tree.add_singleton(std::make_unique<InputRouter>(map)));
        scene = tree.root()->make_child<Node>("Scene");
    }
    InputMap map;
    SceneTree tree;
    InputRouter* router = nullptr;
    Node* scene = nullptr;
    Log log;
};

TEST_F(InputRouterTest, StagesRunInOrderUntilOneConsumes) {
    router->add_pre_widget_hook([&](InputEvent&) { log.push_back("hook1"); });
    router->add_pre_widget_hook([&](InputEvent&) { log.push_back("hook2"); });
    router->set_widget_stage([&](InputEvent& e) {
        log.push_back("widgets");
        // as_key() is null for other kinds of event, so it is tested before the key is read.
        if (e.as_key() && e.as_key()->physical == Key::TAB) e.consume();
    });
    scene->make_child<Listener>("Back", log);
    auto* hud = scene->make_child<Node>("Hud");
    hud->make_child<Listener>("Top", log);

    // The result tells whether some stage consumed the event; here all five recorders only log, so
    // it is false.
    EXPECT_FALSE(router->dispatch(InputEvent::key(Key::A, true)));
    EXPECT_EQ(log, (Log{"hook1", "hook2", "widgets", "Top", "Back"}));  // reverse tree order
    log.clear();
    EXPECT_TRUE(router->dispatch(InputEvent::key(Key::TAB, true)));
    EXPECT_EQ(log, (Log{"hook1", "hook2", "widgets"}));

    log.clear();
    // Modal becomes Hud's last child, so in reverse tree order it is asked first. It consumes, and
    // neither Top nor Back may appear in the log.
    hud->make_child<Listener>("Modal", log, true);
    EXPECT_TRUE(router->dispatch(InputEvent::key(Key::B, true)));
    EXPECT_EQ(log, (Log{"hook1", "hook2", "widgets", "Modal"}));
}

// Consuming stops the later stages but must not hide the press from the action map; otherwise a
// click on a widget could leave an action's state out of step with the button.
TEST_F(InputRouterTest, AConsumedEventStillReachesTheActions) {
    router->add_pre_widget_hook([](InputEvent& e) { e.consume(); });
    router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, true, {10, 10}));
    tree.run_tick();  // the router has the map snapshot at the tick's start
    EXPECT_TRUE(map.is_just_pressed("fire"));
    EXPECT_EQ(map.ticks_seen(), 1);
    // Three more ticks bring the count from 1 to 4. The just-pressed state has gone by then, while
    // the button, never released, still counts as pressed.
    tree.run_frame_ticks(3, 0.05);
    EXPECT_EQ(map.ticks_seen(), 4);
    EXPECT_FALSE(map.is_just_pressed("fire"));
    EXPECT_TRUE(map.is_pressed("fire"));
    // No release event was dispatched, so the just-released state on the next tick can only come
    // from the loss of focus.
    router->focus_lost();
    tree.run_tick();
    EXPECT_TRUE(map.is_just_released("fire"));
}

TEST_F(InputRouterTest, HooksDieWithTheirOwnerAndPausedNodesHearNothing) {
    auto* owner = scene->make_child<Node>("Owner");
    // Passing a node as owner ties the hook to it; the hook below has no owner and is removed by
    // its id instead. Neither may log once the events start.
    router->add_pre_widget_hook([&](InputEvent&) { log.push_back("owned"); }, owner);
    const auto id = router->add_pre_widget_hook([&](InputEvent&) { log.push_back("removed"); });
    EXPECT_TRUE(router->remove_pre_widget_hook(id));
    auto* game = scene->make_child<Listener>("Game", log);
    auto* menu = scene->make_child<Listener>("Menu", log);
    // Game keeps the default mode, so exactly one of the two listeners hears an event in each
    // pause state: Menu while paused, Game after.
    menu->set_process_mode(ProcessMode::WHEN_PAUSED);
    (void)game;

    owner->free_now();
    tree.set_paused(true);
    router->dispatch(InputEvent::key(Key::ESCAPE, true));
    EXPECT_EQ(log, (Log{"Menu"}));
    log.clear();
    tree.set_paused(false);
    router->dispatch(InputEvent::key(Key::ESCAPE, true));
    EXPECT_EQ(log, (Log{"Game"}));
}

// Killer is created after Victim, so reverse tree order reaches it first and Victim is freed while
// still due to be called. The log must hold Killer alone, which shows that the router drops nodes
// that die during its walk.
TEST_F(InputRouterTest, HandlerFreeingAnotherDuringRoutingIsSafe) {
    auto* victim = scene->make_child<Listener>("Victim", log);
    struct Killer : Node, UnhandledInputHandler {
        Node* victim = nullptr;
        Log* log = nullptr;
        Killer() : Node("Killer") { add_to_group(InputRouter::UNHANDLED_GROUP); }
        void on_unhandled_input(InputEvent&) override {
            log->push_back("Killer");
            if (victim) victim->free_now();
            // Cleared so that a second event would not free the same node again.
            victim = nullptr;
        }
    };
    auto* killer = scene->make_child<Killer>();
    killer->victim = victim;
    killer->log = &log;
    router->dispatch(InputEvent::key(Key::A, true));
    EXPECT_EQ(log, (Log{"Killer"}));
}

TEST_F(InputRouterTest, TouchEmulationFollowsTheLeftButton) {
    std::vector<std::string> seen;
    // Records both the real mouse events and the touch events made from them, in the order they
    // arrive.
    router->add_pre_widget_hook([&](InputEvent& e) {
        if (const auto* t = e.as_touch()) seen.push_back(std::string(t->pressed ? "touch " : "lift ") + std::to_string(t->index));
        if (e.as_drag()) seen.push_back("drag");
        if (e.as_mouse_button()) seen.push_back("button");
        if (e.as_mouse_motion()) seen.push_back("motion");
    });
    const unsigned left = MouseButton::mask(MouseButton::LEFT);
    router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, true, {1, 1}));
    EXPECT_EQ(seen, (std::vector<std::string>{"button"}));  // off by default

    seen.clear();
    router->set_emulate_touch_from_mouse(true);
    router->dispatch(InputEvent::mouse_button(MouseButton::RIGHT, true, {1, 1}));
    router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, true, {1, 1}));
    router->dispatch(InputEvent::mouse_motion({4, 4}, {3, 3}, left));
    router->dispatch(InputEvent::mouse_button(MouseButton::LEFT, false, {4, 4}));
    router->dispatch(InputEvent::mouse_motion({6, 6}, {2, 2}, 0));
    // The right press gives only "button". The left press adds "touch 0", the motion with the left
    // button held adds "drag", and the release adds "lift 0". The last motion has an empty button
    // mask and stays a plain "motion".
    EXPECT_EQ(seen, (std::vector<std::string>{"button", "button", "touch 0", "motion", "drag", "button", "lift 0",
                                              "motion"}));
    EXPECT_FALSE(map.is_finger_down(0));
}

}  // namespace
}  // namespace qel

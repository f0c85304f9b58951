/*
 * Checks which nodes a SceneTree calls: by pause state and process mode, by group membership, and
 * by the scene or singleton they belong to. Small Node subclasses count their callbacks or write
 * names to a log, and the tests compare that with the expected calls and their order. Each test
 * builds its own tree, so no state carries over between tests. Scene changes and the freeing of
 * the old scene take effect only when a frame is run or the pending change is applied, which is
 * why those calls stand between a request and its checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// Asks for both kinds of callback and counts them apart, so a mode that stopped just one of them
// would show.
struct Counter : Node {
    int ticks = 0;
    int frames = 0;
    explicit Counter(std::string name = "Counter") : Node(std::move(name)) {
        set_process(true);
        set_fixed_process(true);
    }
    void on_fixed_process(double) override { ++ticks; }
    void on_process(double) override { ++frames; }
};

// One row: the modes of a parent and its child, the tree's pause state, and whether the child is
// then expected to run.
struct PauseCase {
    ProcessMode parent;
    ProcessMode child;
    bool paused;
    bool runs;
};

TEST(Pause, ProcessModeTable) {
    using M = ProcessMode;
    // The row DISABLED, ALWAYS, unpaused expects a run: a disabled parent stops the children that
    // inherit from it, not those with a mode of their own.
    const PauseCase cases[] = {
        // The child's own mode decides unless it inherits.
        {M::INHERIT, M::PAUSABLE, false, true},      {M::INHERIT, M::PAUSABLE, true, false},
        {M::INHERIT, M::WHEN_PAUSED, false, false},  {M::INHERIT, M::WHEN_PAUSED, true, true},
        {M::INHERIT, M::ALWAYS, false, true},        {M::INHERIT, M::ALWAYS, true, true},
        {M::INHERIT, M::DISABLED, false, false},     {M::INHERIT, M::DISABLED, true, false},
        {M::ALWAYS, M::PAUSABLE, true, false},       {M::DISABLED, M::ALWAYS, false, true},
        // Inheriting: the nearest ancestor with a mode, PAUSABLE at the root.
        {M::INHERIT, M::INHERIT, false, true},       {M::INHERIT, M::INHERIT, true, false},
        {M::PAUSABLE, M::INHERIT, true, false},      {M::WHEN_PAUSED, M::INHERIT, false, false},
        {M::WHEN_PAUSED, M::INHERIT, true, true},    {M::ALWAYS, M::INHERIT, true, true},
        {M::DISABLED, M::INHERIT, false, false},     {M::DISABLED, M::INHERIT, true, false},
    };
    for (const auto& c : cases) {
        // A fresh tree for each row keeps the pause state and the counts of one case out of the
        // next.
        SceneTree tree;
        Node* parent = tree.root()->make_child<Node>("Parent");
        parent->set_process_mode(c.parent);
        auto* child = parent->add(std::make_unique<Counter>());
        child->set_process_mode(c.child);
        tree.set_paused(c.paused);
        // One tick and one frame, so both counters must end at exactly 1 when the child may run
        // and at 0 when it may not.
        tree.run_frame_ticks(1, 1.0 / 60);
        const int expected = c.runs ? 1 : 0;
        EXPECT_EQ(child->ticks, expected) << int(c.parent) << "/" << int(c.child) << " paused " << c.paused;
        EXPECT_EQ(child->frames, expected) << int(c.parent) << "/" << int(c.child) << " paused " << c.paused;
        EXPECT_EQ(child->can_process(), c.runs);
    }
}

TEST(Pause, ModeFollowsReparentingAndLaterChanges) {
    SceneTree tree;
    Node* always = tree.root()->make_child<Node>("Always");
    always->set_process_mode(ProcessMode::ALWAYS);
    Node* plain = tree.root()->make_child<Node>("Plain");
    // The counter keeps its default mode, INHERIT. Under Plain nothing sets a mode, so it resolves
    // to PAUSABLE and stands still while paused; under Always the same node runs.
    auto* c = plain->add(std::make_unique<Counter>());
    tree.set_paused(true);
    tree.run_tick();
    EXPECT_EQ(c->ticks, 0);
    c->reparent(always);
    tree.run_tick();
    EXPECT_EQ(c->ticks, 1);
    always->set_process_mode(ProcessMode::DISABLED);  // reaches inheriting grandchildren
    tree.run_tick();
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(c->resolved_process_mode(), ProcessMode::DISABLED);
}

// An ability: an interface beside Node that call_group can ask for by type. It does not derive
// from Node, so a group member may or may not have it.
struct TurnListener {
    virtual ~TurnListener() = default;
    virtual void on_turn_start(int seat) = 0;
};

// Has the ability and logs its name with the seat, so "early1" tells both who was called and in
// which broadcast.
struct Listener : Node, TurnListener {
    std::vector<std::string>* log;
    Listener(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
    void on_turn_start(int seat) override { log->push_back(name() + std::to_string(seat)); }
};

TEST(Groups, MembersInTreeOrderAndBroadcastToAbilities) {
    SceneTree tree;
    std::vector<std::string> log;
    Node* a = tree.root()->make_child<Node>("A");
    Node* b = tree.root()->make_child<Node>("B");
    // Made before `early`, though its parent B comes after A; creation order therefore cannot pass
    // for tree order either.
    auto* late = b->add(std::make_unique<Listener>("late", &log));
    auto* early = a->add(std::make_unique<Listener>("early", &log));
    Node* plain = a->make_child<Node>("plain");  // in the group, without the ability
    // Joined in the opposite of tree order.
    late->add_to_group("turn_start_listeners");
    plain->add_to_group("turn_start_listeners");
    early->add_to_group("turn_start_listeners");
    early->add_to_group("turn_start_listeners");  // twice is once

    auto members = tree.nodes_in_group("turn_start_listeners");
    EXPECT_EQ(members, (std::vector<Node*>{early, plain, late}));
    int calls = tree.call_group<TurnListener>("turn_start_listeners", [](TurnListener& l) { l.on_turn_start(1); });
    // The result counts the members that were called, not the group's size: `plain` is a third
    // member but lacks the ability.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"early1", "late1"}));

    // Moving B before A changes the broadcast order.
    log.clear();
    tree.root()->move_child(b, 0);
    tree.call_group<TurnListener>("turn_start_listeners", [](TurnListener& l) { l.on_turn_start(2); });
    EXPECT_EQ(log, (std::vector<std::string>{"late2", "early2"}));
}

TEST(Groups, MembershipFollowsTheTreeAndSurvivesFreesDuringBroadcast) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* first = tree.root()->add(std::make_unique<Listener>("first", &log));
    auto* second = tree.root()->add(std::make_unique<Listener>("second", &log));
    first->add_to_group("g");
    second->add_to_group("g");
    EXPECT_EQ(tree.group_size("g"), 2u);

    // The first member frees the second at once: the broadcast skips it.
    NodeRef<Node> second_ref = second;
    // Goes through the NodeRef and not the raw pointer, which dangles after free_now. The member
    // being called, `first`, stays alive, so its name can still be read afterwards.
    tree.call_group<Node>("g", [&](Node& n) {
        if (&n == first) second_ref->free_now();
        log.push_back(n.name());
    });
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(tree.group_size("g"), 1u);

    // Out of the tree a node keeps its groups but is not a member.
    std::unique_ptr<Node> out = tree.root()->remove_child(first);
    EXPECT_TRUE(out->is_in_group("g"));
    EXPECT_FALSE(tree.has_group("g"));
    // Coming back into the tree restores the membership without another add_to_group.
    tree.root()->add_child(std::move(out));
    EXPECT_EQ(tree.group_size("g"), 1u);
    tree.first_node_in_group("g")->remove_from_group("g");
    EXPECT_EQ(tree.first_node_in_group("g"), nullptr);
}

TEST(Scenes, SingletonsOutliveSceneChangesAndTickFirst) {
    SceneTree tree;
    std::vector<std::string> order;
    struct Named : Node {
        std::vector<std::string>* order;
        Named(std::string n, std::vector<std::string>* o) : Node(std::move(n)), order(o) { set_fixed_process(true); }
        void on_fixed_process(double) override { order->push_back(name()); }
    };
    // Counts the runs of the Menu factory alone. It is still 1 at the end, which shows that the
    // reload used the factory of Match.
    int built = 0;
    tree.change_scene([&] {
        ++built;
        return std::make_unique<Named>("Menu", &order);
    });
    // No ticks and no time, yet still a whole frame, and its end is what puts the pending scene in
    // place.
    tree.run_frame_ticks(0, 0.0);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Menu");

    Node* lobby = tree.add_singleton(std::make_unique<Named>("LobbyClient", &order));
    ASSERT_NE(lobby, nullptr);
    LogCapture capture;
    // A singleton is looked up by name, so a second one with the same name is refused; it does not
    // get a number added as ordinary siblings do.
    EXPECT_EQ(tree.add_singleton(std::make_unique<Node>("LobbyClient")), nullptr);
    EXPECT_EQ(tree.singleton("LobbyClient"), lobby);

    tree.run_tick();
    // Menu was there first and neither node sets a priority, so the singleton runs first by its
    // place in the tree.
    EXPECT_EQ(order, (std::vector<std::string>{"LobbyClient", "Menu"}));

    // The change waits for the end of the frame.
    NodeRef<Node> menu = tree.current_scene();
    tree.change_scene([&] { return std::make_unique<Named>("Match", &order); });
    EXPECT_TRUE(menu.is_valid());
    tree.run_frame_ticks(1, 1.0 / 60);
    EXPECT_TRUE(menu.is_freed());
    EXPECT_EQ(tree.current_scene()->name(), "Match");
    EXPECT_EQ(tree.singleton("LobbyClient"), lobby);

    // Reload makes a fresh copy from the same factory.
    NodeRef<Node> match = tree.current_scene();
    // The reload too is carried out by the next frame: the old Match is freed and a new node takes
    // its name.
    EXPECT_TRUE(tree.reload_current_scene());
    tree.run_frame_ticks(0, 0.0);
    EXPECT_TRUE(match.is_freed());
    EXPECT_EQ(tree.current_scene()->name(), "Match");
    EXPECT_EQ(built, 1);
}

TEST(Scenes, SceneGivenAsNodeCannotBeReloaded) {
    LogCapture capture;
    SceneTree tree;
    // A ready-made node comes without a factory, so there is nothing to build a second copy from
    // and the reload returns false.
    tree.change_scene_to(std::make_unique<Node>("Splash"));
    tree.apply_pending_scene_change();
    EXPECT_EQ(tree.current_scene()->name(), "Splash");
    EXPECT_FALSE(tree.reload_current_scene());
    tree.change_scene([] { return std::unique_ptr<Node>(); });
    tree.apply_pending_scene_change();
    EXPECT_EQ(tree.current_scene()->name(), "Splash");  // a failed build keeps the scene
}

TEST(Frames, FrameDeltaIsScaledWallTime) {
    SceneTree tree;
    struct Frame : Node {
        double total = 0;
        Frame() : Node("F") { set_process(true); }
        void on_process(double d) override { total += d; }
    };
    auto* f = tree.root()->add(std::make_unique<Frame>());
    tree.set_time_scale(0.5);
    // Each 0.1 s of wall time becomes 0.05 s of game time, which is three ticks at 60 Hz. Two
    // frames give a total of 0.1 s and six ticks.
    tree.run_frame(0.1);
    tree.run_frame(0.1);
    EXPECT_NEAR(f->total, 0.1, 1e-12);
    EXPECT_EQ(tree.tick_count(), 6);  // 0.1 s of game time at 60 Hz
    EXPECT_EQ(tree.frame_count(), 2);
}

// A second ability, unrelated to TurnListener, to show that a broadcast of one does not decide who
// gets the other.
struct Other {
    virtual ~Other() = default;
    virtual void other() = 0;
};
// Has both abilities, so it belongs to the receivers of either broadcast.
struct Both : Listener, Other {
    using Listener::Listener;
    void other() override { log->push_back(name() + "!"); }
};

TEST(Groups, BroadcastSkipsMembersReplacedDuringItAndSeesLaterChanges) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* first = tree.root()->add(std::make_unique<Listener>("first", &log));
    auto* second = tree.root()->add(std::make_unique<Listener>("second", &log));
    auto* third = tree.root()->add(std::make_unique<Both>("third", &log));
    // The list needs one element type, and the pointers are of two, hence the casts to Node.
    for (Node* n : {static_cast<Node*>(first), static_cast<Node*>(second), static_cast<Node*>(third)})
        n->add_to_group("g");

    // The first call frees the second member at once and makes a new one
    // right away (the allocator may well hand it the freed address).
    tree.call_group<TurnListener>("g", [&](TurnListener& l) {
        l.on_turn_start(1);
        // Compares the TurnListener parts of both objects. That base lies at another address than
        // the Node base, so the pointers must be of the same type to be compared.
        if (&l == static_cast<TurnListener*>(first)) {
            second->free_now();
            // The newcomer is in the group before the broadcast ends but is not called in it,
            // whatever address it gets.
            tree.root()->add(std::make_unique<Listener>("newcomer", &log))->add_to_group("g");
        }
    });
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "third1"}));

    // Later broadcasts see the new member, other abilities are worked out
    // separately, and leaving the group is seen at once.
    log.clear();
    tree.call_group<TurnListener>("g", [](TurnListener& l) { l.on_turn_start(2); });
    // Only `third` has this ability, so one call is made although three members are in the group.
    EXPECT_EQ(tree.call_group<Other>("g", [](Other& o) { o.other(); }), 1);
    first->remove_from_group("g");
    tree.call_group<TurnListener>("g", [](TurnListener& l) { l.on_turn_start(3); });
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "third2", "newcomer2", "third!", "third3", "newcomer3"}));
}

}  // namespace
}  // namespace qel

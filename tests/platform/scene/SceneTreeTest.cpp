/*
 * Checks the order of work in a SceneTree: fixed callbacks, then deferred calls, then queued
 * frees, repeated for each tick of a frame. Nodes write to a log shared with the test, and the
 * exact sequence of entries is the result. Further cases cover how frame time turns into ticks,
 * what a NodeRef reports while its node goes away, and how signals and deferred calls treat freed
 * nodes. Logs and counters live in the test body and are captured by reference, so callbacks that
 * use them must run before the test returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

using Log_ = std::vector<std::string>;

// Records its fixed and frame callbacks into a shared log.
struct Ticker : Node {
    Log_* log;
    // May be left empty. It is called after the name is logged and gets the node itself, so a test
    // can reach its tree and parent.
    std::function<void(Ticker&)> on_tick;
    Ticker(std::string name, Log_* l, int priority = 0) : Node(std::move(name)), log(l) {
        // Without this the node gets no fixed callbacks and the log stays empty.
        set_fixed_process(true);
        set_process_priority(priority);
    }
    void on_fixed_process(double) override {
        log->push_back(name());
        if (on_tick) on_tick(*this);
    }
};

TEST(SceneTree, FixedCallbacksRunByPriorityThenTreeOrder) {
    SceneTree tree;
    Log_ log;
    Node* units = tree.root()->make_child<Node>("Units");
    units->add(std::make_unique<Ticker>("u1", &log));
    units->add(std::make_unique<Ticker>("u2", &log));
    tree.root()->add(std::make_unique<Ticker>("late", &log, 10));
    tree.root()->add(std::make_unique<Ticker>("game", &log, -1000));
    Node* hud = tree.root()->make_child<Node>("HUD");
    hud->add(std::make_unique<Ticker>("h1", &log));
    units->add_child_front(std::make_unique<Ticker>("u0", &log));

    tree.run_tick();
    // A lower priority runs earlier: -1000, then the zeros in tree order, then 10. u0 was added
    // last but at the front, so it leads the units.
    EXPECT_EQ(log, (Log_{"game", "u0", "u1", "u2", "h1", "late"}));

    // Moving a subtree changes tree order from the next tick on.
    log.clear();
    tree.root()->move_child(hud, 0);
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"game", "h1", "u0", "u1", "u2", "late"}));
}

TEST(SceneTree, NodesAddedDuringATickFirstRunInTheNext) {
    SceneTree tree;
    Log_ log;
    auto* spawner = tree.root()->add(std::make_unique<Ticker>("spawner", &log, -5));
    bool spawned = false;
    spawner->on_tick = [&](Ticker& self) {
        if (spawned) return;
        spawned = true;
        // At -10 the child sorts before its spawner at -5, so in the next tick it comes first. In
        // the present tick it must not run at all.
        self.parent()->add(std::make_unique<Ticker>("child", &log, -10));
    };
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"spawner"}));
    log.clear();
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"child", "spawner"}));
}

TEST(SceneTree, DeferredCallsFlushAfterEveryTickBeforeFrees) {
    SceneTree tree;
    Log_ log;
    auto* a = tree.root()->add(std::make_unique<Ticker>("a", &log));
    auto* b = tree.root()->add(std::make_unique<Ticker>("b", &log));
    NodeRef<Node> b_ref = b;
    int tick = 0;
    a->on_tick = [&](Ticker& self) {
        ++tick;
        // `t` is copied when the call is queued, while b_ref is read when it runs; the entry
        // therefore tells whether b still exists at flush time.
        self.tree()->call_deferred([&, t = tick] {
            log.push_back("deferred " + std::to_string(t) + (b_ref.is_valid() ? " b-exists" : " b-gone"));
        });
        if (tick == 2) {
            // Queued during tick 2, b still gets its own callback in that tick and is still there
            // for the deferred calls. By tick 3 it is gone.
            b_ref->queue_free();
            self.tree()->call_deferred([&] { log.push_back("second deferred"); });
        }
    };
    // One frame that runs three ticks: each tick's calls run at its own end.
    tree.run_frame_ticks(3, 3.0 / 60);
    EXPECT_EQ(log, (Log_{"a", "b", "deferred 1 b-exists", "a", "b", "deferred 2 b-exists", "second deferred", "a",
                         "deferred 3 b-gone"}));
    EXPECT_TRUE(b_ref.is_freed());
}

TEST(SceneTree, AccumulatedFrameRunsSeveralTicksEachFlushed) {
    SceneTree tree;
    Log_ log;
    auto* a = tree.root()->add(std::make_unique<Ticker>("a", &log));
    a->on_tick = [&](Ticker& self) { self.call_deferred([&] { log.push_back("flush"); }); };
    tree.run_frame(2.5 / 60);  // two whole steps due
    EXPECT_EQ(log, (Log_{"a", "flush", "a", "flush"}));
    log.clear();
    tree.run_frame(0.5 / 60);  // the half left over completes a third
    EXPECT_EQ(log, (Log_{"a", "flush"}));
    EXPECT_EQ(tree.tick_count(), 3);
}

TEST(SceneTree, MaxStepsPerFrameDropsTheBacklog) {
    SceneTree tree;
    tree.set_max_steps_per_frame(3);
    // One second at 60 Hz is 60 steps. Three run and the other 57 are thrown away, so the next
    // frame of one step adds just one tick.
    tree.run_frame(1.0);
    EXPECT_EQ(tree.tick_count(), 3);
    tree.run_frame(1.0 / 60);
    EXPECT_EQ(tree.tick_count(), 4);
}

TEST(SceneTree, TimeScaleAndRateShapeTheTickCount) {
    SceneTree tree;
    tree.set_time_scale(2.0);
    for (int i = 0; i < 60; ++i) tree.run_frame(1.0 / 60);
    EXPECT_EQ(tree.tick_count(), 120 - 0);  // two per frame (max steps 8)
    tree.set_time_scale(0.0);
    // Scale 0 stops game time: no tick becomes due however long the frame is.
    tree.run_frame(1.0);
    EXPECT_EQ(tree.tick_count(), 120);
    LogCapture capture;
    // A negative scale and a rate of 0 are refused, and the former values, 0.0 and 60, stay.
    tree.set_time_scale(-1.0);
    EXPECT_EQ(tree.time_scale(), 0.0);
    tree.set_fixed_rate(0);
    EXPECT_EQ(tree.fixed_rate(), 60);
    tree.set_fixed_rate(480);
    EXPECT_DOUBLE_EQ(tree.fixed_step(), 1.0 / 480);
}

TEST(SceneTree, WeakHandleTellsAliveBeingFreedAndFreed) {
    SceneTree tree;
    Node* n = tree.root()->make_child<Node>("Shot");
    n->make_child<Node>("Trail");
    NodeRef<Node> ref = n;
    // The child is never queued itself; it goes because freeing a node takes its whole subtree
    // along.
    NodeRef<Node> child_ref = n->child(0);
    EXPECT_TRUE(ref.is_alive());
    n->queue_free();
    n->queue_free();  // twice is harmless
    EXPECT_FALSE(ref.is_alive());
    EXPECT_TRUE(ref.is_being_freed());
    EXPECT_TRUE(ref.is_valid());  // still there until the tick ends
    tree.run_tick();
    EXPECT_FALSE(ref.is_valid());
    EXPECT_TRUE(ref.is_freed());
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(child_ref.is_freed());
    EXPECT_EQ(tree.root()->child_count(), 0u);
    NodeRef<Node> empty;
    // An empty handle never had a node, so it counts as neither valid nor freed.
    EXPECT_FALSE(empty.is_valid());
    EXPECT_FALSE(empty.is_freed());
}

TEST(SceneTree, FreeNowDuringATickSkipsTheFreedNode) {
    SceneTree tree;
    Log_ log;
    auto* killer = tree.root()->add(std::make_unique<Ticker>("killer", &log));
    auto* victim = tree.root()->add(std::make_unique<Ticker>("victim", &log));
    NodeRef<Node> victim_ref = victim;
    killer->on_tick = [&](Ticker&) {
        // The victim comes later in tree order and was still due in this tick.
        if (Node* v = victim_ref.get()) v->free_now();
    };
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"killer"}));
    EXPECT_TRUE(victim_ref.is_freed());
}

TEST(SceneTree, SignalToFreedNodeIsNotCalled) {
    SceneTree tree;
    Signal<int> exploded;
    struct Listener : Node {
        int hits = 0;
        void on_exploded(int r) { hits += r; }
    };
    auto* listener = tree.root()->add(std::make_unique<Listener>());
    // Points into the node, so it may be read only until the tick that frees it; the last check
    // looks at the connection count instead.
    int* hits = &listener->hits;
    exploded.connect(listener, &Listener::on_exploded);
    exploded.emit(2);
    EXPECT_EQ(*hits, 2);
    listener->queue_free();
    exploded.emit(3);  // still alive until the tick ends
    EXPECT_EQ(*hits, 5);
    tree.run_tick();
    exploded.emit(4);  // under ASan a call here would be a use after free
    EXPECT_EQ(exploded.connection_count(), 0u);
}

TEST(SceneTree, DeferredCallOfFreedNodeIsDropped) {
    SceneTree tree;
    Node* n = tree.root()->make_child<Node>("N");
    int runs = 0;
    // Queued through the node and not the tree, so the call is tied to the node's life and dropped
    // with it.
    n->call_deferred([&] { ++runs; });
    n->free_now();
    tree.run_tick();
    EXPECT_EQ(runs, 0);
}

TEST(SceneTree, DeferredCallsQueuedByDeferredCallsRunInTheSameFlush) {
    SceneTree tree;
    Log_ log;
    tree.call_deferred([&] {
        log.push_back("1");
        // Joins the end of the queue being flushed, behind "2", and still runs before the flush is
        // over.
        tree.call_deferred([&] { log.push_back("3"); });
    });
    tree.call_deferred([&] { log.push_back("2"); });
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"1", "2", "3"}));
    EXPECT_EQ(tree.deferred_pending(), 0u);
}

TEST(SceneTree, FreesRunInQueueOrderAndExitHooksMayQueueWork) {
    SceneTree tree;
    Log_ log;
    struct Noisy : Node {
        Log_* log;
        Noisy(std::string n, Log_* l) : Node(std::move(n)), log(l) {}
        void on_exit_tree() override {
            log->push_back("exit " + name());
            // Copies the log pointer and the name, because the node is destroyed before this call
            // runs.
            tree()->call_deferred([l = log, n = name()] { l->push_back("after " + n); });
        }
    };
    Node* a = tree.root()->add(std::make_unique<Noisy>("A", &log));
    Node* b = tree.root()->add(std::make_unique<Noisy>("B", &log));
    // Queued against tree order, so the log shows that the order of the requests counts.
    b->queue_free();
    a->queue_free();
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"exit B", "exit A", "after B", "after A"}));
}

TEST(SceneTree, HeadlessDriverRunsTicksAndFrames) {
    SceneTree tree;
    struct Both : Node {
        int ticks = 0, frames = 0;
        double frame_time = 0;
        Both() : Node("Both") {
            set_process(true);
            set_fixed_process(true);
        }
        void on_fixed_process(double) override { ++ticks; }
        void on_process(double d) override {
            ++frames;
            frame_time += d;
        }
    };
    auto* n = tree.root()->add(std::make_unique<Both>());
    HeadlessDriver driver(tree);
    driver.run_ticks(600);
    // Each driver tick is a frame of its own lasting one step: 600 of them make 600 frames and 600
    // / 60 = 10 s.
    EXPECT_EQ(n->ticks, 600);
    EXPECT_EQ(n->frames, 600);
    EXPECT_NEAR(n->frame_time, 10.0, 1e-9);
    // Stops as soon as the condition holds, after 10 of the 100 ticks allowed. The next call uses
    // up its 5 and gives up, hence 615 in all.
    EXPECT_TRUE(driver.run_until([&] { return n->ticks == 610; }, 100));
    EXPECT_FALSE(driver.run_until([] { return false; }, 5));
    EXPECT_EQ(tree.tick_count(), 615);
}

TEST(SceneTree, RootCannotBeFreed) {
    LogCapture capture;
    SceneTree tree;
    // Both ways of freeing leave the root in place, since the rest of the tree hangs from it.
    tree.root()->queue_free();
    tree.root()->free_now();
    tree.run_tick();
    ASSERT_NE(tree.root(), nullptr);
    EXPECT_TRUE(tree.root()->is_inside_tree());
}

}  // namespace
}  // namespace qel

/*
 * Drives coroutine sequences through a SceneTree by hand and checks at which tick or frame they
 * resume. run_tick and run_frame_ticks let a test move ticks and frame seconds separately, so a
 * wait can be shown to follow one clock and ignore the others. The coroutines report through a log
 * or counter that the test owns and passes by reference, so that object must live for as long as
 * the sequence can still resume.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneTree.h"
#include "platform/scene/Sequence.h"

namespace qel {
namespace {

using Log_ = std::vector<std::string>;

Sequence script(SceneTree& tree, Log_& log) {
    log.push_back("start t" + std::to_string(tree.tick_count()));
    co_await wait_ticks(3);
    log.push_back("ticks t" + std::to_string(tree.tick_count()));
    co_await wait_frames(2);
    log.push_back("frames f" + std::to_string(tree.frame_count()));
    co_await wait_seconds(0.5, Clock::FIXED);
    log.push_back("fixed seconds t" + std::to_string(tree.tick_count()));
    // With no clock named, the wait runs on frame time: the test completes it with frames that
    // hold seconds but no ticks.
    co_await wait_seconds(1.0);
    log.push_back("seconds f" + std::to_string(tree.frame_count()));
}

TEST(Sequence, WaitsTicksFramesAndSeconds) {
    SceneTree tree;
    Log_ log;
    EXPECT_TRUE(tree.start_sequence(script(tree, log)));
    EXPECT_EQ(log, (Log_{"start t0"}));  // runs to its first wait at once
    for (int i = 0; i < 3; ++i) tree.run_frame_ticks(1, 1.0 / 60);
    EXPECT_EQ(log.back(), "ticks t3");
    // Frames without ticks raise the frame count from 3 to 5 while the tick count stays at 3.
    tree.run_frame_ticks(0, 0.0);
    tree.run_frame_ticks(0, 0.0);
    EXPECT_EQ(log.back(), "frames f5");
    // 0.5 s is 30 ticks at 60 Hz, so the wait ends at tick 3 + 30 = 33. The 0.0 frame seconds keep
    // the frame clock still meanwhile.
    for (int i = 0; i < 30; ++i) tree.run_frame_ticks(1, 0.0);
    EXPECT_EQ(log.back(), "fixed seconds t33");
    // 0.6 s leaves the 1.0 s wait open. The next 0.4 s completes it in frame 5 + 30 + 2 = 37.
    tree.run_frame_ticks(0, 0.6);
    EXPECT_EQ(log.size(), 4u);
    tree.run_frame_ticks(0, 0.4);
    EXPECT_EQ(log.back(), "seconds f37");
    EXPECT_EQ(tree.sequences().running(), 0u);
}

struct Starter : Node {
    Log_* log;
    bool started = false;
    explicit Starter(Log_* l) : Node("Starter"), log(l) { set_fixed_process(true); }
    Sequence run() {
        log->push_back("begin " + std::to_string(tree()->tick_count()));
        co_await wait_ticks(1);
        log->push_back("after one tick " + std::to_string(tree()->tick_count()));
    }
    void on_fixed_process(double) override {
        if (started) return;
        // Set before the start, so later ticks do not begin a second sequence.
        started = true;
        // The coroutine uses the node's members after its wait, so the node is made its owner and
        // the sequence cannot outlive it.
        tree()->start_sequence(run(), this);
    }
};

TEST(Sequence, WaitBegunInsideATickCountsFromTheNext) {
    SceneTree tree;
    Log_ log;
    tree.root()->add(std::make_unique<Starter>(&log));
    tree.run_tick();  // tick 1 starts it
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"begin 1", "after one tick 2"}));
}

Sequence forever(int& steps) {
    for (;;) {
        ++steps;
        co_await wait_ticks(1);
    }
}

TEST(Sequence, OwnedSequenceDiesWithItsOwnerAndPausesWithIt) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    int steps = 0;
    // The first step runs inside start_sequence, so steps is already 1 here and the first tick
    // makes it 2.
    tree.start_sequence(forever(steps), owner);
    tree.run_tick();
    EXPECT_EQ(steps, 2);
    tree.set_paused(true);
    tree.run_tick();
    EXPECT_EQ(steps, 2);
    tree.set_paused(false);
    owner->queue_free();
    tree.run_tick();  // the owner is still there during this tick
    EXPECT_EQ(steps, 3);
    tree.run_tick();
    tree.run_tick();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(tree.sequences().running(), 0u);
}

Sequence on_signal(Signal<int>& s, Log_& log) {
    co_await wait_signal(s);
    log.push_back("signalled");
}

TEST(Sequence, WaitsForASignal) {
    SceneTree tree;
    Signal<int> s;
    Log_ log;
    tree.start_sequence(on_signal(s, log));
    tree.run_tick();
    EXPECT_TRUE(log.empty());
    s.emit(1);
    // Checking after one more tick accepts a resume either inside emit or in the tick that
    // follows.
    tree.run_tick();
    EXPECT_EQ(log, (Log_{"signalled"}));
}

TEST(Sequence, TreeDestroysUnfinishedSequences) {
    // Declared outside the block because the suspended coroutine refers to it until the tree is
    // destroyed.
    int steps = 0;
    {
        SceneTree tree;
        tree.start_sequence(forever(steps));
    }
    EXPECT_EQ(steps, 1);  // ASan reports a leak if the frame were kept
}

}  // namespace
}  // namespace qel

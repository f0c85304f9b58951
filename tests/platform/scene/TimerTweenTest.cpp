/*
 * Steps timers and tweens through a SceneTree and checks the tick or frame in which they fire,
 * write values or free themselves. Work on the fixed clock advances with ticks of 1/60 s, work on
 * the frame clock with the seconds given to a frame, and the tests feed one while holding back the
 * other. Timers and tweens hang under an owner node and must fall silent when it is freed, even
 * from inside their own callback. The last test checks the easing curves directly, without a tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"

namespace qel {
namespace {

// Runs frames of `frame` wall seconds until `ticks` ticks have passed or
// `frames` frames ran, recording the tick count at each timeout.
std::vector<std::int64_t> fire_ticks(SceneTree& tree, Timer* timer, int frames, double frame) {
    std::vector<std::int64_t> at;
    timer->timeout.connect([&] { at.push_back(tree.tick_count()); });
    for (int i = 0; i < frames; ++i) tree.run_frame(frame);
    return at;
}

TEST(Timer, FixedClockCountsTicksWhateverTheTimeScale) {
    struct Case {
        double scale;
        int frames;  // 60 Hz frames of wall time
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {1.0, 120, {30, 60, 90, 120}},  // 0.5 s repeating: every 30th tick
        {0.5, 120, {30, 60}},           // half speed: half the ticks in the same wall time
        {2.0, 60, {30, 60, 90, 120}},   // double speed: two ticks a frame
    };
    for (const auto& c : cases) {
        SceneTree tree;
        tree.set_time_scale(c.scale);
        auto* t = tree.root()->add(std::make_unique<Timer>(0.5, false, Clock::FIXED));
        t->start();
        EXPECT_EQ(fire_ticks(tree, t, c.frames, 1.0 / 60), c.expected) << "scale " << c.scale;
    }
}

TEST(Timer, OneShotStopsAndOddDurationsFireOnTheReachingTick) {
    SceneTree tree;
    auto* t = tree.root()->add(std::make_unique<Timer>(1.0, true));
    t->start();
    // 200 frames would reach ticks 60, 120 and 180 if the timer repeated, so the single entry
    // shows that it stopped.
    auto at = fire_ticks(tree, t, 200, 1.0 / 60);
    EXPECT_EQ(at, (std::vector<std::int64_t>{60}));
    EXPECT_TRUE(t->is_stopped());

    // 0.15 s: the 9th tick reaches it (9/60 = 0.15).
    SceneTree tree2;
    // Without a second argument the timer repeats, so it fires again at 18 and 27.
    auto* t2 = tree2.root()->add(std::make_unique<Timer>(0.15));
    t2->start();
    EXPECT_EQ(fire_ticks(tree2, t2, 27, 1.0 / 60), (std::vector<std::int64_t>{9, 18, 27}));
}

TEST(Timer, PauseStopsItUnlessItRunsWhilePaused) {
    SceneTree tree;
    auto* normal = tree.root()->add(std::make_unique<Timer>(0.1, true));
    auto* always = tree.root()->add(std::make_unique<Timer>(0.1, true));
    always->set_runs_while_paused(true);
    int n = 0, a = 0;
    normal->timeout.connect([&] { ++n; });
    always->timeout.connect([&] { ++a; });
    normal->start();
    always->start();
    tree.set_paused(true);
    // 0.1 s is 6 ticks, so 10 paused ticks are more than enough for the timer that ignores the
    // pause. Being one-shot, it still counts only 1.
    for (int i = 0; i < 10; ++i) tree.run_tick();
    EXPECT_EQ(n, 0);
    EXPECT_EQ(a, 1);
    tree.set_paused(false);
    // The paused ticks did not count towards the normal timer: it needs its full 6 ticks from
    // here.
    for (int i = 0; i < 6; ++i) tree.run_tick();
    EXPECT_EQ(n, 1);
}

TEST(Timer, FrameClockUsesFrameTimeAndAfterFreesItself) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    int calls = 0;
    // A NodeRef can still be asked about the timer after the timer has freed itself, which a raw
    // pointer could not.
    NodeRef<Timer> t = Timer::after(owner, 0.25, [&] { ++calls; }, Clock::FRAME);
    ASSERT_TRUE(t.is_valid());
    tree.run_frame_ticks(0, 0.2);
    EXPECT_EQ(calls, 0);
    // The frame clock now stands at 0.2 + 0.1 = 0.3 s, past the 0.25 s wait.
    tree.run_frame_ticks(0, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t.is_freed());

    // A timer under a freed owner never calls back.
    Timer::after(owner, 0.1, [&] { ++calls; }, Clock::FRAME);
    owner->queue_free();
    // The frame brings 1.0 s, ten times the wait, so an unchanged count means the timer got no
    // turn once its owner was queued for freeing.
    tree.run_frame_ticks(1, 1.0);
    EXPECT_EQ(calls, 1);
}

TEST(Timer, RefusesBadWaitTimes) {
    LogCapture capture;
    Timer t(2.0);
    // A wait must be above zero. A refused value leaves the earlier one in place, here 2.0.
    t.set_wait_time(0.0);
    t.set_wait_time(-1.0);
    EXPECT_EQ(t.wait_time(), 2.0);
}

TEST(Tween, EndValuesAreExactWhateverTheEasing) {
    const Trans shapes[] = {Trans::LINEAR, Trans::SINE, Trans::QUAD, Trans::EXPO, Trans::BACK, Trans::ELASTIC,
                            Trans::BOUNCE};
    for (Trans shape : shapes) {
        for (Ease ease : {Ease::IN, Ease::OUT, Ease::IN_OUT, Ease::OUT_IN}) {
            SceneTree tree;
            Node* owner = tree.root()->make_child<Node>("Owner");
            // The starting values are not the end values, so the checks pass only if the setters
            // ran.
            double a = -1;
            float b = -1;
            Tween* tw = Tween::create(owner, Clock::FIXED);
            tw->tween_value<double>([&](const double& v) { a = v; }, 0.1, 0.7, 0.35).set_trans(shape).set_ease(ease);
            // parallel() makes this step start together with the one before it instead of after
            // it.
            tw->parallel().tween_value<float>([&](const float& v) { b = v; }, 3.0f, -2.3f, 0.2).set_trans(shape);
            // The longer step takes 0.35 s, which is 21 ticks, so 30 ticks finish both. The tween
            // frees itself when done, so tw is not used after this loop.
            for (int i = 0; i < 30; ++i) tree.run_tick();
            // Exact comparison is intended: the last write must be the given end value, with no
            // rounding left over from the interpolation.
            EXPECT_EQ(a, 0.7);
            EXPECT_EQ(b, -2.3f);
        }
    }
}

TEST(Tween, StepsRunInSequenceWithDelaysAndFinish) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    std::vector<std::string> log;
    double x = 0, y = 0;
    NodeRef<Tween> tw = Tween::create(owner, Clock::FIXED);
    tw->tween_value<double>([&](const double& v) { x = v; }, 0.0, 10.0, 0.5);       // ticks 1-30
    // The delay fills ticks 31 to 45 and the movement ticks 46 to 60.
    tw->tween_value<double>([&](const double& v) { y = v; }, 0.0, 4.0, 0.25).set_delay(0.25);  // 31-60
    // A callback step takes no time, so it runs in tick 60, where the step before it ends, and
    // finished follows in that same tick.
    tw->tween_callback([&] { log.push_back("cb " + std::to_string(tree.tick_count())); });
    tw->finished.connect([&] { log.push_back("finished " + std::to_string(tree.tick_count())); });
    // 0.5 s, then 0.25 s of delay and 0.25 s of movement: a delay counts towards the total.
    EXPECT_DOUBLE_EQ(tw->total_duration(), 1.0);

    for (int i = 0; i < 15; ++i) tree.run_tick();
    EXPECT_NEAR(x, 5.0, 1e-9);  // linear by default (in-out of a line is a line)
    EXPECT_EQ(y, 0.0);
    for (int i = 0; i < 15; ++i) tree.run_tick();
    EXPECT_EQ(x, 10.0);
    for (int i = 0; i < 15; ++i) tree.run_tick();
    EXPECT_EQ(y, 0.0);  // still in its delay
    for (int i = 0; i < 15; ++i) tree.run_tick();
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(log, (std::vector<std::string>{"cb 60", "finished 60"}));
    EXPECT_TRUE(tw.is_freed());  // freed itself at the end of tick 60
}

TEST(Tween, DiesWithItsOwnerAndStopsWhenKilled) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    int writes = 0;
    bool finished = false;
    Tween* tw = Tween::create(owner, Clock::FRAME);
    tw->tween_value<double>([&](const double&) { ++writes; }, 0.0, 1.0, 1.0);
    tw->finished.connect([&] { finished = true; });
    tree.run_frame_ticks(0, 0.1);
    EXPECT_EQ(writes, 1);
    tw->kill();
    // 2.0 s would have completed the 1.0 s tween, so this shows that kill stops the writes and
    // that finished is not emitted.
    tree.run_frame_ticks(0, 2.0);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(finished);

    Tween* tw2 = Tween::create(owner, Clock::FRAME);
    tw2->tween_value<double>([&](const double&) { ++writes; }, 0.0, 1.0, 1.0);
    owner->queue_free();
    tree.run_frame_ticks(1, 0.5);
    tree.run_frame_ticks(1, 0.5);
    EXPECT_EQ(writes, 1);
}

TEST(Tween, CallbacksMayExtendTheTweenOrFreeWhatItAnimates) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    std::vector<double> values;
    Tween* tw = Tween::create(owner, Clock::FIXED);
    tw->tween_interval(2.0 / 60.0);
    // Adding steps from a callback (the step list grows under the running step).
    tw->tween_callback([&] {
        // A step of zero duration writes its end value once, so the steps yield i + 1, from 1 to
        // 8.
        for (int i = 0; i < 8; ++i) tw->tween_value<double>([&](const double& v) { values.push_back(v); }, i, i + 1, 0.0);
    });
    // The interval ends at tick 2. The third tick leaves room for the steps that the callback
    // adds.
    tree.run_frame_ticks(3, 0.0);
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A setter that frees the animated object (and the tween) at once.
    Node* doomed = tree.root()->make_child<Node>("Doomed");
    Tween* tw2 = Tween::create(doomed, Clock::FIXED);
    int writes = 0;
    tw2->tween_value<double>([&](const double&) {
        // Counted before free_now, which takes the tween down while its own setter is still
        // running.
        ++writes;
        doomed->free_now();
    }, 0.0, 1.0, 1.0);
    // This step must never run, as the tween is gone during the first one. The count would
    // otherwise pass 1.
    tw2->tween_value<double>([&](const double&) { ++writes; }, 0.0, 1.0, 1.0);
    tree.run_frame_ticks(2, 0.0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(tree.root()->find_child("Doomed"), nullptr);
}

TEST(Timer, AfterMayFreeItsOwnerAtOnce) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    int calls = 0;
    Timer::after(owner, 1.0 / 60.0, [&] {
        ++calls;
        owner->free_now();
    });
    // The wait is one tick long. The two further ticks would show a second call or a use of the
    // freed timer.
    tree.run_frame_ticks(3, 0.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(Easing, CurvesKeepTheirEnds) {
    // BOUNCE and OUT_IN serve as the loop bounds, so a value added after them in its enum would
    // not be covered.
    for (int tr = 0; tr <= static_cast<int>(Trans::BOUNCE); ++tr) {
        for (int e = 0; e <= static_cast<int>(Ease::OUT_IN); ++e) {
            EXPECT_EQ(Easing::apply(Trans(tr), Ease(e), 0.0), 0.0);
            EXPECT_EQ(Easing::apply(Trans(tr), Ease(e), 1.0), 1.0);
            // Progress beyond 1 is clamped to the end of the curve.
            EXPECT_EQ(Easing::apply(Trans(tr), Ease(e), 2.0), 1.0);
        }
    }
    EXPECT_DOUBLE_EQ(Easing::apply(Trans::QUAD, Ease::IN, 0.5), 0.25);
    // OUT mirrors IN: 1 - (1 - 0.5)^2 = 0.75, where IN gives 0.5^2 = 0.25.
    EXPECT_DOUBLE_EQ(Easing::apply(Trans::QUAD, Ease::OUT, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(Easing::apply(Trans::CUBIC, Ease::IN_OUT, 0.5), 0.5);
    EXPECT_LT(Easing::apply(Trans::BACK, Ease::IN, 0.2), 0.0);  // overshoots backwards
}

}  // namespace
}  // namespace qel

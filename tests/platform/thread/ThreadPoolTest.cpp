/*
 * Exercises the worker pool and the locking wrapper that shares a value between its tasks. Work
 * goes in through submit, which hands back a future carrying the result or the exception, while
 * wait_all and the pool's destructor are the points after which the tests read what the tasks
 * wrote. Order is relied on with a single worker only.
 */
#include "platform/thread/ThreadPool.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/thread/Guarded.h"

namespace qel {

TEST(ThreadPool, RunsTasksAndReturnsTheirResults) {
    ThreadPool pool(4);
    EXPECT_EQ(pool.workers(), 4u);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 100; ++i) results.push_back(pool.submit([i] { return i * i; }));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(results[i].get(), i * i);

    std::future<void> nothing = pool.submit([] {});
    nothing.wait();
    EXPECT_TRUE(ThreadPool::ready(nothing));
    EXPECT_FALSE(ThreadPool::ready(std::future<int>()));  // an empty handle is never ready
}

TEST(ThreadPool, OneWorkerRunsInSubmissionOrder) {
    ThreadPool pool(0);  // rounded up to one
    EXPECT_EQ(pool.workers(), 1u);
    std::string order;  // only the single worker touches it until wait_all
    for (char c : std::string("abcdef")) pool.submit([&order, c] { order += c; });
    pool.wait_all();
    EXPECT_EQ(order, "abcdef");
    EXPECT_EQ(pool.busy(), 0u);
}

TEST(ThreadPool, WaitAllSeesEveryTaskAndReadyStaysFalseUntilDone) {
    ThreadPool pool(2);
    // The gate holds one worker until set_value, so blocked cannot be ready at the check below,
    // however fast the other worker runs the counters. A shared_future is used because the lambda
    // can copy it.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<int> done{0};
    auto blocked = pool.submit([open, &done] {
        open.wait();
        return ++done;
    });
    for (int i = 0; i < 50; ++i) pool.submit([&done] { ++done; });
    EXPECT_FALSE(ThreadPool::ready(blocked));
    // Only a lower bound holds here, since the fifty counters may or may not have finished.
    EXPECT_GE(pool.busy(), 1u);
    gate.set_value();
    pool.wait_all();
    EXPECT_EQ(done.load(), 51);
    EXPECT_TRUE(ThreadPool::ready(blocked));
}

TEST(ThreadPool, ThrowingTaskStoresItsErrorAndTheWorkerCarriesOn) {
    ThreadPool pool(1);
    auto bad = pool.submit([]() -> int { throw std::runtime_error("broken map"); });
    auto good = pool.submit([] { return 7; });
    EXPECT_THROW(bad.get(), std::runtime_error);
    EXPECT_EQ(good.get(), 7);
}

TEST(ThreadPool, DestructionFinishesQueuedTasks) {
    std::atomic<int> done{0};
    std::vector<std::future<void>> handles;
    {
        // The tasks write to done until the destructor returns, so done and handles are declared
        // outside this scope.
        ThreadPool pool(2);
        for (int i = 0; i < 200; ++i) handles.push_back(pool.submit([&done] { ++done; }));
    }
    EXPECT_EQ(done.load(), 200);
    for (auto& h : handles) EXPECT_TRUE(ThreadPool::ready(h));
}

TEST(Guarded, AccessIsSerialisedAcrossWorkers) {
    Guarded<std::vector<int>> shared;
    {
        ThreadPool pool(4);
        for (int t = 0; t < 4; ++t)
            pool.submit([&shared, t] {
                for (int i = 0; i < 1000; ++i) {
                    // Odd rounds go through the callback and even ones through the lock handle, so
                    // the two ways in must exclude each other as well.
                    if (i % 2) shared.with([&](std::vector<int>& v) { v.push_back(t); });
                    else shared.lock()->push_back(t);
                }
            });
    }
    // 4 tasks times 1000 pushes; the pool's scope has ended, so no task is still writing.
    EXPECT_EQ(shared.get().size(), 4000u);
}

TEST(Guarded, TakeIfHandsTheValueOverOnce) {
    Guarded<std::vector<int>> finished;
    auto non_empty = [](const std::vector<int>& v) { return !v.empty(); };
    EXPECT_FALSE(finished.take_if(non_empty).has_value());
    finished.with([](std::vector<int>& v) { v = {1, 2}; });
    auto taken = finished.take_if(non_empty);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, (std::vector<int>{1, 2}));
    // Taking leaves an empty vector behind, which is why the same predicate refuses the second
    // take.
    EXPECT_TRUE(finished.get().empty());
    EXPECT_FALSE(finished.take_if(non_empty).has_value());

    Guarded<int> n(5);
    EXPECT_EQ(n.with([](int& v) { return v * 2; }), 10);
    n.set(3);
    EXPECT_EQ(*n.lock(), 3);
}

}  // namespace qel

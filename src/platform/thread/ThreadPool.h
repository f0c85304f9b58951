#pragma once
// A fixed set of worker threads running submitted tasks in submission order.
// Used off the simulation path only: map prebuilds, background loading that
// the main loop polls once a frame.
//
//   ThreadPool pool(1);
//   std::future<Image> art = pool.submit([] { return load_art(); });
//   ...each frame: if (ThreadPool::ready(art)) use(art.get());
//
// Destruction finishes every task already submitted, then joins the workers,
// so no handle is ever left without a result. A task that throws stores the
// exception in its handle; the worker carries on.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace qel {

class ThreadPool {
public:
    // At least one worker.
    explicit ThreadPool(size_t workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    template <class F>
    std::future<std::invoke_result_t<std::decay_t<F>>> submit(F&& task) {
        using R = std::invoke_result_t<std::decay_t<F>>;
        auto packaged = std::make_shared<std::packaged_task<R()>>(std::forward<F>(task));
        std::future<R> handle = packaged->get_future();
        _push([packaged] { (*packaged)(); });
        return handle;
    }

    // Blocks until every submitted task has finished. Never call it from a
    // task of the same pool: it would wait for itself.
    void wait_all();

    size_t workers() const { return _threads.size(); }
    // Tasks queued or running.
    size_t busy() const;

    // Non-blocking test for the once-a-frame poll.
    template <class T>
    static bool ready(const std::future<T>& handle) {
        return handle.valid() && handle.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    void _push(std::function<void()> job);
    void _run();

    mutable std::mutex _mutex;
    std::condition_variable _work;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    size_t _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace qel

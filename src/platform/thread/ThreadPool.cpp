/*
 * Workers take jobs from one queue, whose mutex also guards the running count and the stop flag. A
 * push wakes one worker, and the job that ends with nothing queued or running wakes those waiting
 * for idle.
 */
#include "platform/thread/ThreadPool.h"

#include <algorithm>

namespace qel {

ThreadPool::ThreadPool(size_t workers) {
    workers = std::max<size_t>(workers, 1);
    _threads.reserve(workers);
    for (size_t i = 0; i < workers; ++i) _threads.emplace_back([this] { _run(); });
}

ThreadPool::~ThreadPool() {
    {
        // Set under the mutex so that a worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _work.notify_all();
    for (std::thread& t : _threads) t.join();
}

void ThreadPool::_push(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _work.notify_one();
}

void ThreadPool::wait_all() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _running == 0; });
}

size_t ThreadPool::busy() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.size() + _running;
}

void ThreadPool::_run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        // Stopping only once the queue is drained: every handle gets its result.
        _work.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) return;
        std::function<void()> job = std::move(_queue.front());
        _queue.pop_front();
        // Counted before the lock is dropped; otherwise wait_all could find the queue empty and
        // return with this job still to run.
        ++_running;
        lock.unlock();
        job();  // a packaged task: exceptions land in its future
        // Frees what the job captured while unlocked and before it counts as finished.
        job = nullptr;
        lock.lock();
        --_running;
        if (_queue.empty() && _running == 0) _idle.notify_all();
    }
}

}  // namespace qel

/*
 * Runs queued jobs on a fixed set of threads and posts each completion to the loop. _mutex guards
 * the queue and the stop flag, while the count of open jobs is atomic.
 */
#include "server/PasswordHasher.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

namespace qel {

PasswordHasher::PasswordHasher(boost::asio::io_context& loop, int threads) : _loop(loop) {
    if (threads <= 0) {
        // Leave a core to the loop itself.
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        // 4 cores give 3 threads and 16 give 8; an unknown count of 0 still gives 1.
        threads = std::clamp(cores - 1, 1, 8);
    }
    for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { _worker(); });
}

PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        // Jobs not yet begun are dropped without their completion; join waits for those already
        // running.
        _jobs.clear();
    }
    _wake.notify_all();
    for (auto& thread : _threads) thread.join();
}

void PasswordHasher::submit(std::function<void()> work, std::function<void()> done) {
    // Counted before it is queued, so a fast worker cannot count it down first.
    ++_in_flight;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.emplace_back(std::move(work), std::move(done));
    }
    _wake.notify_one();
}

void PasswordHasher::after(std::chrono::milliseconds delay, std::function<void()> fn) {
    auto timer = std::make_shared<boost::asio::steady_timer>(_loop, delay);
    // The handler holds the timer, which would otherwise be destroyed on return and cancel the
    // wait.
    timer->async_wait([timer, fn = std::move(fn)](const boost::system::error_code& ec) {
        if (!ec) fn();
    });
}

void PasswordHasher::_worker() {
    // Below the loop's priority: a burst of logins must not cost the loop its
    // passes. (On Linux a nice value belongs to the thread.)
    setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    for (;;) {
        std::pair<std::function<void()>, std::function<void()>> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job.first();
        boost::asio::post(_loop, [this, done = std::move(job.second)] {
            // Counted down on the loop, before done, which therefore no longer sees its own job in
            // the count.
            --_in_flight;
            done();
        });
    }
}

}  // namespace qel

#pragma once
// Runs password hashes off the server loop. A hash of 600000 rounds takes a
// good part of a second; done on the loop it would stall every connection.
// Work runs on worker threads; its completion is posted back to the loop, so
// everything the completion touches stays single-threaded.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace qel {

class PasswordHasher {
public:
    // threads 0 picks from the processor count.
    PasswordHasher(boost::asio::io_context& loop, int threads);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // work runs on a worker, then done runs on the loop.
    void submit(std::function<void()> work, std::function<void()> done);
    // Runs fn on the loop once delay has passed (a slowed-down attempt waits
    // there, not on a worker).
    void after(std::chrono::milliseconds delay, std::function<void()> fn);

    // Jobs submitted and not yet completed on the loop.
    int in_flight() const { return _in_flight.load(); }

private:
    void _worker();

    boost::asio::io_context& _loop;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> _jobs;
    bool _stopping = false;
    std::atomic<int> _in_flight{0};
};

}  // namespace qel

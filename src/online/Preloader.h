#pragma once
// Loads packaged files in the background while the splash shows: a worker
// reads the queued paths one by one; poll() once a frame reports progress.
// fetch() hands a resource over: a pending one is waited for, taken off the
// pending list and kept held; anything else is read at once. Resources are
// the file bytes (decoding is the caller's).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qel {

class Preloader {
public:
    static constexpr size_t FILE_MAX_BYTES = size_t(64) << 20;

    static Preloader& instance();
    Preloader();
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // Queues content paths for the worker (started on first use).
    void queue(const std::vector<std::string>& paths);
    // Loaded and total since the last queue; the splash's progress.
    std::pair<size_t, size_t> progress() const;
    bool done() const;
    // The resource at the content path, or nothing when it does not exist.
    std::shared_ptr<const std::string> fetch(const std::string& path);
    bool is_pending(const std::string& path) const;
    bool is_held(const std::string& path) const;
    void stop();

private:
    void _run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _loaded_cv;
    std::deque<std::string> _pending;
    std::string _loading;
    std::map<std::string, std::shared_ptr<const std::string>> _loaded;  // done by the worker, not fetched yet
    std::map<std::string, std::shared_ptr<const std::string>> _held;
    size_t _total = 0;
    size_t _finished = 0;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace qel

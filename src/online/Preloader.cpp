/*
 * Reads queued content files on one worker thread and hands their bytes to callers. A path moves
 * from _pending to _loading, then to _loaded, and fetch() moves it on to _held. One mutex guards
 * these lists, the counters and the stop flag, and is released while a file is read so that other
 * calls are not held up by the disk.
 */
#include "online/Preloader.h"

#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"

namespace qel {

namespace {

std::shared_ptr<const std::string> read_content(const std::string& path) {
    std::filesystem::path file = UserPaths::resolve(path);
    if (file.empty()) return nullptr;
    auto bytes = Files::read(file, Preloader::FILE_MAX_BYTES);
    if (!bytes) return nullptr;
    return std::make_shared<const std::string>(std::move(*bytes));
}

}  // namespace

Preloader& Preloader::instance() {
    static Preloader preloader;
    return preloader;
}

Preloader::Preloader() = default;

Preloader::~Preloader() { stop(); }

// The lock is released before join(), because the worker needs it to see _stop. A read already
// under way is completed first. _stop is not reset, so later calls to queue() do nothing.
void Preloader::stop() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void Preloader::queue(const std::vector<std::string>& paths) {
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        // Counting restarts only when the worker has nothing left. Adding 3 new paths while 2 of 5
        // are finished makes the progress 2 of 8.
        if (_pending.empty() && _loading.empty()) {
            _total = 0;
            _finished = 0;
        }
        for (const std::string& p : paths) {
            if (_held.count(p) || _loaded.count(p)) continue;
            _pending.push_back(p);
            ++_total;
        }
        if (!_worker.joinable()) _worker = std::thread([this] { _run(); });
    }
    _wake.notify_all();
}

void Preloader::_run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_pending.empty(); });
        if (_stop) return;
        _loading = _pending.front();
        _pending.pop_front();
        std::string path = _loading;
        lock.unlock();
        auto data = read_content(path);
        lock.lock();
        // A file that could not be read is stored as a null pointer, so its key still ends the
        // wait in fetch(). _loading is cleared under the same lock, so the path does not drop out
        // of sight between the two lists.
        _loaded[path] = data;
        _loading.clear();
        ++_finished;
        _loaded_cv.notify_all();
    }
}

std::pair<size_t, size_t> Preloader::progress() const {
    std::lock_guard lock(_mutex);
    return {_finished, _total};
}

bool Preloader::done() const {
    std::lock_guard lock(_mutex);
    return _pending.empty() && _loading.empty();
}

bool Preloader::is_pending(const std::string& path) const {
    std::lock_guard lock(_mutex);
    if (_loading == path || _loaded.count(path)) return true;
    for (const std::string& p : _pending) {
        if (p == path) return true;
    }
    return false;
}

bool Preloader::is_held(const std::string& path) const {
    std::lock_guard lock(_mutex);
    return _held.count(path) > 0;
}

std::shared_ptr<const std::string> Preloader::fetch(const std::string& path) {
    std::unique_lock lock(_mutex);
    if (auto it = _held.find(path); it != _held.end()) return it->second;
    bool pending = _loading == path || _loaded.count(path) > 0;
    for (auto it = _pending.begin(); !pending && it != _pending.end(); ++it) {
        if (*it != path) continue;
        // Not started yet: read it here rather than wait behind the queue.
        _pending.erase(it);
        // Counted here because the worker will no longer see this path; otherwise progress would
        // stay short of the total.
        ++_finished;
        lock.unlock();
        auto data = read_content(path);
        lock.lock();
        _held[path] = data;
        return data;
    }
    if (pending) {
        _loaded_cv.wait(lock, [&] { return _loaded.count(path) > 0 || _stop; });
        auto it = _loaded.find(path);
        if (it == _loaded.end()) return nullptr;
        auto data = it->second;
        _loaded.erase(it);
        _held[path] = data;
        return data;
    }
    // A path that was not queued is read without being held, so the next fetch() reads it again.
    lock.unlock();
    return read_content(path);
}

}  // namespace qel

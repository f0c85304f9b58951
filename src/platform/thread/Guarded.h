#pragma once
// A value that is only reachable while its mutex is held, so a value shared
// between a worker and the main loop cannot be touched unlocked by mistake.
//
//   Guarded<std::vector<Chunk>> finished;
//   worker:     finished.with([&](auto& list) { list.push_back(std::move(chunk)); });
//   main loop:  if (auto list = finished.take_if([](auto& l) { return !l.empty(); })) upload(*list);
//   or:         { auto access = finished.lock(); access->clear(); }

#include <mutex>
#include <optional>
#include <utility>

namespace qel {

template <class T>
class Guarded {
public:
    template <class... Args>
    explicit Guarded(Args&&... args) : _value(std::forward<Args>(args)...) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // Holds the lock for as long as it lives.
    class Access {
    public:
        T& operator*() const { return *_value; }
        T* operator->() const { return _value; }

    private:
        friend class Guarded;
        Access(std::mutex& m, T* value) : _lock(m), _value(value) {}
        std::unique_lock<std::mutex> _lock;
        T* _value;
    };

    Access lock() { return Access(_mutex, &_value); }

    // Runs f(value) under the lock and returns what f returns.
    template <class F>
    decltype(auto) with(F&& f) {
        std::lock_guard<std::mutex> lock(_mutex);
        return std::forward<F>(f)(_value);
    }

    // A copy taken under the lock.
    T get() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _value;
    }

    void set(T value) {
        std::lock_guard<std::mutex> lock(_mutex);
        _value = std::move(value);
    }

    // Moves the value out (leaving a default one) when ready(value) holds:
    // the hand-over of a worker's result to the main loop.
    template <class Pred>
    std::optional<T> take_if(Pred&& ready) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!std::forward<Pred>(ready)(_value)) return std::nullopt;
        std::optional<T> out(std::move(_value));
        _value = T();
        return out;
    }

private:
    mutable std::mutex _mutex;
    T _value;
};

}  // namespace qel

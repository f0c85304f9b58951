#pragma once
// Typed event. Slots run in connection order. A slot may be tied to a
// receiver Object: once the receiver is destroyed the slot is dropped and
// never called. Extra arguments bound at connection time are passed after
// the emitted ones.
//
//   Signal<int, int> hp_changed;
//   hp_changed.connect(&hud, &Hud::on_hp, seat);   // calls hud.on_hp(hp, max, seat)
//   hp_changed.emit(40, 100);
//
// Emission is safe against slots that connect or disconnect (anything,
// themselves included) and against the signal's owner being destroyed by a
// slot: slots connected during an emission first run at the next one, slots
// disconnected during an emission and not yet reached are skipped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace qel {

using ConnectionId = std::uint64_t;

template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() : _alive(std::make_shared<bool>(true)) {}
    ~Signal() { *_alive = false; }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A slot without a receiver: it lives until disconnected.
    ConnectionId connect(Slot slot) { return _add(nullptr, std::move(slot), false); }

    // A slot tied to a receiver. `f` is a member function of R or any
    // callable taking (Args..., Bound...).
    template <typename R, typename F, typename... Bound>
    ConnectionId connect(R* receiver, F&& f, Bound&&... bound) {
        return _add(static_cast<const Object*>(receiver),
                    _bind(receiver, std::forward<F>(f), std::forward<Bound>(bound)...), false);
    }

    // Runs at the next emission only, then disconnects itself.
    ConnectionId connect_once(Slot slot) { return _add(nullptr, std::move(slot), true); }
    template <typename R, typename F, typename... Bound>
    ConnectionId connect_once(R* receiver, F&& f, Bound&&... bound) {
        return _add(static_cast<const Object*>(receiver),
                    _bind(receiver, std::forward<F>(f), std::forward<Bound>(bound)...), true);
    }

    bool disconnect(ConnectionId id) {
        for (auto& e : _entries) {
            if (e->id == id && e->connected) {
                e->connected = false;
                _compact();
                return true;
            }
        }
        return false;
    }

    // Drops every slot tied to this receiver.
    void disconnect_all(const Object* receiver) {
        for (auto& e : _entries)
            if (e->receiver && e->receiver->object == receiver) e->connected = false;
        _compact();
    }

    void disconnect_all() {
        for (auto& e : _entries) e->connected = false;
        _compact();
    }

    bool is_connected(ConnectionId id) const {
        for (const auto& e : _entries)
            if (e->id == id) return e->live();
        return false;
    }

    // Connections whose receiver (if any) still lives.
    std::size_t connection_count() const {
        std::size_t n = 0;
        for (const auto& e : _entries) n += e->live() ? 1 : 0;
        return n;
    }

    void emit(Args... args) {
        std::shared_ptr<bool> alive = _alive;
        ++_emitting;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> e = _entries[i];
            if (!e->live()) {
                e->connected = false;
                continue;
            }
            if (e->once) e->connected = false;
            e->slot(args...);
            if (!*alive) return;  // a slot destroyed the signal's owner
        }
        --_emitting;
        _compact();
    }

private:
    struct Entry {
        ConnectionId id = 0;
        std::shared_ptr<const ObjectLife> receiver;
        Slot slot;
        bool connected = true;
        bool once = false;
        bool live() const { return connected && (!receiver || receiver->state != LifeState::FREED); }
    };

    template <typename R, typename F, typename... Bound>
    static Slot _bind(R* receiver, F&& f, Bound&&... bound) {
        if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>) {
            return [receiver, f, tup = std::make_tuple(std::forward<Bound>(bound)...)](Args... args) {
                std::apply([&](const auto&... b) { (receiver->*f)(args..., b...); }, tup);
            };
        } else {
            return [fn = std::forward<F>(f), tup = std::make_tuple(std::forward<Bound>(bound)...)](
                       Args... args) mutable { std::apply([&](const auto&... b) { fn(args..., b...); }, tup); };
        }
    }

    ConnectionId _add(const Object* receiver, Slot slot, bool once) {
        auto e = std::make_shared<Entry>();
        e->id = ++_next_id;
        if (receiver) e->receiver = receiver->life();
        e->slot = std::move(slot);
        e->once = once;
        _compact();
        _entries.push_back(std::move(e));
        return _next_id;
    }

    // Removes dead entries, but never while an emission walks the list.
    void _compact() {
        if (_emitting > 0) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < _entries.size(); ++r)
            if (_entries[r]->live()) _entries[w++] = std::move(_entries[r]);
        _entries.resize(w);
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    std::shared_ptr<bool> _alive;
    ConnectionId _next_id = 0;
    int _emitting = 0;
};

}  // namespace qel

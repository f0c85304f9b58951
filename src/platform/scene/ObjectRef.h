#pragma once
// Weak handle to an Object (usually a Node). Never keep a raw pointer across
// ticks: keep an ObjectRef and ask it each time.
//
//   NodeRef<Player> target = player;
//   ...
//   if (Player* p = target.get()) p->take_damage(10);
//
// get() answers the object until it is destroyed, also while it is queued
// for freeing (is_being_freed()), because it still exists until the end of
// the tick; is_alive() is stricter and is false from the moment it is queued.

#include <memory>
#include <type_traits>

#include "platform/scene/Object.h"

namespace qel {

template <typename T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* object) : _ptr(object) {
        if (object) _life = static_cast<const Object*>(object)->life();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectRef(const ObjectRef<U>& other) : _life(other._life), _ptr(other._ptr) {}

    // The object, or null once it has been destroyed.
    T* get() const { return (_life && _life->state != LifeState::FREED) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool is_valid() const { return get() != nullptr; }
    bool is_alive() const { return _life && _life->state == LifeState::ALIVE; }
    bool is_being_freed() const { return _life && _life->state == LifeState::BEING_FREED; }
    // True when the handle once named an object that no longer exists.
    bool is_freed() const { return _life && _life->state == LifeState::FREED; }
    bool is_empty() const { return !_life; }

    void reset() {
        _life.reset();
        _ptr = nullptr;
    }

    // Identity comparison; a freed handle still equals its copies.
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a._life == b._life; }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.get() == b; }

private:
    template <typename U>
    friend class ObjectRef;
    std::shared_ptr<const ObjectLife> _life;
    T* _ptr = nullptr;
};

template <typename T>
using NodeRef = ObjectRef<T>;

}  // namespace qel

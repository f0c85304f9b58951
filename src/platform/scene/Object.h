#pragma once
// Base of everything that can be held weakly or receive signals. An object
// owns a small shared life record; weak handles and signal connections keep
// that record (not the object) and read its state, so they can tell whether
// the object still lives without ever touching freed memory.

#include <memory>

namespace qel {

enum class LifeState { ALIVE = 0, BEING_FREED = 1, FREED = 2 };

class Object;

struct ObjectLife {
    Object* object = nullptr;
    LifeState state = LifeState::ALIVE;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& life() const { return _life; }
    LifeState life_state() const { return _life->state; }
    bool is_being_freed() const { return _life->state == LifeState::BEING_FREED; }

protected:
    // Marked by queue_free so that handles report "being freed" until the
    // end of the tick, when the object is really destroyed.
    void _mark_being_freed() { _life->state = LifeState::BEING_FREED; }

private:
    std::shared_ptr<ObjectLife> _life;
};

}  // namespace qel

/*
 * Ties the shared life record to its object's construction and destruction.
 */
#include "platform/scene/Object.h"

namespace qel {

Object::Object() : _life(std::make_shared<ObjectLife>()) { _life->object = this; }

Object::~Object() {
    _life->state = LifeState::FREED;
    _life->object = nullptr;
}

}  // namespace qel

#include "match/ContainerHooks.h"

#include <vector>

#include "combat/LastingEntity.h"
#include "match/MatchSeams.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

namespace {

// Every member in call order, taken before the first call so that what a call
// adds waits for the next one.
std::vector<ObjectRef<Node>> members(Node& container) {
    std::vector<ObjectRef<Node>> out;
    auto walk = [&out](auto& self, Node& n) -> void {
        if (n.is_inside_tree()) return;  // the groups reach it already
        out.emplace_back(&n);
        if (dynamic_cast<LastingEntity*>(&n)) return;  // its own hooks cover it
        for (size_t i = 0; i < n.child_count(); ++i)
            if (Node* c = n.child(i)) self(self, *c);
    };
    for (size_t i = 0; i < container.child_count(); ++i)
        if (Node* c = container.child(i)) walk(walk, *c);
    return out;
}

}  // namespace

void ContainerHooks::turn_start(Node& container, int seat) {
    for (const ObjectRef<Node>& ref : members(container)) {
        Node* n = ref.get();
        if (!n || n->is_being_freed()) continue;
        if (auto* e = dynamic_cast<LastingEntity*>(n)) {
            if (!e->field_gone()) e->field_turn_start(seat);
        } else if (auto* l = dynamic_cast<TurnStartListener*>(n); l && n->is_in_group("turn_start_listeners")) {
            l->on_turn_start(seat);
        }
    }
}

void ContainerHooks::hold_tick(Node& container, double delta) {
    for (const ObjectRef<Node>& ref : members(container)) {
        Node* n = ref.get();
        if (!n || n->is_being_freed()) continue;
        if (auto* e = dynamic_cast<LastingEntity*>(n)) {
            if (!e->field_gone()) e->field_hold_tick(delta);
        } else if (auto* h = dynamic_cast<HoldEmitter*>(n); h && n->is_in_group("hold_emitters")) {
            h->hold_tick(delta);
        }
    }
}

bool ContainerHooks::holds_resolve(Node& container) {
    // Asked every step and calling nothing: the members are walked in place.
    auto holds = [](auto& self, Node& n) -> bool {
        if (n.is_inside_tree()) return false;
        if (!n.is_being_freed() && n.is_in_group("resolve_holders")) return true;
        if (dynamic_cast<LastingEntity*>(&n)) return false;
        for (size_t i = 0; i < n.child_count(); ++i)
            if (Node* c = n.child(i); c && self(self, *c)) return true;
        return false;
    };
    for (size_t i = 0; i < container.child_count(); ++i)
        if (Node* c = container.child(i); c && holds(holds, *c)) return true;
    return false;
}

}  // namespace qel

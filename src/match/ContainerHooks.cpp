#include "match/ContainerHooks.h"

#include <vector>

#include "combat/LastingEntity.h"
#include "match/MatchSeams.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

namespace {

// Walks the members in call order until `visit` answers true; true when it
// did. A member already in the tree is left out (the groups reach it), and a
// lasting entity's children are its own hooks' business.
template <class Visit>
bool walk_members(Node& container, Visit&& visit) {
    auto walk = [&visit](auto& self, Node& n) -> bool {
        if (n.is_inside_tree()) return false;
        if (visit(n)) return true;
        if (dynamic_cast<LastingEntity*>(&n)) return false;
        for (size_t i = 0; i < n.child_count(); ++i)
            if (Node* c = n.child(i); c && self(self, *c)) return true;
        return false;
    };
    for (size_t i = 0; i < container.child_count(); ++i)
        if (Node* c = container.child(i); c && walk(walk, *c)) return true;
    return false;
}

// Every member in call order, taken before the first call so that what a call
// adds waits for the next one.
std::vector<ObjectRef<Node>> members(Node& container) {
    std::vector<ObjectRef<Node>> out;
    walk_members(container, [&out](Node& n) {
        out.emplace_back(&n);
        return false;
    });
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
    return walk_members(container, [](Node& n) { return !n.is_being_freed() && n.is_in_group("resolve_holders"); });
}

}  // namespace qel

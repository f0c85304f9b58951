#pragma once
// The turn-start and hold calls for what lives in the combat's projectile
// container. The container stays outside the scene tree, so the groups
// "turn_start_listeners" and "hold_emitters" never reach its members: a
// shot's relay (a fissure waiting for its caster's turn, a clockwork bomb's
// count-down, a storm's or whirlpool's hold work) and a leaf column's field
// would never be called. These walks give them the calls in the container's
// order: a lasting entity by its own hooks, any other listener found under
// a direct child, depth first. Whatever a call frees is skipped after it.

namespace qel {

class Node;

class ContainerHooks {
public:
    static void turn_start(Node& container, int seat);
    static void hold_tick(Node& container, double delta);
    // True while a member holds the turn's resolve open (the group
    // "resolve_holders", which the tree never sees for them).
    static bool holds_resolve(Node& container);
};

}  // namespace qel

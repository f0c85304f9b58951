#pragma once
// The persistent emitter protocol a storm's emitter behaviour offers: the
// match calls begin_burst(n) at each owner turn start that brings the storm
// back (n counts the bursts, the cast's own being 1) and finish() once with
// the last one. The behaviour releases its shot once a burst is spent, and
// asks whether a burst is still owed to it before waiting for the next.

namespace qel {

class PersistentEmitter {
public:
    virtual ~PersistentEmitter() = default;
    virtual void begin_burst(int n) = 0;
    virtual void finish() {}
};

}  // namespace qel

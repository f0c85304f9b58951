#pragma once
// A unit's shields: a stack of records, newest last. Damage is taken from the
// newest backwards and a record leaves as soon as it is used up. Wendrels and
// minions keep the same stack.

#include <cstddef>
#include <vector>

namespace qel {

// One shield. "counter" is the glow's pulse phase: the glow keeps its own
// phase, so no rule reads or advances this field and it stays 0.0.
struct ShieldRecord {
    int capacity = 0;
    int absorbed = 0;
    double counter = 0.0;
    // The Cherub familiar's shield, which the sanctuary spares.
    bool familiar = false;

    int left() const { return capacity - absorbed; }
    bool operator==(const ShieldRecord&) const = default;
};

class ShieldStack {
public:
    // Appends a fresh shield; nothing for an amount of 0 or less.
    void add_shield(int amount);
    // Appends a record as it stands (the familiar's shield).
    void push(const ShieldRecord& record);
    // Takes up to `amount` from the newest shields backwards; returns what is
    // left over. Used-up records leave the stack.
    int absorb(int amount);
    // The remaining total, never below 0.
    int total() const;
    // Drops every record but the familiar ones (the sanctuary's cleansing).
    void keep_familiar_only();
    void clear() { _records.clear(); }

    bool empty() const { return _records.empty(); }
    std::size_t size() const { return _records.size(); }
    std::vector<ShieldRecord>& records() { return _records; }
    const std::vector<ShieldRecord>& records() const { return _records; }

private:
    std::vector<ShieldRecord> _records;
};

}  // namespace qel

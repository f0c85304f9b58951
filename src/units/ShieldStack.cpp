/*
 * Keeps shields as a stack worked from the back of the vector, so the order of pushes decides
 * which shield is spent first.
 */
#include "units/ShieldStack.h"

#include <algorithm>
#include <cstdint>

namespace qel {

void ShieldStack::add_shield(int amount) {
    if (amount <= 0) return;
    _records.push_back(ShieldRecord{amount, 0, 0.0, false});
}

void ShieldStack::push(const ShieldRecord& record) { _records.push_back(record); }

// With shields of 10 and then 5, a hit of 8 uses up the 5, takes 3 from the 10 and returns 0.
int ShieldStack::absorb(int amount) {
    int remaining = amount;
    while (remaining > 0 && !_records.empty()) {
        ShieldRecord& top = _records.back();
        // An overdrawn record counts as 0 and is popped, so it cannot add to the damage.
        const int take = std::min(std::max(top.left(), 0), remaining);
        top.absorbed += take;
        remaining -= take;
        if (top.absorbed >= top.capacity) _records.pop_back();
    }
    return remaining;
}

int ShieldStack::total() const {
    int64_t sum = 0;
    // Summed in 64 bits so that large capacities cannot overflow before the clamp.
    for (const ShieldRecord& r : _records) sum += int64_t{r.capacity} - r.absorbed;
    return static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

void ShieldStack::keep_familiar_only() {
    std::erase_if(_records, [](const ShieldRecord& r) { return !r.familiar; });
}

}  // namespace qel

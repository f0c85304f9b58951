/*
 * Dims an item without compounding over frames: base 0.8 at factor 0.42 gives 0.336, and meeting
 * 0.336 again starts from the remembered 0.8.
 */
#include "world/SmokeFade.h"

#include <cmath>

namespace qel {

double SmokeFade::apply(const void* item, double current_opacity, double factor) {
    auto it = _memory.find(item);
    if (it == _memory.end() && factor == 1.0) return current_opacity;
    double base = current_opacity;
    if (it != _memory.end() && std::fabs(current_opacity - it->second.set) <= CHANGED) base = it->second.base;
    const double opacity = base * factor;
    if (factor == 1.0) _memory.erase(item);
    else _memory[item] = Memory{base, opacity};
    return opacity;
}

}  // namespace qel

/*
 * Checks the seat before indexing: -1 and 6 both give white.
 */
#include "units/TeamColors.h"

namespace qel {

Color TeamColors::get_ffa_color(int seat) {
    if (seat < 0 || seat >= static_cast<int>(FFA_COLORS.size())) return Color::white();
    return FFA_COLORS[static_cast<size_t>(seat)];
}

}  // namespace qel

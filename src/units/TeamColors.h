#pragma once
// The free-for-all colour of each seat: its identity on every unit, marker
// and line of the match. Seats beyond the table are white.

#include <array>

#include "platform/gfx/Color.h"

namespace qel {

class TeamColors {
public:
    static constexpr std::array<Color, 6> FFA_COLORS = {Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1},
                                                        Color{1, 1, 0}, Color{1, 0, 1}, Color{0, 1, 1}};

    static Color get_ffa_color(int seat);
};

}  // namespace qel

/*
 * Plain enums with byte-sized storage and a helper that turns a Side into an array index, LEFT 0
 * clockwise to BOTTOM 3, so reordering the values would change those indices.
 */
#pragma once
// Small enums shared by the widgets.

#include <cstdint>

namespace qel {

enum class Side : std::uint8_t { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };
enum class Corner : std::uint8_t { TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };
enum class HAlign : std::uint8_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class VAlign : std::uint8_t { TOP = 0, CENTER = 1, BOTTOM = 2 };

enum class CursorShape : std::uint8_t { ARROW, IBEAM, POINTING_HAND, CROSS, MOVE, HSIZE, VSIZE, FORBIDDEN, WAIT };

inline int side_index(Side s) { return static_cast<int>(s); }

}  // namespace qel

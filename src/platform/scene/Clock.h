#pragma once

namespace qel {

// Which clock a timer, tween or wait counts on. FIXED adds one fixed step per
// tick (game time: deterministic, stops while the tree does not tick); FRAME
// adds the frame delta (wall time scaled by the tree's time scale).
enum class Clock { FIXED = 0, FRAME = 1 };

}  // namespace qel

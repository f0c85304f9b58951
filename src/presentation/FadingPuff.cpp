/*
 * Counts the remaining time down and shows the share left as alpha.
 */
#include "presentation/FadingPuff.h"

#include <algorithm>
#include <cmath>

namespace qel {

FadingPuff::FadingPuff(double duration, Color tint)
    : SpriteNode("FadingPuff"), _duration(duration), _left(duration), _tint(tint) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    set_modulate(tint);
}

void FadingPuff::advance(double dt) {
    if (!(dt >= 0) || !std::isfinite(dt) || _left <= 0) return;
    _left = std::max(0.0, _left - dt);
    const double k = _duration > 0 ? _left / _duration : 0.0;
    // Scaled from the tint's own alpha, not the last frame's, so the fall stays linear: 0.8 with
    // half left is 0.4.
    set_modulate(_tint.with_alpha(static_cast<float>(_tint.a * k)));
    if (_left <= 0) queue_free();  // once: nothing runs after the alpha reached 0
}

}  // namespace qel

/*
 * Every write to the value passes through _clamped, which snaps and then limits it; changing a
 * limit or the step sets the current value again so that it obeys the new settings.
 */
#include "platform/ui/Range.h"

#include <algorithm>
#include <cmath>

namespace qel {

double Range::_clamped(double v) const {
    if (!std::isfinite(v)) return _value;
    // Steps count from _min, and the clamp comes last because rounding can overshoot: with 0..11
    // and step 3, 11 snaps to 12 and ends at 11.
    if (_step > 0.0) v = _min + std::round((v - _min) / _step) * _step;
    return std::clamp(v, _min, _max);
}

void Range::set_min(double v) {
    if (!std::isfinite(v)) return;
    _min = v;
    _max = std::max(_max, _min);
    set_value(_value);
    queue_redraw();
}

void Range::set_max(double v) {
    if (!std::isfinite(v)) return;
    _max = std::max(v, _min);
    set_value(_value);
    queue_redraw();
}

void Range::set_step(double v) {
    if (!std::isfinite(v) || v < 0.0) return;
    _step = v;
    set_value(_value);
}

void Range::set_value(double v) {
    const double c = _clamped(v);
    if (c == _value) return;
    _value = c;
    _on_value_changed();
    value_changed.emit(_value);
}

void Range::set_value_no_signal(double v) {
    _value = _clamped(v);
    _on_value_changed();
}

double Range::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void Range::set_ratio(double r) { set_value(_min + std::clamp(r, 0.0, 1.0) * (_max - _min)); }

}  // namespace qel

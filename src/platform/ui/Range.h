#pragma once
// A value between a minimum and a maximum, snapped to a step (none when the
// step is 0). Setting a value clamps and snaps it; value_changed fires only
// when the stored value changes. A maximum below the minimum is raised to it.

#include "platform/ui/Control.h"

namespace qel {

class Range : public Control {
public:
    explicit Range(std::string name = "Range") : Control(std::move(name)) {}

    void set_min(double v);
    void set_max(double v);
    void set_step(double v);
    void set_value(double v);
    void set_value_no_signal(double v);
    double min_value() const { return _min; }
    double max_value() const { return _max; }
    double step() const { return _step; }
    double value() const { return _value; }
    // 0..1 along the range (0 for an empty range).
    double ratio() const;
    void set_ratio(double r);

    Signal<double> value_changed;

protected:
    virtual void _on_value_changed() { queue_redraw(); }

private:
    double _clamped(double v) const;

    double _min = 0.0;
    double _max = 100.0;
    double _step = 1.0;
    double _value = 0.0;
};

}  // namespace qel

#pragma once
// The developer panel that edits a limb-parts minion's offsets, scale and
// walking swing live: hidden at first, shown and hidden by its toggle (the
// input action "toggle_minion_debug"), and looking for a target each time it
// is shown. Developer builds only, never on a dedicated host; the match adds
// it under its HUD.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ObjectRef.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/VBoxContainer.h"

namespace qel {

class Button;
class Label;
class MinionLook;

// A one-line field holding a number within [min, max] on a step grid. Typed
// text is read when submitted; text that is no number keeps the value.
class NumberField : public LineEdit {
public:
    NumberField(double min, double max, double step, double value, std::string name = "NumberField");
    double value() const { return _value; }
    // Sets the value (clamped, on the grid) and reports the change when asked.
    void set_value(double v, bool notify = true);
    Signal<double> value_changed;

private:
    double _min, _max, _step, _value;
};

class MinionPartsPanel : public VBoxContainer {
public:
    static constexpr const char* TITLE = "Minion Parts Debug (F5)";
    static constexpr const char* TOGGLE_ACTION = "toggle_minion_debug";

    MinionPartsPanel();

    // The tree searched for a target (the scene root by default).
    Node* search_root = nullptr;
    // Where "Print Values" writes its lines (standard output by default).
    std::function<void(const std::string&)> print;

    void toggle();
    // The first active minion with a limb-parts look, depth first, else the first one at all.
    void find_target();
    MinionLook* target() const { return _target.get(); }
    void print_values();

    const Label* target_label() const { return _target_label; }
    NumberField* x_field(int part) const { return _x[part]; }
    NumberField* y_field(int part) const { return _y[part]; }
    NumberField* scale_field() const { return _scale; }
    NumberField* swing_field() const { return _swing; }

private:
    void _fill();

    ObjectRef<MinionLook> _target;
    Label* _target_label = nullptr;
    std::array<NumberField*, 6> _x{}, _y{};
    NumberField* _scale = nullptr;
    NumberField* _swing = nullptr;
};

}  // namespace qel

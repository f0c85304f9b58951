/*
 * Offers number fields for adjusting the limb offsets, scale and walking swing of one target
 * minion while it is shown. find_target walks the node tree for a MinionLook that has a parts
 * look, and _fill copies its values into the fields. From then on an edit travels from a
 * NumberField through value_changed straight to the parts look. The parts look holds the values
 * that take effect; the fields are a rounded, clamped view of them.
 */
#include "presentation/MinionPartsPanel.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "presentation/MinionLook.h"
#include "presentation/MinionParts.h"
#include "presentation/MinionPartsLook.h"
#include "units/Creature.h"

namespace qel {

namespace {

// "left_foot" -> "Left Foot".
std::string title_case(std::string_view name) {
    std::string out;
    bool start = true;
    for (char c : name) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        // toupper needs the unsigned char cast, since passing it a negative char is undefined
        // behaviour.
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

std::string shown(double v, double step) {
    char buf[32];
    std::snprintf(buf, sizeof buf, step >= 1.0 ? "%.0f" : "%.2f", v);
    return buf;
}

// Visits a node before its children and does not stop early. any keeps the first look with parts,
// active the first whose minion is also active.
void search(Node& node, MinionLook*& active, MinionLook*& any) {
    if (auto* look = dynamic_cast<MinionLook*>(&node); look && look->parts()) {
        if (!any) any = look;
        if (!active && look->minion() && look->minion()->is_active) active = look;
    }
    for (const auto& child : node.children()) search(*child, active, any);
}

}  // namespace

NumberField::NumberField(double min, double max, double step, double value, std::string name)
    : LineEdit(std::move(name)), _min(min), _max(max), _step(step), _value(value) {
    set_text(shown(_value, _step));
    text_submitted.connect(this, [this](const std::string& text) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it can't use, so 12abc counts as 12; only text with
        // no leading number, or a non-finite one, puts the old value back.
        if (end == text.c_str() || !std::isfinite(v)) {
            set_text(shown(_value, _step));
            return;
        }
        set_value(v);
    });
}

void NumberField::set_value(double v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::fmin(_max, std::fmax(_min, v));
    // Steps are counted from _min, not from 0: with min 0.1 and step 0.05, 1.23 is 22.6 steps up,
    // rounds to 23 and becomes 1.25. Rounding can step past _max, hence the second limit below.
    if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
    _value = std::fmin(_max, v);
    set_text(shown(_value, _step));
    if (notify) value_changed.emit(_value);
}

MinionPartsPanel::MinionPartsPanel() : VBoxContainer("MinionPartsPanel") {
    print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    hide();
    make_child<Label>(TITLE, "Title");
    _target_label = make_child<Label>("Target: (none)", "Target");
    for (size_t i = 0; i < MinionParts::LAYER_ORDER.size(); ++i) {
        const std::string name(MinionParts::LAYER_ORDER[i]);
        auto* row = make_child<HBoxContainer>("Row_" + name);
        row->make_child<Label>(title_case(name), "Name");
        row->make_child<Label>("X:", "XLabel");
        _x[i] = row->make_child<NumberField>(-50.0, 50.0, 1.0, 0.0, "X");
        row->make_child<Label>("Y:", "YLabel");
        _y[i] = row->make_child<NumberField>(-50.0, 50.0, 1.0, 0.0, "Y");
        // Both axes go out together because set_part_offset replaces the whole offset. i and name
        // are captured by value, as the lambda outlives this turn of the loop.
        auto changed = [this, i, name](double) {
            MinionLook* t = _target.get();
            if (t && t->parts())
                t->parts()->set_part_offset(name,
                                            {static_cast<float>(_x[i]->value()), static_cast<float>(_y[i]->value())});
        };
        _x[i]->value_changed.connect(this, changed);
        _y[i]->value_changed.connect(this, changed);
    }
    auto* scale_row = make_child<HBoxContainer>("Row_scale");
    scale_row->make_child<Label>("Scale:", "Name");
    _scale = scale_row->make_child<NumberField>(0.1, 5.0, 0.05, 1.0, "Scale");
    _scale->value_changed.connect(this, [this](double v) {
        if (MinionLook* t = _target.get(); t && t->parts()) t->parts()->set_minion_part_scale(v);
    });
    auto* swing_row = make_child<HBoxContainer>("Row_swing");
    swing_row->make_child<Label>("Swing:", "Name");
    _swing = swing_row->make_child<NumberField>(0.0, 20.0, 0.5, 2.0, "Swing");
    _swing->value_changed.connect(this, [this](double v) {
        if (MinionLook* t = _target.get(); t && t->parts()) t->parts()->set_minion_walk_swing(v);
    });
    auto* buttons = make_child<HBoxContainer>("Buttons");
    buttons->make_child<Button>("Find Target", "Find")->pressed.connect(this, [this] { find_target(); });
    buttons->make_child<Button>("Print Values", "Print")->pressed.connect(this, [this] { print_values(); });
}

void MinionPartsPanel::toggle() {
    set_visible(!is_visible());
    if (is_visible()) find_target();
}

void MinionPartsPanel::find_target() {
    MinionLook *active = nullptr, *any = nullptr;
    Node* root = search_root;
    if (!root) {
        // With no search_root set, climbs from the panel to the topmost parent so that the whole
        // tree is searched.
        root = this;
        while (root->parent()) root = root->parent();
    }
    search(*root, active, any);
    _target = active ? active : any;
    _fill();
}

void MinionPartsPanel::_fill() {
    MinionLook* t = _target.get();
    const Creature* m = t ? t->minion() : nullptr;
    _target_label->set_text(std::string("Target: ") + (m ? m->get_creature_name() : std::string("(none)")));
    // Without a target the fields keep their last values, and edits to them go nowhere.
    if (!t || !t->parts()) return;
    // Filled from the target without reporting changes back to it.
    for (size_t i = 0; i < MinionParts::LAYER_ORDER.size(); ++i) {
        const Vector2 o = t->parts()->get_part_offset(MinionParts::LAYER_ORDER[i]);
        // With notify on, the rounded value would overwrite the target's own: an offset of 3.4
        // would come back as 3.
        _x[i]->set_value(o.x, false);
        _y[i]->set_value(o.y, false);
    }
    _scale->set_value(t->parts()->get_minion_part_scale(), false);
    _swing->set_value(t->parts()->get_minion_walk_swing(), false);
}

void MinionPartsPanel::print_values() {
    MinionLook* t = _target.get();
    if (!t || !t->parts()) {
        if (print) print("Minion debug: no target creature");
        return;
    }
    for (const std::string& line : t->parts()->print_minion_parts())
        if (print) print(line);
}

}  // namespace qel

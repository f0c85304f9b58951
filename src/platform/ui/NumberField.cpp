/*
 * Keeps a line of text and a Range value in step, in both directions. Typed text goes through
 * commit() and parse() to set_value(); a changed value comes back through _on_value_changed() to
 * _show(), which formats it into the line. The step decides both how far the arrow keys move and
 * how many decimals are written.
 */
#include "platform/ui/NumberField.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/ui/LineEdit.h"
#include "platform/ui/UiEvent.h"

namespace qel {

// The line edit that also steps its field with Up and Down.
class NumberField::Text : public LineEdit {
public:
    explicit Text(NumberField& owner) : LineEdit("Text"), _owner(owner) {}

protected:
    bool _gui_input(const UiEvent& e) override {
        if (e.kind == UiEvent::Kind::KEY && e.pressed && is_editable() &&
            (e.key == UiKey::UP || e.key == UiKey::DOWN)) {
            // Takes in what is typed first, so the step starts from the visible number: with 5
            // held, 8 typed and a step of 1, Up asks for 9, not 6.
            _owner.commit();
            const double step = _owner.step() > 0 ? _owner.step() : 1.0;
            _owner.set_value(_owner.value() + (e.key == UiKey::UP ? step : -step));
            return true;
        }
        return LineEdit::_gui_input(e);
    }

private:
    NumberField& _owner;
};

NumberField::NumberField(std::string name) : Range(std::move(name)) {
    auto text = std::make_unique<Text>(*this);
    text->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    text->set_max_length(MAX_TEXT);
    _edit = add(std::move(text));
    _edit->text_submitted.connect(this, [this](const std::string&) { commit(); });
    _edit->focus_exited.connect(this, [this] { commit(); });
    _show();
}

void NumberField::set_step(double v) {
    Range::set_step(v);
    _show();
}

void NumberField::set_suffix(std::string suffix) {
    _suffix = std::move(suffix);
    _show();
}

void NumberField::set_editable(bool on) { _edit->set_editable(on); }

// Finds the smallest power of ten that makes the step whole: 0.25 becomes 2.5, then 25, so it
// needs 2 decimals.
int NumberField::_decimals() const {
    const double s = step();
    if (!(s > 0)) return 3;
    for (int d = 0; d < 6; ++d) {
        const double scaled = s * std::pow(10.0, d);
        // The tolerance absorbs binary rounding: 0.07 × 100 comes out slightly above 7 but still
        // counts as whole.
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) return d;
    }
    return 6;
}

std::string NumberField::format(double value) const {
    if (value == 0) value = 0.0;  // never "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", _decimals(), value);
    std::string out = buf;
    // Without a step the three decimals are an upper limit, so trailing zeros go: 2.500 becomes
    // 2.5 and 3.000 becomes 3.
    if (!(step() > 0) && out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out + _suffix;
}

bool NumberField::parse(std::string_view text, double& out) const {
    auto trim = [](std::string_view& t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    };
    trim(text);
    // The suffix may be typed with or without its leading spaces.
    std::string_view suffix = _suffix;
    trim(suffix);
    if (!suffix.empty() && text.ends_with(suffix)) text.remove_suffix(suffix.size());
    trim(text);
    // from_chars accepts a minus sign but no plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // The whole text must be used up, which refuses "12x" and, in fixed format, "1e5". from_chars
    // also reads "inf" and "nan", hence the finite check. On failure out keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void NumberField::commit() {
    double v = 0;
    if (parse(_edit->text(), v)) set_value(v);
    // Whatever was typed, the line shows the value it now holds.
    _show();
}

void NumberField::_on_value_changed() {
    Range::_on_value_changed();
    _show();
}

void NumberField::_show() {
    if (_edit) _edit->set_text(format(value()));
}

Vector2 NumberField::_minimum_size() const { return _edit ? _edit->combined_minimum_size() : Vector2{}; }

}  // namespace qel

#pragma once
// A number typed into a line: a Range whose value shows as text in a line
// edit child ("Text") filling the field. Enter or leaving the field reads
// the text (a plain decimal with an optional sign and the field's suffix;
// no locale); text that is not a finite number puts the value's text back.
// The value is clamped and snapped as any Range's; Up and Down move it by
// one step (1 when the step is 0). Shown with as many decimals as the step
// has (at most 6; up to 3 when the step is 0).

#include <string>

#include "platform/ui/Range.h"

namespace qel {

class LineEdit;

class NumberField : public Range {
public:
    static constexpr int MAX_TEXT = 32;

    explicit NumberField(std::string name = "NumberField");

    // As the Range's, and the line shows the new number of decimals at once.
    void set_step(double v);

    void set_suffix(std::string suffix);
    const std::string& suffix() const { return _suffix; }
    void set_editable(bool on);
    LineEdit* line_edit() const { return _edit; }

    // The text for a value at this field's step and suffix.
    std::string format(double value) const;
    // The number in a text, if it is one (the suffix may follow it).
    bool parse(std::string_view text, double& out) const;
    // Reads the line's text now (as Enter does).
    void commit();

    std::string_view theme_class() const override { return "NumberField"; }

protected:
    void _on_value_changed() override;
    Vector2 _minimum_size() const override;

private:
    class Text;
    void _show();
    int _decimals() const;

    LineEdit* _edit = nullptr;
    std::string _suffix;
};

}  // namespace qel

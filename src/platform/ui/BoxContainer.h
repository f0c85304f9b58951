#pragma once
// Children in a row (horizontal) or a column (vertical), `separation` apart
// (theme constant). Along the axis each child gets its minimum size; the
// space left goes to children that EXPAND, in proportion to their stretch
// ratios, never below a child's minimum. Without expanding children the
// alignment places the group at the start, centre or end. Slot edges are
// rounded to whole units.

#include "platform/ui/Container.h"

namespace qel {

enum class BoxAlignment { BEGIN = 0, CENTER = 1, END = 2 };

class BoxContainer : public Container {
public:
    explicit BoxContainer(bool vertical, std::string name = "BoxContainer");

    bool is_vertical() const { return _vertical; }
    void set_alignment(BoxAlignment a);
    BoxAlignment alignment() const { return _alignment; }

    std::string_view theme_class() const override { return _vertical ? "VBoxContainer" : "HBoxContainer"; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;

private:
    bool _vertical;
    BoxAlignment _alignment = BoxAlignment::BEGIN;
};

}  // namespace qel

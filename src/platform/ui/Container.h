#pragma once
// A control that places its children itself: after its own rectangle is set
// it fits each visible, non top-level child control into a slot, honouring
// the child's size flags (fill the slot, or keep the minimum size at the
// start, centre or end). Anchors of such children are not used. Containers
// pass pointer events on by default.

#include <vector>

#include "platform/ui/Control.h"

namespace qel {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    // Places `child` inside `slot` by its size flags.
    static void fit_child_in_rect(Control& child, Rect2 slot);

    std::string_view theme_class() const override { return "Container"; }

protected:
    // Visible, non top-level child controls, in order.
    std::vector<Control*> _layout_children_list() const;
};

}  // namespace qel

#pragma once
// Finds the widget a script step names, in the whole tree: a widget whose
// name is the reference first, else one that shows it as its text (a
// button's or link's text, a label's, a field's placeholder), buttons and
// fields before plain text. Of several, the first in tree order that the
// step can use wins; when none can be used, the answer says why the first
// one cannot (hidden, of no size, outside the window, covered by another
// widget, disabled).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Vector2.h"

namespace qel {

class Control;
class Node;
class UiViewport;

class WidgetLookup {
public:
    struct Found {
        // The widget, when one can be used; else null and `problem` says why.
        Control* control = nullptr;
        std::string problem;
        // Its centre in window units.
        Vector2 centre;
    };

    // `viewport`: the tree's, when it has one (placement, the content
    // scale and what lies on top); without one, the canvas is the window.
    // `enabled`: the step acts on the widget, so a disabled one will not do.
    static Found find(const Node& root, const UiViewport* viewport, std::string_view reference, bool enabled);
    // The text a widget shows for lookups; none for widgets without one.
    static std::optional<std::string> shown_text(const Control& control);
    // A widget's centre in the viewport's logical units.
    static Vector2 logical_centre(const Control& control);
    // Every control under the root, in tree order.
    static void each_control(const Node& root, const std::function<void(Control&)>& visit);
    // One holds the other (or they are the same).
    static bool related(const Node* a, const Node* b);
};

}  // namespace qel

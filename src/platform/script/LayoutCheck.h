#pragma once
// Looks over what a window shows for the faults a player sees at once: a
// visible widget that reaches past the window's edge, two visible widgets
// drawn over each other, a text cut short by the room its widget got, or a
// label that sits at the top of a taller row instead of on its middle.
//
// The widgets looked at are the ones a player reads or uses: buttons,
// fields and labels with a text. A widget counts when it is visible in the
// tree, has a size, is not faded out, lies at least partly inside what its
// clipping ancestors (scroll areas) show, and is not under something else
// that takes the pointer (a dialog, a page laid over the screen); what a
// scroll area hides is not outside the window. Widgets that hold one
// another (a button and its own label), and widgets drawn at different
// heights of the stack (a dialog's over the screen it covers), never overlap.

#include <string>
#include <vector>

#include "platform/gfx/Rect2.h"

namespace qel {

class Control;
class Node;
class UiViewport;

class LayoutCheck {
public:
    // Slack, in logical units, for edges that meet and rounding.
    static constexpr float SLACK = 1.0f;
    // Faults named at most, in tree order.
    static constexpr size_t MAX_FAULTS = 8;

    // One line per fault ("the button "Save" lies outside the window"),
    // none when the screen is sound.
    static std::vector<std::string> faults(const Node& root, const UiViewport& viewport);
    // A control's rectangle in the viewport's logical units.
    static Rect2 logical_rect(const Control& control);
    // The part of the rectangle its clipping ancestors let show.
    static Rect2 shown_rect(const Control& control);
    // The text the control shows does not fit the room it got.
    static bool text_cut(const Control& control);
    // How far a label's text stands above the middle of the row it is laid
    // out in (a row of controls side by side that is taller than the text);
    // 0 for any other control.
    static float raised_by(const Control& control);
    // More than this above the row's middle reads as a fault.
    static constexpr float RAISED = 3.0f;
};

}  // namespace qel

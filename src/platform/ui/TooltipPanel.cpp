/*
 * A panel that ignores the mouse and passes its text through to one child label.
 */
#include "platform/ui/TooltipPanel.h"

#include "platform/ui/Label.h"

namespace qel {

TooltipPanel::TooltipPanel() : PanelContainer("TooltipPanel") {
    set_mouse_filter(MouseFilter::IGNORE);
    // Set before the constructor ends, because the text calls use _label without a null check.
    _label = make_child<Label>("", "TooltipLabel");
    _label->set_theme_type_variation("TooltipLabel");
}

void TooltipPanel::set_text(const std::string& text) { _label->set_text(text); }

const std::string& TooltipPanel::text() const { return _label->text(); }

}  // namespace qel

#pragma once
// The box the viewport shows a tooltip in: a panel ("TooltipPanel") holding a
// label ("TooltipLabel"). Neither takes the pointer.

#include "platform/ui/PanelContainer.h"

namespace qel {

class Label;

class TooltipPanel : public PanelContainer {
public:
    static constexpr float POINTER_OFFSET_X = 12.0f;
    static constexpr float POINTER_OFFSET_Y = 18.0f;

    TooltipPanel();
    void set_text(const std::string& text);
    const std::string& text() const;
    Label* label() const { return _label; }

    std::string_view theme_class() const override { return "TooltipPanel"; }

private:
    Label* _label = nullptr;
};

}  // namespace qel

#pragma once
// One 24 x 24 colour swatch of the wendrel editor's colour cards, rounded,
// gold bordered when chosen, with the tooltip "#" and its six digits.

#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace qel {

class SwatchCell : public Control {
public:
    static constexpr float SIDE = 24.0f;

    explicit SwatchCell(const std::string& hex);

    void set_chosen(bool on);
    bool chosen() const { return _chosen; }
    Color colour() const { return _colour; }
    std::function<void()> on_press;

    std::string_view theme_class() const override { return "SwatchCell"; }

protected:
    Vector2 _minimum_size() const override { return {SIDE, SIDE}; }
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    Color _colour;
    bool _chosen = false;
};

}  // namespace qel

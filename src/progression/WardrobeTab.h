#pragma once
// A tab button of the wendrel editor: an icon (a region of a sheet or a
// whole picture), gold framed when it is the open tab. With a label it is an
// entrance cell: the icon at the top and the label below it.

#include <functional>

#include "platform/gfx/Rect2.h"
#include "platform/ui/Control.h"

namespace qel {

class WardrobeTab : public Control {
public:
    static constexpr float SIDE = 48.0f;

    WardrobeTab(TextureHandle texture, Rect2 region, std::string tooltip);

    void set_open(bool on);
    // An entrance cell of the given size, its icon `icon` pixels square.
    void set_labelled(Vector2 cell, float icon, std::string label, Color colour);
    const std::string& label() const { return _label; }
    bool is_open() const { return _open; }
    std::function<void()> on_press;

    std::string_view theme_class() const override { return "WardrobeTab"; }

protected:
    Vector2 _minimum_size() const override { return _cell; }
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_hover_changed(bool) override { queue_redraw(); }

private:
    TextureHandle _texture;
    Rect2 _region;
    bool _open = false;
    Vector2 _cell{SIDE, SIDE};
    float _icon = 0.0f;
    std::string _label;
    Color _label_colour;
};

}  // namespace qel

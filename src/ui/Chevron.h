#pragma once
// The small gold triangle that marks a foldable section: pointing down when
// open, right when closed.

#include "platform/ui/Control.h"

namespace qel {

class Chevron : public Control {
public:
    explicit Chevron(bool is_open = true, int size_px = 10);

    void set_open(bool on);
    bool is_open() const { return _open; }
    void set_colour(Color c);
    Color colour() const { return _colour; }
    // The triangle's corners for the control's current size.
    std::vector<Vector2> triangle() const;

    std::string_view theme_class() const override { return "Chevron"; }

protected:
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override { queue_redraw(); }

private:
    bool _open = true;
    Color _colour{0.96f, 0.74f, 0.29f};
};

}  // namespace qel

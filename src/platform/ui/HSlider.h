#pragma once
// A horizontal slider: a track (box "slider"), the part left of the grabber
// (box "grabber_area", "grabber_area_highlight" while hovered or dragged)
// and the grabber (box "grabber", "grabber_highlight", "grabber_disabled")
// of "grabber_width" × "grabber_height". A press on the track moves the
// value there and starts a drag. While focused, Left and Right move by one
// step (1% of the range when the step is 0), Home and End go to the ends.
// It takes keyboard focus unless its focus mode is set to NONE.

#include "platform/ui/Range.h"

namespace qel {

class HSlider : public Range {
public:
    explicit HSlider(std::string name = "HSlider");

    void set_editable(bool on);
    bool is_editable() const { return _editable; }
    void set_scrollable(bool on) { _scrollable = on; }
    bool is_dragging() const { return _dragging; }
    // Centre of the grabber in local x.
    float grabber_center_x() const;

    Signal<> drag_started;
    Signal<bool> drag_ended;  // whether the value changed during the drag

    bool is_focus_enabled() const override { return _editable; }
    std::string_view theme_class() const override { return "HSlider"; }

protected:
    Vector2 _minimum_size() const override;
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_hover_changed(bool) override { queue_redraw(); }

private:
    float _grabber_width() const { return static_cast<float>(get_theme_constant("grabber_width")); }
    void _set_from_x(float x);
    double _key_step() const;

    bool _editable = true;
    bool _scrollable = true;
    bool _dragging = false;
    double _drag_start_value = 0.0;
};

}  // namespace qel

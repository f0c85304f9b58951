#pragma once
// A vertical scroll area: its children are as wide as the area (less the
// scroll bar while one shows) and at least as tall as it, moved up by the
// scroll offset and clipped to the area. The wheel scrolls by "wheel_step"
// (theme constant) per step; the bar's grabber can be dragged and a press on
// the track jumps a page. Its minimum size is its children's width and no
// height: that is what makes it scroll.

#include "platform/ui/Container.h"

namespace qel {

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(std::string name = "ScrollContainer");

    // Clamped to 0..max_scroll() at the next layout (and at once when the
    // layout is known).
    void set_scroll_vertical(float offset);
    float scroll_vertical() const { return _scroll; }
    float max_scroll() const;
    bool scrollbar_visible() const { return _content_height > size().y; }
    // Scrolls the least that shows the control whole (when it is inside).
    void ensure_control_visible(const Control& control);
    // When on (the default) a descendant taking focus is scrolled into view.
    void set_follow_focus(bool on) { _follow_focus = on; }

    Signal<float> scrolled;

    std::string_view theme_class() const override { return "ScrollContainer"; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;
    void on_enter_tree() override;

private:
    float _bar_width() const;
    Rect2 _grabber_rect() const;
    void _apply_scroll(float offset);

    float _scroll = 0.0f;
    float _content_height = 0.0f;
    bool _dragging = false;
    float _drag_from_y = 0.0f;
    float _drag_from_scroll = 0.0f;
    bool _follow_focus = true;
    ConnectionId _focus_watch = 0;
};

}  // namespace qel

/*
 * Scrolls by laying the children out at a negative y. _sort_children measures the content height,
 * from which the scroll limit, the bar's visibility and the grabber all follow. Wheel, track,
 * grabber and focus changes go through _apply_scroll, which clamps, lays out again and emits only
 * when the offset moves.
 */
#include "platform/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiViewport.h"

namespace qel {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::STOP);
}

float ScrollContainer::_bar_width() const { return static_cast<float>(get_theme_constant("scrollbar_width")); }

float ScrollContainer::max_scroll() const { return std::max(0.0f, _content_height - size().y); }

Vector2 ScrollContainer::_minimum_size() const {
    float width = 0.0f;
    for (const Control* c : _layout_children_list()) width = std::max(width, c->combined_minimum_size().x);
    // The bar's width is counted even while no bar shows, so its appearance does not change the
    // minimum.
    return {width + _bar_width(), 0.0f};
}

void ScrollContainer::_sort_children() {
    float content = 0.0f;
    for (const Control* c : _layout_children_list()) content = std::max(content, c->combined_minimum_size().y);
    // With the area's height as the floor, the bar shows only when the children need more. The
    // offset is clamped afterwards because shrunken content lowers max_scroll().
    _content_height = std::max(content, size().y);
    _scroll = std::clamp(_scroll, 0.0f, max_scroll());
    const float width = size().x - (scrollbar_visible() ? _bar_width() : 0.0f);
    for (Control* c : _layout_children_list())
        fit_child_in_rect(*c, {0.0f, -std::round(_scroll), std::max(0.0f, width), _content_height});
    queue_redraw();
}

void ScrollContainer::_apply_scroll(float offset) {
    const float clamped = std::clamp(offset, 0.0f, max_scroll());
    if (clamped == _scroll) return;
    _scroll = clamped;
    update_layout();
    scrolled.emit(_scroll);
}

void ScrollContainer::set_scroll_vertical(float offset) {
    if (!std::isfinite(offset)) return;
    _scroll = std::max(0.0f, offset);
    // Before the first layout the limit is unknown, so the offset is stored as asked and
    // _sort_children clamps it later.
    if (_content_height > 0.0f) {
        _scroll = std::min(_scroll, max_scroll());
        update_layout();
    }
    scrolled.emit(_scroll);
}

void ScrollContainer::ensure_control_visible(const Control& control) {
    if (!is_ancestor_of(&control)) return;
    const float top = control.global_position().y - global_position().y;
    const float bottom = top + control.size().y;
    if (top < 0.0f) {
        _apply_scroll(_scroll + top);
    } else if (bottom > size().y) {
        // The smaller shift wins, so a control taller than the area stops with its top at the
        // area's top. In an area 200 high, a control from 150 to 250 scrolls by 50, and one from
        // 50 to 350 also by 50 instead of 150.
        _apply_scroll(_scroll + std::min(bottom - size().y, top));
    }
}

Rect2 ScrollContainer::_grabber_rect() const {
    const float h = size().y;
    if (_content_height <= 0.0f || h <= 0.0f) return {};
    // The grabber takes the visible share of the track, but at least 16 or the whole height if
    // that is less. Height 200 and content 800 give a grabber of 50 and a travel of 150; at offset
    // 300 of 600 it sits at y 75.
    const float grab_h = std::max(h * h / _content_height, std::min(h, 16.0f));
    const float travel = h - grab_h;
    const float y = max_scroll() > 0.0f ? travel * _scroll / max_scroll() : 0.0f;
    return {size().x - _bar_width(), y, _bar_width(), grab_h};
}

bool ScrollContainer::_gui_input(const UiEvent& e) {
    if (e.kind == UiEvent::Kind::WHEEL) {
        const float before = _scroll;
        _apply_scroll(_scroll - e.wheel.y * static_cast<float>(get_theme_constant("wheel_step")));
        return _scroll != before;
    }
    if (!scrollbar_visible()) return false;
    if (e.kind == UiEvent::Kind::POINTER_BUTTON && e.button == PointerButton::LEFT) {
        // A release is handled before the position test, so a drag also ends with the pointer off
        // the bar.
        if (!e.pressed) {
            const bool was = _dragging;
            _dragging = false;
            return was;
        }
        if (e.position.x < size().x - _bar_width()) return false;
        const Rect2 grab = _grabber_rect();
        if (e.position.y >= grab.position.y && e.position.y < grab.end().y) {
            _dragging = true;
            _drag_from_y = e.position.y;
            _drag_from_scroll = _scroll;
        } else {
            _apply_scroll(_scroll + (e.position.y < grab.position.y ? -size().y : size().y));
        }
        return true;
    }
    if (e.kind == UiEvent::Kind::POINTER_MOTION && _dragging) {
        const Rect2 grab = _grabber_rect();
        const float travel = size().y - grab.size.y;
        // The offset is worked out from where the drag began, so clamped moves do not accumulate
        // an error. With travel 150 and max_scroll() 600, 10 pixels scroll by 40.
        if (travel > 0.0f) _apply_scroll(_drag_from_scroll + (e.position.y - _drag_from_y) * max_scroll() / travel);
        return true;
    }
    return false;
}

void ScrollContainer::_draw(CanvasCommandList& canvas) {
    get_theme_stylebox("panel")->draw(canvas, {{}, size()});
    if (!scrollbar_visible()) return;
    get_theme_stylebox("scroll")->draw(canvas, {size().x - _bar_width(), 0.0f, _bar_width(), size().y});
    get_theme_stylebox(_dragging ? "grabber_pressed" : "grabber")->draw(canvas, _grabber_rect());
}

void ScrollContainer::on_enter_tree() {
    Container::on_enter_tree();
    UiViewport* vp = viewport();
    // A nonzero id means the connection exists, so entering the tree again does not add a second
    // one.
    if (!vp || _focus_watch) return;
    // One connection to the viewport rather than one per descendant.
    _focus_watch = vp->focus_changed.connect(this, [this](Control* c) {
        if (_follow_focus && c && is_ancestor_of(c)) ensure_control_visible(*c);
    });
}

}  // namespace qel

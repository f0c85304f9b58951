/*
 * Lays children out along one axis, picking x or y by the vertical flag so that rows and columns
 * share the code. The size pass adds up minimums along the axis and takes the largest across it.
 * The sorting pass reads the same minimums, settles which children stretch, then places the slots
 * in order with a running cursor.
 */
#include "platform/ui/BoxContainer.h"

#include <algorithm>
#include <cmath>

namespace qel {

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_alignment(BoxAlignment a) {
    _alignment = a;
    queue_redraw();
}

Vector2 BoxContainer::_minimum_size() const {
    const std::vector<Control*> kids = _layout_children_list();
    const float sep = static_cast<float>(get_theme_constant("separation"));
    float along = 0.0f, across = 0.0f;
    for (const Control* c : kids) {
        const Vector2 m = c->combined_minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
    }
    // Gaps lie only between children, and the guard keeps size() - 1 from wrapping round on an
    // empty list. Heights of 20 and 30 with a separation of 4 give 54.
    if (!kids.empty()) along += sep * static_cast<float>(kids.size() - 1);
    return _vertical ? Vector2{across, along} : Vector2{along, across};
}

void BoxContainer::_sort_children() {
    const std::vector<Control*> kids = _layout_children_list();
    if (kids.empty()) return;
    const float sep = static_cast<float>(get_theme_constant("separation"));
    const float extent = _vertical ? size().y : size().x;
    const float across = _vertical ? size().x : size().y;
    const std::size_t n = kids.size();

    struct Slot {
        float min;
        float ratio;
        bool expand;
        float final_size;
    };
    std::vector<Slot> slots(n);
    float min_total = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 m = kids[i]->combined_minimum_size();
        const int flags = _vertical ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
        slots[i] = {_vertical ? m.y : m.x, kids[i]->stretch_ratio(), (flags & SizeFlags::EXPAND) != 0, 0.0f};
        slots[i].final_size = slots[i].min;
        min_total += slots[i].min;
    }
    // Turns negative when the gaps alone exceed the box; children then keep their minimums and
    // overflow it.
    const float avail = extent - sep * static_cast<float>(n - 1);

    // Share the space among expanding children by ratio; a child whose share
    // falls under its minimum keeps its minimum and leaves the sharing.
    float stretch_space = avail;
    float ratio_total = 0.0f;
    int expanders = 0;
    for (const Slot& s : slots) {
        if (s.expand) {
            ratio_total += s.ratio;
            ++expanders;
        } else {
            stretch_space -= s.min;
        }
    }
    bool changed = true;
    while (changed && expanders > 0 && ratio_total > 0.0f) {
        changed = false;
        for (Slot& s : slots) {
            if (!s.expand) continue;
            // With 100 to share, equal ratios and minimums of 70 and 10, each is offered 50; the
            // first drops out at 70 and the second then gets 30.
            const float share = stretch_space * s.ratio / ratio_total;
            if (share < s.min) {
                s.expand = false;
                stretch_space -= s.min;
                ratio_total -= s.ratio;
                --expanders;
                changed = true;
                // Both totals have changed, so shares are worked out afresh from the first child.
                // Each such pass removes one expander, so the loop ends.
                break;
            }
        }
    }
    bool any_expand = false;
    for (Slot& s : slots) {
        if (s.expand && ratio_total > 0.0f) {
            s.final_size = stretch_space * s.ratio / ratio_total;
            any_expand = true;
        }
    }

    float cursor = 0.0f;
    // Also holds when every expander fell back to its minimum, so the alignment applies then too.
    if (!any_expand) {
        const float free_space = avail - min_total;
        if (_alignment == BoxAlignment::CENTER) cursor = std::floor(free_space * 0.5f);
        if (_alignment == BoxAlignment::END) cursor = free_space;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Rounding the edges of an unrounded cursor, not each length, keeps errors from adding up:
        // three slots of 33.33 without gaps end at 33, 67 and 100.
        const float begin = std::round(cursor);
        const float end = std::round(cursor + slots[i].final_size);
        const Rect2 slot = _vertical ? Rect2{0.0f, begin, across, end - begin} : Rect2{begin, 0.0f, end - begin, across};
        fit_child_in_rect(*kids[i], slot);
        cursor += slots[i].final_size + sep;
    }
}

}  // namespace qel

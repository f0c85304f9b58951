#pragma once
// Children left to right at their minimum widths, wrapping to a new line
// when the next one would pass the right edge. A line is as tall as its
// tallest child; children that EXPAND share what a line leaves over. Gaps
// are "h_separation" and "v_separation". The minimum height is the height of
// the lines at the current width.

#include <vector>

#include "platform/ui/Container.h"

namespace qel {

class FlowContainer : public Container {
public:
    explicit FlowContainer(std::string name = "FlowContainer") : Container(std::move(name)) {}

    std::string_view theme_class() const override { return "FlowContainer"; }
    int line_count() const { return _lines; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;
    void _on_resized() override { update_minimum_size(); }

private:
    struct Line {
        std::size_t first = 0, count = 0;
        float width = 0.0f, height = 0.0f;
        int expanders = 0;
    };
    std::vector<Line> _break_lines(const std::vector<Control*>& kids, float width) const;
    int _lines = 0;
};

}  // namespace qel

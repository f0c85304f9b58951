#pragma once
// Children fill the rectangle less the theme constants "margin_left",
// "margin_top", "margin_right" and "margin_bottom".

#include "platform/ui/Container.h"

namespace qel {

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
    // Overrides all four margins at once.
    void set_margins(int left, int top, int right, int bottom);

    std::string_view theme_class() const override { return "MarginContainer"; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;

private:
    Rect2 _inner() const;
};

}  // namespace qel

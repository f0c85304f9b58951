#pragma once
// Keeps each child at its minimum size, centred (or, with use_top_left,
// centred on the container's top-left corner).

#include "platform/ui/Container.h"

namespace qel {

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    void set_use_top_left(bool on) { _top_left = on; }
    bool use_top_left() const { return _top_left; }

    std::string_view theme_class() const override { return "CenterContainer"; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;

private:
    bool _top_left = false;
};

}  // namespace qel

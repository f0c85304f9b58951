#pragma once
// Children in a grid of `columns` columns, filled row by row. A column is as
// wide as its widest child's minimum and a row as tall as its tallest; the
// space left is shared equally by the columns (rows) holding a child that
// EXPANDs horizontally (vertically). Gaps are the theme constants
// "h_separation" and "v_separation".

#include <vector>

#include "platform/ui/Container.h"

namespace qel {

class GridContainer : public Container {
public:
    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}

    // At least 1.
    void set_columns(int columns);
    int columns() const { return _columns; }

    std::string_view theme_class() const override { return "GridContainer"; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;

private:
    void _measure(std::vector<float>& widths, std::vector<float>& heights, std::vector<bool>& expand_col,
                  std::vector<bool>& expand_row) const;
    int _columns = 1;
};

}  // namespace qel

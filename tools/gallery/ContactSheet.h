#pragma once
// One book's contact sheet: a row per spell of its five moments (before the
// cast, the cast, in flight, the burst, a second after), side by side, with
// the spell's name and what became of the cast under the row.

#include <array>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace qel {

class ContactSheet {
public:
    static constexpr int MOMENTS = 5;
    static constexpr std::array<const char*, MOMENTS> MOMENT_NAMES = {"before", "cast", "in flight", "burst",
                                                                      "a second after"};

    struct Row {
        // Captured pictures of the moments; an empty one shows as a dark box.
        std::array<Image, MOMENTS> frames;
        std::string caption;
        bool failed = false;
    };

    // `thumb_w` x `thumb_h`: the size of each moment's picture.
    ContactSheet(std::string title, int thumb_w, int thumb_h);
    void add(Row row) { _rows.push_back(std::move(row)); }
    bool empty() const { return _rows.empty(); }
    Image render() const;

private:
    std::string _title;
    int _thumb_w;
    int _thumb_h;
    std::vector<Row> _rows;
};

}  // namespace qel

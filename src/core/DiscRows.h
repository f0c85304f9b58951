#pragma once
// The disc rows rule shared by digging, unit holes and the art-file builder's
// disc fill: the row at vertical offset t of a disc of radius r spans x
// offsets -w(|t|) .. w(|t|), where w(d) is the largest x in 0..r with
//   x*x + d*d - max(x, d) <= r*r.
// The "- max(x, d)" rounds the rim outward a little compared with a plain
// Euclidean disc, which gives the classic crater shape.
//
// Rows are computed with integers only and cached per radius for the life of
// the process. The cache is locked: the background map build fills discs on
// a worker thread while the main thread digs.

#include <array>
#include <vector>

namespace qel {

class DiscRows {
public:
    // Span of one row: [row offset, first x offset, last x offset].
    using Span = std::array<int, 3>;

    // 2r + 1 half-widths, index i for row offset i - r. Empty for r < 0.
    static const std::vector<int>& half_widths(int r);
    // The same rows as spans, top to bottom.
    static const std::vector<Span>& spans(int r);

    // Largest radius cached; a larger request is computed but not kept.
    static constexpr int MAX_CACHED_RADIUS = 4096;

private:
    static std::vector<int> _compute(int r);
};

}  // namespace qel

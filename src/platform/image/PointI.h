#pragma once
// An integer point; the outlines of a Bitmap run along pixel corners, so their
// vertices are whole numbers.

namespace qel {

struct PointI {
    int x = 0;
    int y = 0;

    bool operator==(const PointI&) const = default;
};

}  // namespace qel

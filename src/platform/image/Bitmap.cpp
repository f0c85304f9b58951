#include "platform/image/Bitmap.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <array>

namespace qel {

namespace {

// Directions of travel along pixel edges, in clockwise order on screen, so
// that d + 1 is a right turn and d + 3 a left turn.
constexpr int EAST = 0, SOUTH = 1, WEST = 2, NORTH = 3;
constexpr int DX[4] = {1, 0, -1, 0};
constexpr int DY[4] = {0, 1, 0, -1};

// The way out of a vertex reached moving in direction `in`: right turn first,
// then straight, then left. At a vertex where two regions touch diagonally
// the right turn stays on the region just followed, which is what keeps
// corner-touching regions apart.
int next_direction(uint8_t out_mask, int in) {
    for (int turn : {1, 0, 3}) {
        const int d = (in + turn) & 3;
        if (out_mask & (1u << d)) return d;
    }
    return -1;
}

double dist2_to_segment(PointI p, PointI a, PointI b) {
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double apx = p.x - a.x, apy = p.y - a.y;
    const double len2 = abx * abx + aby * aby;
    if (len2 == 0.0) return apx * apx + apy * apy;
    double t = (apx * abx + apy * aby) / len2;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = apx - t * abx, ey = apy - t * aby;
    return ex * ex + ey * ey;
}

// Douglas-Peucker on the open chain pts[first..last]; marks kept vertices.
// Iterative so that long outlines cannot exhaust the stack.
void simplify_chain(const std::vector<PointI>& pts, size_t first, size_t last, double eps2,
                    std::vector<char>& keep) {
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1) continue;
        double best = -1.0;
        size_t best_i = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = dist2_to_segment(pts[i], pts[a], pts[b % pts.size()]);
            if (d > best) {
                best = d;
                best_i = i;
            }
        }
        if (best > eps2) {
            keep[best_i] = 1;
            stack.push_back({best_i, b});
            stack.push_back({a, best_i});
        }
    }
}

std::vector<PointI> simplify_closed(const std::vector<PointI>& pts, float epsilon) {
    const size_t n = pts.size();
    if (epsilon <= 0.0f || n <= 3) return pts;
    // Split the loop at its first vertex and the vertex farthest from it.
    size_t far = 0;
    int64_t far_d = -1;
    for (size_t i = 1; i < n; ++i) {
        const int64_t dx = pts[i].x - pts[0].x, dy = pts[i].y - pts[0].y;
        const int64_t d = dx * dx + dy * dy;
        if (d > far_d) {
            far_d = d;
            far = i;
        }
    }
    std::vector<char> keep(n, 0);
    keep[0] = keep[far] = 1;
    const double eps2 = static_cast<double>(epsilon) * static_cast<double>(epsilon);
    simplify_chain(pts, 0, far, eps2, keep);
    simplify_chain(pts, far, n, eps2, keep);  // index n wraps to vertex 0
    std::vector<PointI> out;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) out.push_back(pts[i]);
    }
    return out.size() >= 3 ? out : pts;
}

int64_t signed_area2(const std::vector<PointI>& pts) {
    int64_t sum = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const PointI& p = pts[i];
        const PointI& q = pts[(i + 1) % pts.size()];
        sum += int64_t{p.x} * q.y - int64_t{q.x} * p.y;
    }
    return sum;
}

}  // namespace

Bitmap::Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (static_cast<int64_t>(width) * height > Image::MAX_PIXELS) {
        Log::warn("Bitmap: refusing ", width, "x", height, " bitmap");
        return;
    }
    _width = width;
    _height = height;
    _words_per_row = (width + 63) / 64;
    _bits.assign(static_cast<size_t>(_words_per_row) * height, 0);
}

Bitmap Bitmap::from_image_alpha(const Image& image, float threshold) {
    Bitmap bitmap(image.width(), image.height());
    std::array<bool, 256> set{};
    for (int a = 0; a < 256; ++a) set[static_cast<size_t>(a)] = static_cast<float>(a) / 255.0f > threshold;
    const uint8_t* p = image.data();
    for (int y = 0; y < bitmap._height; ++y) {
        for (int x = 0; x < bitmap._width; ++x, p += 4) {
            if (set[p[3]]) bitmap._bits[bitmap._word(x, y)] |= uint64_t{1} << (x & 63);
        }
    }
    return bitmap;
}

bool Bitmap::get_bit(int x, int y) const {
    if (!in_bounds(x, y)) return false;
    return (_bits[_word(x, y)] >> (x & 63)) & 1u;
}

void Bitmap::set_bit(int x, int y, bool value) {
    if (!in_bounds(x, y)) return;
    const uint64_t bit = uint64_t{1} << (x & 63);
    if (value) {
        _bits[_word(x, y)] |= bit;
    } else {
        _bits[_word(x, y)] &= ~bit;
    }
}

void Bitmap::set_rect(RectI rect, bool value) {
    const RectI r = rect.intersection({0, 0, _width, _height});
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) set_bit(x, y, value);
    }
}

int64_t Bitmap::count_true() const {
    int64_t n = 0;
    for (uint64_t w : _bits) n += __builtin_popcountll(w);
    return n;
}

std::vector<Bitmap::Polygon> Bitmap::to_polygons(RectI rect, float epsilon, bool with_holes) const {
    std::vector<Polygon> result;
    const RectI r = rect.intersection({0, 0, _width, _height});
    if (r.empty()) return result;

    // Out-going boundary edges per corner vertex of the rectangle, the set
    // side always on the right of the direction of travel.
    const int vw = r.w + 1, vh = r.h + 1;
    std::vector<uint8_t> out(static_cast<size_t>(vw) * vh, 0);
    auto vertex = [&](int lx, int ly) -> uint8_t& { return out[static_cast<size_t>(ly) * vw + lx]; };
    auto inside = [&](int x, int y) { return r.contains(x, y) && get_bit(x, y); };
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            if (!get_bit(x, y)) continue;
            const int lx = x - r.x, ly = y - r.y;
            if (!inside(x, y - 1)) vertex(lx, ly) |= 1u << EAST;
            if (!inside(x + 1, y)) vertex(lx + 1, ly) |= 1u << SOUTH;
            if (!inside(x, y + 1)) vertex(lx + 1, ly + 1) |= 1u << WEST;
            if (!inside(x - 1, y)) vertex(lx, ly + 1) |= 1u << NORTH;
        }
    }

    std::vector<PointI> path;
    std::vector<int> dirs;
    for (int sy = 0; sy < vh; ++sy) {
        for (int sx = 0; sx < vw; ++sx) {
            while (vertex(sx, sy) != 0) {
                // Lowest direction first: east at a region's top-left corner.
                int d = __builtin_ctz(vertex(sx, sy));
                const int start_dir = d;
                int x = sx, y = sy;
                path.clear();
                dirs.clear();
                for (;;) {
                    vertex(x, y) &= static_cast<uint8_t>(~(1u << d));
                    path.push_back({x + r.x, y + r.y});
                    dirs.push_back(d);
                    x += DX[d];
                    y += DY[d];
                    const uint8_t here = vertex(x, y);
                    if (x == sx && y == sy &&
                        next_direction(static_cast<uint8_t>(here | (1u << start_dir)), d) == start_dir) {
                        break;
                    }
                    d = next_direction(here, d);
                    if (d < 0) break;  // cannot happen on a consistent edge set
                }
                // Keep only the corners: vertices where the direction changes.
                Polygon corners;
                const size_t n = path.size();
                for (size_t i = 0; i < n; ++i) {
                    if (dirs[i] != dirs[(i + n - 1) % n]) corners.push_back(path[i]);
                }
                if (corners.size() < 3) continue;
                const bool hole = signed_area2(corners) < 0;
                if (hole && !with_holes) continue;
                result.push_back(simplify_closed(corners, epsilon));
            }
        }
    }
    return result;
}

}  // namespace qel

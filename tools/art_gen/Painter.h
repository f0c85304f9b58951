/*
 * The shape methods turn geometry into palette indices: they walk the pixels of a shape, get a
 * brightness from light(), map it through a Ramp and write the result to the shared Canvas.
 * Nothing is blended, so the order of calls decides what lies in front. No shape clips its
 * coordinates; they go to Canvas::set() as they are. outline() works on the finished picture and
 * belongs after the last shape.
 */
#pragma once
// Shape primitives of the art generator: shaded blobs, boxes, triangles,
// strokes and an outline pass, all lit from the upper left and roughened by
// hash noise.

#include <cmath>
#include <vector>

#include "ArtCanvas.h"

namespace qel::art {

class Painter {
public:
    // The Canvas is held by reference, so it must outlive the Painter, and pixels set on it
    // directly mix with those painted here.
    Painter(Canvas& c, uint32_t seed) : cv(c), _seed(seed) {}
    Canvas& cv;

    // Light term for a point at normalised offset (nx, ny) inside a shape.
    double light(double nx, double ny, int x, int y, double grain = 0.18) const {
        // With noise left out, the centre gets 0.62, the upper left corner (-1, -1) 1.28, clamped
        // to 1, and the lower right (1, 1) -0.04, clamped to 0. The seed offset gives the fine
        // speckle a pattern of its own.
        const double l = 0.62 - 0.28 * nx - 0.38 * ny + grain * (vnoise(x, y, 3.0, _seed) - 0.5) +
                         0.08 * (hash01(x, y, _seed + 7) - 0.5);
        return std::clamp(l, 0.0, 1.0);
    }

    // Callers add bias after light() has clamped, so the value handed to Ramp::at() can lie
    // outside 0 to 1. rx and ry are divisors and must not be zero.
    void blob(double cx, double cy, double rx, double ry, const Ramp& r, double rough = 0.15, double bias = 0.0) {
        for (int y = int(cy - ry - 3); y <= int(cy + ry + 3); ++y) {
            for (int x = int(cx - rx - 3); x <= int(cx + rx + 3); ++x) {
                const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
                const double d = nx * nx + ny * ny;
                // d is a squared distance, so rough = 0.3 with noise at 1 moves the rim out by
                // about 14 percent, not 30. With rough = 0 the edge is an exact ellipse. The
                // three-pixel margin of the loops makes room for the bulges.
                const double edge = 1.0 + rough * (vnoise(x, y, 4.0, _seed + 11) - 0.5) * 2;
                if (d > edge) continue;
                cv.set(x, y, r.at(light(nx, ny, x, y) + bias));
            }
        }
    }

    // The end column x1 and end row y1 are left out, so y1 = h fills down to the last row, boxes
    // sharing an edge value do not overlap, and x1 <= x0 draws nothing.
    void box(int x0, int y0, int x1, int y1, const Ramp& r, double bias = 0.0, double grain = 0.18) {
        const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
        const double hx = std::max(1.0, (x1 - x0) * 0.5), hy = std::max(1.0, (y1 - y0) * 0.5);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                cv.set(x, y, r.at(light((x - cx) / hx * 0.7, (y - cy) / hy * 0.5, x, y, grain) + bias));
            }
        }
    }

    // Bricks over a box: mortar lines darker.
    void bricks(int x0, int y0, int x1, int y1, const Ramp& r, int bw = 10, int bh = 6) {
        // The plain box comes first and the mortar overwrites it. Odd rows shift by half a brick:
        // with bw = 8, joints fall at offsets 0 and 8 in even rows and 4 and 12 in odd ones. bw
        // and bh must not be zero.
        box(x0, y0, x1, y1, r, 0.0, 0.1);
        for (int y = y0; y < y1; ++y) {
            const int row = (y - y0) / bh;
            for (int x = x0; x < x1; ++x) {
                const bool mortar = (y - y0) % bh == 0 || ((x - x0 + (row % 2) * (bw / 2)) % bw) == 0;
                if (mortar) cv.set(x, y, r.at(0.15));
            }
        }
    }

    // Triangle with apex (ax, ay) over the base y = by from bx0 to bx1.
    void roof(double ax, double ay, double bx0, double bx1, double by, const Ramp& r, bool shingles = true) {
        // Unlike box(), the base row is included. Rounding outward with floor and ceil keeps the
        // apex at least one pixel wide.
        for (int y = int(ay); y <= int(by); ++y) {
            const double t = (y - ay) / std::max(1.0, by - ay);
            const double l = ax + (bx0 - ax) * t, rr = ax + (bx1 - ax) * t;
            for (int x = int(std::floor(l)); x <= int(std::ceil(rr)); ++x) {
                const double nx = (x - ax) / std::max(1.0, (bx1 - bx0) * 0.5);
                double v = light(nx, t * 0.6 - 0.3, x, y, 0.1);
                if (shingles && (y - int(ay)) % 5 == 0) v -= 0.25;
                cv.set(x, y, r.at(v));
            }
        }
    }

    void stroke(double x0, double y0, double x1, double y1, double rad0, double rad1, const Ramp& r) {
        const double len = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
        // The line is a chain of discs half a pixel apart, so they overlap into a solid taper. A
        // disc colours only pixel centres within its radius, and one under about 0.71 can miss
        // them all.
        for (int i = 0; i <= int(len * 2); ++i) {
            const double t = i / (len * 2);
            const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t, rad = rad0 + (rad1 - rad0) * t;
            for (int yy = int(y - rad - 1); yy <= int(y + rad + 1); ++yy) {
                for (int xx = int(x - rad - 1); xx <= int(x + rad + 1); ++xx) {
                    const double dx = xx + 0.5 - x, dy = yy + 0.5 - y;
                    if (dx * dx + dy * dy > rad * rad) continue;
                    cv.set(xx, yy, r.at(light(dx / std::max(rad, 1.0), -0.2, xx, yy, 0.12)));
                }
            }
        }
    }

    // Convex polygon (points in order).
    void poly(const std::vector<std::pair<double, double>>& pts, const Ramp& r, double bias = 0.0) {
        double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
        for (auto [x, y] : pts) {
            minx = std::min(minx, x);
            maxx = std::max(maxx, x);
            miny = std::min(miny, y);
            maxy = std::max(maxy, y);
        }
        const double cx = (minx + maxx) / 2, cy = (miny + maxy) / 2;
        for (int y = int(miny); y <= int(maxy); ++y) {
            for (int x = int(minx); x <= int(maxx); ++x) {
                bool pos = false, neg = false;
                for (size_t i = 0; i < pts.size(); ++i) {
                    const auto [ax, ay] = pts[i];
                    const auto [bx, by] = pts[(i + 1) % pts.size()];
                    const double c = (bx - ax) * (y + 0.5 - ay) - (by - ay) * (x + 0.5 - ax);
                    // The cross product tells on which side of an edge the pixel centre lies.
                    // Inside a convex shape the signs agree, so either winding works; a centre
                    // exactly on an edge gives 0 and still counts as inside.
                    pos |= c > 0;
                    neg |= c < 0;
                }
                if (pos && neg) continue;
                const double nx = (x - cx) / std::max(1.0, (maxx - minx) / 2);
                cv.set(x, y, r.at(light(nx, (y - cy) / std::max(1.0, maxy - miny), x, y, 0.08) + bias));
            }
        }
    }

    // Darkens the rim of everything painted so far (one pixel, two ramp steps).
    void outline(const std::vector<Ramp>& ramps) {
        // Neighbours and shades are read from a copy taken before the pass, while the changes go
        // to cv. Index 0 means empty, and get() is also asked for positions one step outside the
        // canvas.
        const Canvas was = cv;
        for (int y = 0; y < cv.h; ++y) {
            for (int x = 0; x < cv.w; ++x) {
                const uint8_t v = was.get(x, y);
                if (v == 0) continue;
                if (was.get(x - 1, y) && was.get(x + 1, y) && was.get(x, y - 1) && was.get(x, y + 1)) continue;
                for (const Ramp& r : ramps) {
                    // Stopping at the ramp's base keeps the pixel in its own material: with base
                    // 5, index 20 becomes 18 but 6 becomes 5. Pixels in none of the given ramps
                    // stay as they are.
                    if (r.holds(v)) cv.set(x, y, uint8_t(std::max(r.base, v - 2)));
                }
            }
        }
    }

private:
    uint32_t _seed;
};

}  // namespace qel::art

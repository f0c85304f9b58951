/*
 * Turns frame time into a swaying bullseye picture. advance() collects time into whole steps,
 * moves the phase, derives an integer pose from it and fetches that pose's picture from a
 * process-wide cache, which is filled through draw_pose() on a miss. Cutting the pose to whole
 * pixels keeps the number of different pictures small.
 */
#include "practice/TargetView.h"

#include <cmath>
#include <cstdlib>

#include "core/DetMath.h"

namespace qel {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr Color8 WOOD{96, 48, 0, 255};
constexpr Color8 BLACK{0, 0, 0, 255};
constexpr Color8 WHITE{255, 255, 255, 255};
constexpr Color8 BLUE{0, 0, 255, 255};
constexpr Color8 RED{255, 0, 0, 255};

void line(Image& img, int x0, int y0, int x1, int y1, Color8 c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        img.set_pixel(x0, y0, c);  // outside the picture: skipped
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void disc(Image& img, int cx, int cy, int r, Color8 c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) img.set_pixel(cx + x, cy + y, c);
}

// Midpoint circle: one eighth is walked and mirrored into the other seven, so no square roots are
// needed.
void ring(Image& img, int cx, int cy, int r, Color8 c) {
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : pts) img.set_pixel(cx + p[0], cy + p[1], c);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

std::map<TargetView::Pose, std::shared_ptr<const Image>>& cache() {
    static std::map<TargetView::Pose, std::shared_ptr<const Image>> pictures;
    return pictures;
}

}  // namespace

TargetView::TargetView() : Node(NODE_NAME) {
    add_to_group(SCENERY_GROUP);
    set_process(true);
}

// Sway runs from -4 to 4, height from 28 to 36, radius from 14 to 22; phase 0 gives {4, 36, 18}.
// Height and radius use twice the phase, so they cycle twice per sway.
TargetView::Pose TargetView::pose_at(double phase) {
    return {static_cast<int>(std::trunc(4.0 * DetMath::cos(phase))),
            static_cast<int>(std::trunc(32.0 + 4.0 * DetMath::cos(2.0 * phase))),
            static_cast<int>(std::trunc(18.0 + 4.0 * DetMath::sin(2.0 * phase)))};
}

std::shared_ptr<Image> TargetView::draw_pose(const Pose& pose) {
    auto img = std::make_shared<Image>(SIZE, SIZE);
    const int fx = 32, fy = 62;
    const int hx = fx + pose[0], hy = fy - pose[1];
    // Integer division narrows the foot: i from -8 to 7 gives x 30 to 33 at the bottom, while the
    // top spans 16 pixels.
    for (int i = -8; i <= 7; ++i) line(*img, 32 + i / 4, 62, hx + i, hy, WOOD);
    line(*img, fx - 2, fy, hx - 8, hy, BLACK);
    line(*img, fx + 2, fy, hx + 8, hy, BLACK);
    line(*img, fx + 2, fy, fx - 2, fy, BLACK);
    const int r = pose[2];
    disc(*img, hx, hy, r, WHITE);
    ring(*img, hx, hy, r, BLACK);
    disc(*img, hx, hy, static_cast<int>(std::trunc(0.66 * r)), BLUE);
    disc(*img, hx, hy, static_cast<int>(std::trunc(0.33 * r)), RED);
    return img;
}

std::shared_ptr<const Image> TargetView::picture(const Pose& pose) {
    auto& c = cache();
    auto it = c.find(pose);
    if (it != c.end()) return it->second;
    std::shared_ptr<const Image> made = draw_pose(pose);
    c.emplace(pose, made);
    return made;
}

size_t TargetView::cached_pictures() { return cache().size(); }

bool TargetView::advance(double frame_seconds) {
    // An infinite time would keep the loop below running forever, and a NaN would stay in the
    // accumulator for good, so both are dropped.
    if (std::isfinite(frame_seconds) && frame_seconds > 0.0) accumulator += frame_seconds;
    while (accumulator >= STEP_SECONDS) {
        accumulator -= STEP_SECONDS;
        phase += PHASE_STEP;
        if (phase > TWO_PI) phase -= TWO_PI;
    }
    const Pose now = pose_at(phase);
    // shown is null until the first call, so that call fetches a picture even if the pose still
    // equals the starting one.
    if (now == pose && shown) return false;
    pose = now;
    shown = picture(pose);
    return true;
}

}  // namespace qel

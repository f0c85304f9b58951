/*
 * Computes positions, poses and fades for the match stages from time and seat numbers alone,
 * holding no state, so equal inputs give equal results. Wall time goes through frame() first; the
 * resulting 1/50 s count drives the bob and the poses, and figure_pieces() turns a pose into
 * placed parts. The results roll works from wall time directly.
 */
#include "presentation/StageLayout.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {
constexpr double PI = 3.14159265358979323846;
}

// Angles start at the bottom of the oval, as y grows downward: seat 0 at -0.75 pi lands near (150,
// 141), upper left. Seats out of range are clamped to the nearest valid one.
Vector2 StageLayout::seat_point(int seat) {
    const double d = PI * SEATS[static_cast<std::size_t>(std::clamp(seat, 0, MAX_SEATS - 1))];
    return {static_cast<float>(320.0 + 240.0 * std::sin(d)), static_cast<float>(240.0 + 140.0 * std::cos(d))};
}

int StageLayout::countdown(double t) {
    if (!std::isfinite(t)) return 1;
    // t = 0 gives 5, t = 1 gives 4, and anything from 4 on stays at 1.
    return static_cast<int>(std::clamp(std::ceil(COUNTDOWN - t), 1.0, 5.0));
}

int StageLayout::frame(double t) {
    if (!std::isfinite(t) || t <= 0.0) return 0;
    // The cap keeps the value inside int, since converting a larger double is undefined.
    return static_cast<int>(std::min(t * 50.0, 2.0e9));
}

int StageLayout::bob(int f) { return static_cast<int>(std::trunc(-16.0 * std::sin(PI * (f % 50) / 50.0))); }

std::vector<Vector2> StageLayout::ring(bool outer) {
    std::vector<Vector2> pts;
    pts.reserve(97);
    // k = 96 comes back to the starting point, so the line closes; ellipse() leaves its end point
    // out.
    for (int k = 0; k <= 96; ++k) {
        const double a = 2.0 * PI * k / 96.0;
        if (outer)
            pts.push_back(
                {static_cast<float>(320.0 + 240.0 * std::sin(a)), static_cast<float>(240.0 + 160.0 * std::cos(a))});
        else
            pts.push_back(
                {static_cast<float>(320.0 + 239.0 * std::sin(a)), static_cast<float>(239.0 + 160.0 * std::cos(a))});
    }
    return pts;
}

std::vector<Vector2> StageLayout::ellipse(Vector2 c, float w, float h) {
    std::vector<Vector2> pts;
    pts.reserve(48);
    for (int k = 0; k < 48; ++k) {
        const double a = 2.0 * PI * k / 48.0;
        pts.push_back(
            {c.x + static_cast<float>(w / 2.0 * std::cos(a)), c.y + static_cast<float>(h / 2.0 * std::sin(a))});
    }
    return pts;
}

StageLayout::Pose StageLayout::ready_pose(int k, int n, int seat, int f) {
    Pose p;
    p.mouth = seat;
    // Each seat has 50 frames in turn: with n = 3, frame 120 raises k = 2 by bob(120) = -15. The
    // check on n also prevents a modulo by zero.
    if (n > 0 && k == (f / 50) % n) p.lift = bob(f);
    return p;
}

StageLayout::Pose StageLayout::results_pose(bool raised, int seat, int f) {
    Pose p;
    if (raised) {
        p.lift = bob(f);
        // The whole body jumps only in every fifth second, while the hands bob all the time.
        p.bounce = (f / 50) % 5 == 0 ? bob(f) : 0;
        // Mouths 8 to 15 change every 200 frames, offset by seat so that neighbours differ;
        // slumped figures use 16 to 23.
        p.mouth = 8 + (seat + f / 200) % 8;
    } else {
        p.slump = {8, 16};
        p.mouth = 16 + (seat + f / 200) % 8;
    }
    return p;
}

std::vector<StageLayout::Piece> StageLayout::figure_pieces(int x, int y, const Pose& pose, bool feet, bool results,
                                                           bool masks_mouth) {
    const auto v = [](int a, int b) { return Vector2{static_cast<float>(a), static_cast<float>(b)}; };
    const int bounce = pose.bounce;
    // At a bounce of -16 the body rises 24 and the staff 32 beyond its lift, while the front foot
    // stays down. Slump shifts only the head and what sits on it.
    const int body = bounce * 3 / 2;
    const int hx = x + static_cast<int>(pose.slump.x);
    const int hy = y + static_cast<int>(pose.slump.y) + body;
    std::vector<Piece> out;
    if (feet) out.push_back({"foot_back", v(x, y - 2 + bounce)});
    out.push_back({"glove", v(x + 12, y + pose.lift + (results ? bounce / 2 : 0))});
    out.push_back({"robe", v(x, y + body)});
    if (feet) out.push_back({"foot_front", v(x, y + 2)});
    out.push_back({"head", v(hx, hy - 24)});
    out.push_back({"necklace", v(hx, hy - 8)});
    out.push_back({"beard", v(hx, hy - 8)});
    if (!masks_mouth) out.push_back({"mouth", v(hx, hy - 8)});
    out.push_back({"hat", v(hx, hy - 24)});
    out.push_back({"earring", v(hx, hy - 24)});
    out.push_back({"staff", v(x - 12, y + pose.lift + 2 * bounce)});
    return out;
}

float StageLayout::roll_y(double t, int lines, int k) {
    const double span = ROLL_H + LINE * std::max(0, lines);
    const double tt = std::isfinite(t) && t > 0.0 ? t : 0.0;
    const double offset = std::fmod(tt * ROLL_SPEED, span) - ROLL_H;
    return static_cast<float>(ROLL_Y - offset + LINE * (k + 1));
}

float StageLayout::roll_alpha(float y) {
    if (y < ROLL_Y + 4.0f || y > ROLL_Y + ROLL_H) return 0.0f;
    // Lines fade over 16 px at both edges: y = 300 gives 0.5.
    return std::clamp(std::min(y - ROLL_Y, ROLL_Y + ROLL_H - y) / 16.0f, 0.0f, 1.0f);
}

}  // namespace qel

/*
 * Paints a comet from a fixed table of discs. follow() stores the shot's place and velocity, and
 * on_draw() goes through the table in order, asking disc_centre() where each disc lies along the
 * reversed direction of motion.
 */
#include "spells/seas/CometDraw.h"

#include <cmath>

namespace qel {
namespace {

// These match the numbers in Disc::colour.
constexpr int BLUE = 0, PALE = 1, GLINT = 2;

// Entries 1 to 8 and the glint, which sits at (-1, -1) from the head.
constexpr CometDraw::Disc DROPLET[] = {
    {0, 6, BLUE, 192}, {6, 5, BLUE, 128}, {8, 4, BLUE, 128}, {10, 3, BLUE, 128}, {12, 2, BLUE, 128},
    {6, 4, PALE, 64},  {8, 3, PALE, 64},  {0, 5, PALE, 128}, {0, 3, GLINT, 64},
};
// The same layout as DROPLET with radii one smaller and half the alpha. Both tables must keep nine
// entries, the count table() reports, and the glint last, since disc_centre() shifts the last
// entry.
constexpr CometDraw::Disc SPRAY[] = {
    {0, 5, BLUE, 96}, {6, 4, BLUE, 64}, {8, 3, BLUE, 64}, {10, 2, BLUE, 64}, {12, 1, BLUE, 64},
    {6, 3, PALE, 32}, {8, 2, PALE, 32}, {0, 4, PALE, 64}, {0, 2, GLINT, 32},
};

// Alpha runs from 0 to 255 and is scaled to 0 to 1; a colour number other than blue or pale gives
// white.
Color colour_of(int which, int alpha) {
    const float a = static_cast<float>(alpha) / 255.0f;
    if (which == BLUE) return Color(0.0f, 136.0f / 255.0f, 1.0f, a);
    if (which == PALE) return Color(136.0f / 255.0f, 1.0f, 1.0f, a);
    return Color(1.0f, 1.0f, 1.0f, a);
}

}  // namespace

// It follows its shot's world point.
CometDraw::CometDraw(bool spray) : Node2D(spray ? "SprayVisual" : "DropletVisual"), _spray(spray) {
    set_top_level(true);
}

const CometDraw::Disc* CometDraw::table(bool spray, int& count) {
    count = 9;
    return spray ? SPRAY : DROPLET;
}

void CometDraw::follow(Point2 at, Point2 velocity) {
    set_position(Vector2{static_cast<float>(at.x), static_cast<float>(at.y)});
    _velocity = velocity;
    queue_redraw();
}

Vector2 CometDraw::disc_centre(int i) const {
    int n = 0;
    const Disc* t = table(_spray, n);
    const double speed = std::hypot(_velocity.x, _velocity.y);
    // The direction is a unit vector. Velocity (3, 4) gives (0.6, 0.8), so a disc 8 behind lies at
    // (-4.8, -6.4) from the head. Below STILL_SPEED it is (0, 1), which avoids dividing by zero
    // and puts the tail above the head.
    const double dx = speed < STILL_SPEED ? 0.0 : _velocity.x / speed;
    const double dy = speed < STILL_SPEED ? 1.0 : _velocity.y / speed;
    Vector2 c{static_cast<float>(-dx * t[i].behind), static_cast<float>(-dy * t[i].behind)};
    if (i == n - 1) c += Vector2{-1.0f, -1.0f};
    return position() + c;
}

void CometDraw::on_draw(CanvasCommandList& canvas) {
    int n = 0;
    const Disc* t = table(_spray, n);
    for (int i = 0; i < n; ++i) {
        canvas.draw_circle(disc_centre(i) - position(), t[i].radius, colour_of(t[i].colour, t[i].alpha));
    }
}

}  // namespace qel

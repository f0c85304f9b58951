#pragma once
// The geometry and timing of the match stages in their 640 x 480 space:
// seat points on the oval, the ring and pedestal shapes, the countdown, the
// figures' bob and poses, and the results roll. Pure functions of wall
// time; nothing here reads the match.

#include <array>
#include <string>
#include <vector>

#include "platform/gfx/Vector2.h"

namespace qel {

class StageLayout {
public:
    static constexpr float W = 640.0f;
    static constexpr float H = 480.0f;
    static constexpr std::array<double, 6> SEATS = {-0.75, 0.75, -0.5, 0.5, -0.25, 0.25};
    static constexpr double COUNTDOWN = 5.0;
    static constexpr int MAX_SEATS = 6;
    static constexpr float PLAQUE_W = 150.0f;
    static constexpr float ROLL_X = 192.0f, ROLL_Y = 180.0f, ROLL_W = 256.0f, ROLL_H = 128.0f;
    static constexpr float LINE = 14.0f;
    static constexpr double ROLL_SPEED = 50.0 / 3.0;
    static constexpr float RAISE = 16.0f;

    // The seat's point on the oval (seat 0..5).
    static Vector2 seat_point(int seat);
    // clamp(ceil(5 − t), 1, 5).
    static int countdown(double t);
    // Whole frames of 1/50 s.
    static int frame(double t);
    // 0 sinking to −16 at frame 25 of each second and back.
    static int bob(int frame);
    // The 97 points of the outer or inner ring ellipse.
    static std::vector<Vector2> ring(bool outer);
    // A 48-point ellipse of full size w x h centred at c.
    static std::vector<Vector2> ellipse(Vector2 c, float w, float h);

    // A figure's pose on a stage.
    struct Pose {
        int lift = 0;
        int bounce = 0;
        Vector2 slump;
        int mouth = 0;
        bool operator==(const Pose&) const = default;
    };
    // Get-ready: the seat at list position k of n raises while it is its second.
    static Pose ready_pose(int k, int n, int seat, int frame);
    // Results: raised seats cheer, the others slump.
    static Pose results_pose(bool raised, int seat, int frame);

    // One drawn piece of a figure and its top-left corner.
    struct Piece {
        std::string part;
        Vector2 at;
        bool operator==(const Piece&) const = default;
    };
    // The pieces in drawing order for a figure whose corner is (x, y).
    // `masks_mouth`: the beard hides the mouth.
    static std::vector<Piece> figure_pieces(int x, int y, const Pose& pose, bool feet, bool results, bool masks_mouth);

    // The roll: baseline of line k at wall time t for n lines, and its alpha
    // (0 when outside the window).
    static float roll_y(double t, int lines, int k);
    static float roll_alpha(float y);
};

}  // namespace qel

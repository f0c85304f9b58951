#pragma once
// A droplet drawn as a comet: filled discs trailing behind the shot against
// its direction of motion, in two sizes (droplet and spray). Drawing only.

#include "combat/Point2.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class CometDraw : public Node2D {
public:
    struct Disc {
        float behind;
        float radius;
        int colour;  // 0 blue, 1 pale, 2 white glint
        int alpha;
    };
    // Below this speed the comet points straight down.
    static constexpr double STILL_SPEED = 0.001;

    explicit CometDraw(bool spray);
    // The shot's place and velocity; redraws.
    void follow(Point2 at, Point2 velocity);
    // The centre of disc `i` of the table (the glint last), in world pixels.
    Vector2 disc_centre(int i) const;
    static const Disc* table(bool spray, int& count);

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    bool _spray;
    Point2 _velocity;
};

}  // namespace qel

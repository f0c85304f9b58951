#pragma once
// Raises a ring of terrain round a point over a number of steps: a dense
// ring of orbs 2 px apart comes out in symmetric pairs from the top down
// both sides to the bottom; every orb puffs frost, a few chosen ones spread
// round the ring stamp the picture. Orbs blocked at set-up never come out.
// It keeps the turn's resolve open while it builds and for a 32-step tail,
// stepping on 1/50 s of the controller's game time (so it stops while the
// match is held).

#include <functional>
#include <memory>
#include <vector>

#include "combat/Point2.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;
class MatchRules;
class Image;
class PixelTerrain;
struct RingPlan;

class IceShieldBuilder : public Node2D {
public:
    static constexpr int TICK_RATE = 50;
    static constexpr double PUFF_SPACING_PX = 2.0;
    static constexpr int TAIL_TICKS = 32;
    static constexpr const char* PUFF_SHEET = "Spells/Puff sprite sheets/frostpuff.png";
    // Bounds on hotfixable values (one logged line each when clamped): the
    // orbs number about pi x radius.
    static constexpr double MAX_RADIUS = 2048.0;
    static constexpr int MAX_COUNT = 512;
    static constexpr int MAX_BUILD_TICKS = 3000;

    struct Orb {
        Point2 position;
        int due = 0;
        bool stamps = false;
        bool blocked = false;
    };

    IceShieldBuilder();
    // A builder for a ring cast, made a child of `parent` and set up there
    // with the controller's terrain; its orbs ask the controller whether
    // they are blocked.
    static IceShieldBuilder* start(Combat& game, Node& parent, const RingPlan& plan);
    // Makes the controller's ring casts start builders.
    static void add_rules(MatchRules& rules);
    void setup(Point2 centre, double radius, int count, int build_ticks, std::shared_ptr<const Image> picture,
               double scale, PixelTerrain* terrain, Combat* controller);
    // One 1/50 s step.
    void step();
    void advance(double delta);

    const std::vector<Orb>& orbs() const { return _orbs; }
    int largest_pair() const { return _largest_pair; }
    int counter() const { return _counter; }
    bool freeing() const { return _freeing; }
    int puffs = 0;
    int stamps = 0;

protected:
    void on_enter_tree() override;
    void on_fixed_process(double delta) override { advance(delta); }

private:
    std::vector<Orb> _orbs;
    size_t _next = 0;
    int _counter = 0;
    int _largest_pair = 1;
    double _accumulator = 0.0;
    bool _freeing = false;
    int _tail = TAIL_TICKS;
    std::shared_ptr<const Image> _picture;
    double _scale = 1.0;
    PixelTerrain* _terrain = nullptr;
    // Shows the orbs' frost puffs; none without a controller.
    Combat* _controller = nullptr;
};

}  // namespace qel

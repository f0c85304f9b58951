#pragma once
// A mega boulder's forecast flown a slice of steps at a time, so that a
// thinking sample may stop between slices and go on in the next: flown to
// its end it is the very flight BotSpecial::boulder_fly gives, which is one
// such run flown whole. The boulder bounces as a small rock, cracks into a
// giant once it falls after its crack age, and blasts at every giant
// contact, digging only the craters of its own blasts. A run reads the
// terrain, units and wendrel it was given while it flies: they outlive it.

#include <cstdint>
#include <memory>
#include <vector>

#include "bot/BotSpecial.h"

namespace qel {

class BotBoulderRun {
public:
    BotBoulderRun(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                  const std::vector<BotUnit>& units, const Node* me_node, bool exact, bool keep_trace);
    ~BotBoulderRun();
    BotBoulderRun(const BotBoulderRun&) = delete;
    BotBoulderRun& operator=(const BotBoulderRun&) = delete;

    // Flies up to `steps` more steps; true once the flight has ended.
    bool advance(int steps);
    bool done() const { return _done; }
    // The flight so far: the whole forecast once done.
    const BotBoulderFlight& flight() const { return _out; }
    BotBoulderFlight take() { return std::move(_out); }
    // The terrain it flies over and that terrain's revision when it started.
    const PixelTerrain* terrain() const { return _terrain; }
    uint64_t revision() const { return _revision; }

private:
    class World;
    void _fly_step();
    void _end_at(Point2 p);

    const PixelTerrain* _terrain;
    uint64_t _revision;
    std::unique_ptr<World> _world;
    bool _keep_trace;
    Point2 _p;
    double _vx = 0.0, _vy = 0.0;
    int _age = 0;
    bool _giant = false;
    int _step = 0;
    bool _done = false;
    BotBoulderFlight _out;
};

}  // namespace qel

#pragma once
// A mountain that grows out of the water floor and throws five fixed salvos,
// one per turn of its owner. It steps once per controller tick (60 a second)
// after the controller's own work and never while the match is held; what it
// does to the world goes through a host, so the same rules run in a match,
// headless and in tests.

#include <cstdint>
#include <string>
#include <vector>

#include "world/EventPoint.h"

namespace qel {

enum class VolcanoShot { FIREBALL, NAPALM_BOMB };

struct SalvoEntry {
    int tick = 0;
    VolcanoShot shot = VolcanoShot::FIREBALL;
};

// What a volcano needs of its match.
class VolcanoHost {
public:
    virtual ~VolcanoHost() = default;
    // The next real in [0, 1) of the shared random sequence.
    virtual double shared_real() = 0;
    // Stamps the mountain picture resized to 4h x h with its top-left corner there;
    // false without a terrain or picture (the age runs on regardless).
    virtual bool stamp_mountain(int left, int top, int h) { (void)left; (void)top; (void)h; return false; }
    // A puff for the match's puff field; a match without a field ignores it.
    virtual void add_puff(EventPoint at, EventPoint velocity, bool fire, int start_age) { (void)at; (void)velocity; (void)fire; (void)start_age; }
    // One shot from the crater with its exact velocity in px per 50 Hz step.
    virtual void fire_shot(VolcanoShot shot, EventPoint at, EventPoint velocity) { (void)shot; (void)at; (void)velocity; }
    // The volcano's own cast sound while a salvo opens (visual/audio only).
    virtual void crater_sound(EventPoint at) { (void)at; }
};

class Volcano {
public:
    static constexpr int TICK_RATE = 60;
    static constexpr int MAX_TURNS = 5;
    static constexpr int SALVO_TICKS = 50;

    // Crater height at an age, rising 0..64 over 100 ticks and to 128 at 500.
    static int crater_height(int age);
    // The stamp's height at an age (65 at age 9, 127 at age 499).
    static int stamp_height(int age);
    static bool stamps_at(int age) { return age % 10 == 9; }
    static std::vector<SalvoEntry> salvo_queue(int eruption);

    void setup(EventPoint position, int owner_index);
    void start_eruption();
    void tick_turn();
    // One controller tick while the match runs.
    void step(VolcanoHost& host);
    // While held: visual smoke only, on a throwaway sequence the next tick reseeds.
    void hold_tick(VolcanoHost& host, double delta);
    // The owner died: never erupts again; the mountain stays.
    void expire() { expired = true; _erupting = false; }

    EventPoint position;
    int owner_index = -1;
    int turn_count = 0;
    int max_turns = MAX_TURNS;
    bool expired = false;
    bool _erupting = false;
    int eruption_tick = 0;
    int age = 0;
    int growth_gate = 0;
    int shots_fired = 0;

private:
    void _grow(VolcanoHost& host);
    void _smoke(VolcanoHost& host);
    void _eruption_tick(VolcanoHost& host);
    void _fire(VolcanoHost& host, VolcanoShot shot);

    std::vector<SalvoEntry> _queue;
    size_t _next = 0;
    double _hold_accumulator = 0.0;
};

}  // namespace qel

/*
 * Runs a volcano from turn to turn: tick_turn opens an eruption and raises the age limit, and step
 * then ages the mountain, smokes and fires the queued shots until the salvo is over. Its effects
 * on the world go through the host, whose shared random numbers are drawn in a fixed order, so
 * reordering the steps or the draws shifts the numbers that follow. Once expired, it neither grows
 * nor smokes.
 */
#include "world/Volcano.h"

#include <algorithm>

#include "core/DetMath.h"

namespace qel {

namespace {

constexpr double TWO_PI = 6.283185307179586;

void add_all(std::vector<SalvoEntry>& q, std::initializer_list<int> ticks, VolcanoShot shot) {
    for (int t : ticks) q.push_back({t, shot});
}

}  // namespace

// At age 50 this gives 50 * (6 + 64) / 100 = 35. The two branches meet without a jump: 75 at age
// 99, 76 at age 100.
int Volcano::crater_height(int age) {
    if (age < 100) return (age * (64 * age / 500 + 64)) / 100;
    return 64 + 64 * age / 500;
}

int Volcano::stamp_height(int age) { return 64 * age / 500 + 64; }

std::vector<SalvoEntry> Volcano::salvo_queue(int eruption) {
    std::vector<SalvoEntry> q;
    const VolcanoShot F = VolcanoShot::FIREBALL;
    const VolcanoShot N = VolcanoShot::NAPALM_BOMB;
    switch (eruption) {
        case 1: add_all(q, {15, 20, 25, 30}, F); add_all(q, {10}, N); break;
        case 2: add_all(q, {10, 15, 20, 25}, F); add_all(q, {30}, N); break;
        case 3: add_all(q, {10, 12, 15, 17, 20, 22, 25, 27}, F); add_all(q, {30, 32}, N); break;
        case 4: add_all(q, {10, 12, 14, 15, 17, 19, 20, 22, 24, 25, 27, 29}, F); add_all(q, {30, 32, 34}, N); break;
        case 5: add_all(q, {2, 4, 6, 8, 9, 10, 15, 20, 25, 30}, F); add_all(q, {12, 17, 22, 27, 32}, N); break;
        default: break;
    }
    // _eruption_tick stops at the first entry still to come, so the list must be in tick order;
    // eruption 1, for one, appends its tick 10 bomb after the fireballs of ticks 15 to 30.
    std::stable_sort(q.begin(), q.end(), [](const SalvoEntry& a, const SalvoEntry& b) { return a.tick < b.tick; });
    return q;
}

void Volcano::setup(EventPoint at, int owner) {
    position = at;
    owner_index = owner;
    max_turns = MAX_TURNS;
}

void Volcano::start_eruption() {
    ++turn_count;
    // Each turn frees 100 more ticks of growth, so after five turns the age stops at 500.
    growth_gate = 100 * turn_count;
    _queue = salvo_queue(turn_count);
    _next = 0;
    _erupting = true;
    eruption_tick = 0;
}

void Volcano::tick_turn() {
    if (expired) return;
    if (turn_count >= max_turns) {
        expire();
        return;
    }
    start_eruption();
}

void Volcano::step(VolcanoHost& host) {
    if (expired) return;
    if (age < growth_gate) {
        ++age;
        _grow(host);
    }
    _smoke(host);
    if (_erupting) _eruption_tick(host);
}

void Volcano::hold_tick(VolcanoHost& host, double delta) {
    if (expired) return;
    _hold_accumulator += delta;
    const double step = 1.0 / TICK_RATE;
    while (_hold_accumulator >= step) {
        _hold_accumulator -= step;
        _smoke(host);
    }
}

void Volcano::_grow(VolcanoHost& host) {
    if (!stamps_at(age)) return;
    const int h = stamp_height(age);
    // At age 49 h is 70 and the top sits 34 px above the position, with the rest of the picture
    // below it; from age 100 the whole picture stands above the position.
    const int top = static_cast<int>(position.y) - (h * std::min(age, 100)) / 100;
    host.stamp_mountain(static_cast<int>(position.x) - 2 * h, top, h);
}

void Volcano::_smoke(VolcanoHost& host) {
    // The four draws are taken whether or not the match has a puff field, so
    // a headless peer keeps the shared sequence in step with a drawing one.
    const int count = 7 - age / 100;
    const int spread = 48 + 48 * age / 500;
    const double y0 = position.y - crater_height(age) + 16.0;
    for (int i = 0; i < count; ++i) {
        // Separate statements fix the order of the draws, which the arguments of a single call
        // would leave open.
        const double r1 = host.shared_real();
        const double r2 = host.shared_real();
        const double r3 = host.shared_real();
        const double r4 = host.shared_real();
        const double a = r1 * TWO_PI;
        const double x = position.x + static_cast<double>(-spread / 2) + spread * r2;
        const bool fire = r3 < 0.5;
        const int start_age = static_cast<int>(-10.0 + 4.0 * r4);
        host.add_puff(EventPoint{x, y0}, EventPoint{DetMath::sin(a) * 2.0, DetMath::cos(a) * 2.0 - 4.0}, fire, start_age);
    }
}

void Volcano::_eruption_tick(VolcanoHost& host) {
    ++eruption_tick;
    while (_next < _queue.size() && _queue[_next].tick <= eruption_tick) {
        _fire(host, _queue[_next].shot);
        ++_next;
    }
    // The latest queued shot is at tick 34, so an eruption ends at tick 51.
    if (_next >= _queue.size() && eruption_tick > SALVO_TICKS) _erupting = false;
}

void Volcano::_fire(VolcanoHost& host, VolcanoShot shot) {
    const double r = host.shared_real();
    const double angle = r * TWO_PI;
    const double s = DetMath::sin(angle);
    const double c = DetMath::cos(angle);
    // Both kinds start upward whatever the angle: the vertical speed lies between -28 and -12 for
    // a fireball and between -32 and -16 for a bomb.
    const EventPoint v = shot == VolcanoShot::FIREBALL ? EventPoint{4.0 * s, 8.0 * c - 20.0} : EventPoint{2.0 * s, 8.0 * c - 24.0};
    const EventPoint at{position.x, position.y - crater_height(age)};
    host.fire_shot(shot, at, v);
    ++shots_fired;
    if (eruption_tick <= 15) host.crater_sound(position);
}

}  // namespace qel

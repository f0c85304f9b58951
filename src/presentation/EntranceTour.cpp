/*
 * Sorts the seats from left to right and packs them greedily into shots, each taking seats until
 * the next would no longer fit, then lays the shots end to end in time.
 */
#include "presentation/EntranceTour.h"

#include <algorithm>

namespace qel {

namespace {

// A wendrel's width on either side of its feet, and room around the shot so
// an effect at a seat's edge is not cut by the clear part's border.
constexpr float MARGIN = 24.0f;

// y grows downwards, so a wendrel reaches from its feet up to feet.y - height.
struct Box {
    float x0, y0, x1, y1;
    Box grown(Vector2 feet, float height) const {
        return {std::min(x0, feet.x), std::min(y0, feet.y - height), std::max(x1, feet.x), std::max(y1, feet.y)};
    }
    bool fits(Rect2 clear) const {
        return x1 - x0 + 2 * MARGIN <= clear.size.x && y1 - y0 + 2 * MARGIN <= clear.size.y;
    }
};

}  // namespace

EntranceTour EntranceTour::plan(std::vector<Seat> seats, Vector2 view, Rect2 clear, float height, double delay) {
    EntranceTour tour;
    if (seats.empty()) return tour;
    if (!clear.has_area()) clear = Rect2{{0.0f, 0.0f}, view};
    std::stable_sort(seats.begin(), seats.end(), [](const Seat& a, const Seat& b) { return a.feet.x < b.feet.x; });
    // Moves the view so that the shot sits in the middle of the clear part: with a view 800 wide
    // and the clear centre at 300, the view centres 100 to the right of the box.
    const Vector2 to_clear = view * 0.5f - clear.center();
    double at = 0.0;
    for (size_t i = 0; i < seats.size();) {
        Box box{seats[i].feet.x, seats[i].feet.y - height, seats[i].feet.x, seats[i].feet.y};
        Shot shot;
        double longest = 0.0;
        for (; i < seats.size(); ++i) {
            const Box wider = box.grown(seats[i].feet, height);
            // A shot's first seat is taken even when it does not fit; otherwise i would never
            // advance.
            if (!shot.seats.empty() && !wider.fits(clear)) break;
            box = wider;
            shot.seats.push_back(seats[i].seat);
            longest = std::max(longest, seats[i].length);
        }
        shot.start = at;
        shot.centre = Vector2{(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f} + to_clear;
        // Delay 0.5 with entrances of 1.0 and 1.5 starts the next shot 2.0 later.
        at += delay + longest;
        tour._shots.push_back(std::move(shot));
    }
    tour._length = at;
    return tour;
}

double EntranceTour::start_of(int seat) const {
    for (const Shot& shot : _shots)
        if (std::find(shot.seats.begin(), shot.seats.end(), seat) != shot.seats.end()) return shot.start;
    return 0.0;
}

}  // namespace qel

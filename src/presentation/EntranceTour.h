#pragma once
// Where the view goes while the match's entrances play. Seats that fit
// together in the part of the screen the HUD leaves clear play at once in
// one shot; seats too far apart play shot after shot, left to right, each
// shot starting when the one before has played, so no entrance plays out of
// sight or under the seat cards. Presentation only.

#include <vector>

#include "platform/gfx/Rect2.h"
#include "platform/gfx/Vector2.h"

namespace qel {

class EntranceTour {
public:
    struct Seat {
        int seat = 0;
        Vector2 feet;
        double length = 0.0;  // the entrance's own, without its delay
    };
    struct Shot {
        double start = 0.0;  // seconds after the get-ready stage closed
        Vector2 centre;      // where the view centres
        std::vector<int> seats;
    };

    // view: the world size one screen shows; clear: the part of it the HUD
    // leaves clear, from the view's top left, in the same units; height: a
    // wendrel's height above its feet; delay: before each shot's entrances.
    static EntranceTour plan(std::vector<Seat> seats, Vector2 view, Rect2 clear, float height, double delay);

    const std::vector<Shot>& shots() const { return _shots; }
    // When the seat's shot starts (0 for a seat that plays none).
    double start_of(int seat) const;
    // Until the last shot has played (0 without entrances).
    double length() const { return _length; }

private:
    std::vector<Shot> _shots;
    double _length = 0.0;
};

}  // namespace qel

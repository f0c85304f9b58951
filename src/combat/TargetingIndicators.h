#pragma once
// What the aim indicators show, as pure rules over the match's state: which
// indicator a spell in its phase gets (targeted reticle, small meter, bolt
// stars or none), the reticle's turn and breathing from the animation
// phase, and where the three bolt stars stand. Presentation draws them; no
// rule here changes the match.

#include <array>

#include "combat/Point2.h"
#include "core/Spell.h"

namespace qel {

class TargetingIndicators {
public:
    enum class Shown : int { NONE = 0, RETICLE = 1, SMALL_METER = 2, BOLT_STARS = 3 };

    static constexpr std::array<int, 18> BOLT_STAR_SPELLS = {18,  24,  36,  37,  50,  86,  87,  102, 116,
                                                             121, 126, 127, 128, 129, 136, 149, 173, 176};
    static constexpr std::array<int, 9> SMALL_METER_SPELLS = {10, 123, 125, 137, 138, 155, 180, 195, 204};
    // Targeted spells with previews of their own.
    static constexpr std::array<int, 7> OWN_PREVIEW_SPELLS = {4, 170, 193, 181, 5, 9, 30};
    static constexpr int DIVE_ID = 150;

    struct State {
        const Spell* spell = nullptr;
        bool targeting = false;
        bool arrow_targeting = false;
        // Placing a summon, tower or wall, or confirming a click cast.
        bool placing = false;
        bool aim_phase = false;
        // The turn is private to another machine.
        bool hidden = false;
    };
    static Shown shown(const State& s);
    // The reticle's angle (radians) and scale at an animation phase 0..255.
    static double reticle_angle(int phase);
    static double reticle_scale(int phase);
    // The aim area shows at the reticle.
    static bool aim_area_shows(const State& s);

    struct Star {
        Point2 at;
        double scale;
    };
    // The stars along the normalised direction from the aim origin.
    static std::array<Star, 3> bolt_stars(Point2 origin, Point2 unit_direction, double aim_size);
};

}  // namespace qel

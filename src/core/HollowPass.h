#pragma once
// The hollow pass: makes the near-black outlines of terrain art passable
// while they stay visible. The picture is judged in 2 x 2 cells with even
// corners; a cell whose drawn pixels are (near) black gets hollow alpha (254)
// on its solid pixels, and hollow pixels of a cell that is not black become
// solid (255). Colour bytes never change.
//
// Only three corners are looked at for colour (the lower-right one never is),
// and the upper-right one counts twice and with half the limit: this is the
// classic rule, and arenas depend on it pixel for pixel.
//
// Runs once over a whole picture at terrain set-up, or on the background map
// build's worker thread on a picture only that worker holds; it uses no
// shared state.

#include "platform/image/Image.h"

namespace qel {

class HollowPass {
public:
    static constexpr int BLACK_CELL_LEVEL = 1;
    static constexpr uint8_t HOLLOW_ALPHA = 254;

    // In place. Returns whether some pixel changed. In a developer build the
    // environment variable QEL_BLACK_CELL, when set, replaces the level.
    static bool run(Image& img);
    static bool run(Image& img, int level);

    static int level();
};

}  // namespace qel

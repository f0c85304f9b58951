/*
 * Turns the bar's controls into calls on the bound match. Speed and pause go to its log replay,
 * while steps and seeks go through `replay_seek` as a tick number. The match is looked up through
 * a reference on each call, so without one the controls do nothing, `position` gives 0 and `label`
 * is empty.
 */
#include "replay/ResimBar.h"

#include <algorithm>
#include <cmath>

#include "match/Game.h"

namespace qel {

ResimBar::ResimBar() : Node("ResimBar") {}

void ResimBar::bind(Game& g) { game = &g; }

void ResimBar::toggle_pause() {
    if (Game* g = game.get()) g->log_replay().set_paused(!g->log_replay().paused());
}

void ResimBar::cycle_speed() {
    Game* g = game.get();
    if (!g) return;
    size_t k = 0;
    while (k < std::size(SPEEDS) && SPEEDS[k] != g->log_replay().speed()) ++k;
    // From 8 the index wraps round to speed 1. A speed outside the list leaves k at 4, and (4 + 1)
    // % 4 picks speed 2.
    g->log_replay().set_speed(SPEEDS[(k + 1) % std::size(SPEEDS)]);
}

void ResimBar::change_speed(int direction) {
    Game* g = game.get();
    if (!g || direction == 0) return;
    const int n = static_cast<int>(std::size(SPEEDS));
    int k = 0;
    while (k < n && SPEEDS[k] < g->log_replay().speed()) ++k;
    k = std::clamp(k + (direction > 0 ? 1 : -1), 0, n - 1);
    g->log_replay().set_speed(SPEEDS[k]);
}

void ResimBar::step(int direction) {
    Game* g = game.get();
    if (!g || direction == 0) return;
    g->replay_seek(g->state().sim_frame + (direction > 0 ? STEP_TICKS : -STEP_TICKS));
}

void ResimBar::seek_fraction(double f) {
    Game* g = game.get();
    // Written as a negation so that NaN is turned away along with negative shares.
    if (!g || !(f >= 0.0)) return;
    const int64_t ticks = static_cast<int64_t>(g->log_replay().samples().size());
    // A share of 0.25 in a log of 1200 ticks seeks to tick 300.
    g->replay_seek(static_cast<int64_t>(std::llround(std::min(f, 1.0) * static_cast<double>(ticks))));
}

double ResimBar::position() const {
    const Game* g = game.get();
    if (!g || g->log_replay().samples().empty()) return 0.0;
    return std::clamp(static_cast<double>(g->state().sim_frame) / static_cast<double>(g->log_replay().samples().size()),
                      0.0, 1.0);
}

std::string ResimBar::label() const {
    const Game* g = game.get();
    if (!g) return std::string();
    std::string s = std::to_string(g->state().sim_frame) + " / " + std::to_string(g->log_replay().samples().size()) +
                    "  x" + std::to_string(g->log_replay().speed());
    if (g->log_replay().paused()) s += "  paused";
    return s;
}

}  // namespace qel

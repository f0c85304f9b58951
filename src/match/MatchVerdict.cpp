/*
 * Turns falls and resignations into the end of the match. A check first marks the newly dead, then
 * counts who still stands, and on a decision writes the verdict into the shared state before it
 * stops the clock and tells the report, the results and the recording. A set verdict makes later
 * checks return at once, so those steps run once a match. The text line and the award rows only
 * read.
 */
#include "match/MatchVerdict.h"

#include <cstdio>

#include "match/Game.h"
#include "match/GameSettings.h"

namespace qel {

namespace {
constexpr int WENDREL_DEATH_SOUND = 53;  // of the classic unit bank
}  // namespace

void MatchVerdict::check(bool forced) {
    Game& g = _game;
    MatchState& state = g.state();
    if (state.game_over) return;
    if (GameSettings::flag_of(g.setup().settings, "sandbox", false) ||
        GameSettings::has(g.setup().settings, "tutorial"))
        return;
    for (int s = 0; s < g.seat_count(); ++s) {
        Player* p = g.player(s);
        if (!p || g.player_dead(s) || p->hp > 0) continue;
        // A resigned seat gets no familiar's rescue; a rescued wendrel skips the rest and stays
        // unmarked.
        if (g.familiars() && !state.resigned[static_cast<size_t>(s)] && g.familiars()->try_resurrect(*p)) continue;
        g.set_player_dead(s, true);
        if (OptSound death = g.unit_sound(WENDREL_DEATH_SOUND)) g.play_sound(*death, p->position);
        const bool wet = p->sunk || p->sinking || (g.water() && p->position.y > g.water()->water_y_position);
        g._tally(TallyWendrelFell{s, g.turns().seat(), g.turns().number(), p->position.x, wet});
        p->is_active = false;
        p->release_mover();
        g.svc()._on_seat_fallen(g, s);
    }
    // Falls are already marked by now; only the judging waits for the shot to end. If seats 0 and
    // 1 both fall during one RESOLVE, the later check finds nobody standing and gives a draw, not
    // a win to the one that fell second.
    if (!forced && (g.turns().phase() == TurnPhase::FIRE || g.turns().phase() == TurnPhase::RESOLVE)) return;
    const int seats = g.seat_count();
    if (seats <= 1) return;
    auto standing = [&](int s) { return !g.player_dead(s) && !state.resigned[static_cast<size_t>(s)]; };
    int winner = -1;
    bool over = false;
    if (state.team_mode && static_cast<int>(state.player_teams.size()) == seats) {
        // Indexed by side, so each entry of player_teams must be 0 or 1.
        bool side_left[2] = {false, false};
        for (int s = 0; s < seats; ++s)
            if (standing(s)) side_left[state.player_teams[static_cast<size_t>(s)]] = true;
        // The winner is the lowest standing seat of the side left: with sides {0,1,0,1} and seats
        // 1 and 3 standing, the sum is 1 and the winner 1. Nobody standing leaves -1.
        if (side_left[0] + side_left[1] <= 1) {
            over = true;
            for (int s = 0; s < seats && winner < 0; ++s)
                if (standing(s)) winner = s;
        }
    } else {
        int left = 0;
        for (int s = 0; s < seats; ++s)
            if (standing(s)) {
                ++left;
                // Holds the last standing seat, which counts only when left ends at 1.
                winner = s;
            }
        if (left <= 1) over = true;
        if (left == 0) winner = -1;
    }
    if (!over) return;
    state.game_over = true;
    state.game_winner = winner;
    // Nobody's turn is timed after the verdict.
    g.turn_clock().stop();
    // The achievement report notes the ranked match before the verdict's report forgets it.
    g._tally(TallyMatchEnded{winner, g.moments().units()});
    g.lobby_report().report_ranked(winner);
    g.show_results_after_drain(winner);
    g.recording().note("end", nlohmann::json::array({winner >= 0 ? g.player_name(winner) : std::string()}));
}

std::string MatchVerdict::line() const {
    const MatchState& state = _game.state();
    char line[128];
    const std::string who = !state.game_over         ? "none"
                            : state.game_winner >= 0 ? std::to_string(state.game_winner)
                                                     : "draw";
    std::snprintf(line, sizeof line, "verdict=%s ticks=%lld state=%016llx", who.c_str(),
                  static_cast<long long>(state.sim_frame), static_cast<unsigned long long>(_game.full_state_hash()));
    return line;
}

std::vector<AwardRow> MatchVerdict::award_results() const {
    const Game& g = _game;
    if (!g.ports().awards) return {};
    return g.ports().awards->rows(g.setup().map_event_settings.enabled && g.setup().map_event_settings.zombie_monkeys);
}

}  // namespace qel

#include "match/LobbyReport.h"

#include <algorithm>

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"
#include "world/MapRegistry.h"

namespace qel {

nlohmann::json LobbyReport::result() const {
    const Game& g = _game;
    nlohmann::json out = nlohmann::json::object();
    const bool draw = g.state().game_over && g.state().game_winner == -1;
    out["winner"] = g.state().game_over && g.state().game_winner >= 0
                        ? g.seat_identity().seat_roster_name(g.state().game_winner)
                        : "";
    out["draw"] = draw;
    out["map"] = (g.ports().registry ? *g.ports().registry : MapRegistry::instance()).current_map_name;
    out["rated"] = GameSettings::flag_of(g.setup().settings, "rated", false);
    out["ticks"] = g.state().sim_frame;
    nlohmann::json rows = nlohmann::json::array();
    for (int s = 0; s < g.seat_count(); ++s) {
        if (g.is_bot(s)) continue;
        const std::string name = g.seat_identity().seat_roster_name(s);
        if (name.empty()) continue;
        const bool won = g.state().game_over && g.state().game_winner >= 0 &&
                         (s == g.state().game_winner || g.unit_control().friendly(s, g.state().game_winner));
        nlohmann::json book = nlohmann::json::array();
        std::vector<int> ids;
        for (const SpellPtr& sp : g.loadout_of(s))
            if (sp && std::find(ids.begin(), ids.end(), sp->spell_id) == ids.end()) ids.push_back(sp->spell_id);
        std::sort(ids.begin(), ids.end());
        for (int id : ids) book.push_back(id);
        rows.push_back({{"user", name},
                        {"won", won},
                        {"damage", 0},
                        {"book", book},
                        {"earned", nlohmann::json::array()},
                        {"best", nlohmann::json::object()}});
    }
    // The judged rows when the match has a judge (the same rows the
    // achievement report carries), else the plain ones above.
    const nlohmann::json judged = g.ports().ach_log
                                      ? g.ports().ach_log->report_rows(g.state().game_over ? g.state().game_winner : -1)
                                      : nlohmann::json();
    out["players"] = judged.is_array() ? judged : rows;
    return out;
}

void LobbyReport::report_ranked(int winner) const {
    const Game& g = _game;
    // Every seated player reports, not the host alone: the lobby settles when
    // the reports agree, or on one report when the other player has gone.
    if (!g.online() || g.watching() || g.replaying() || g.log_replay().active() || !g.ports().match_lobby ||
        !g.ports().match_lobby->is_ranked())
        return;
    if (g.local_seat() < 0 || g.local_seat() >= g.seat_count()) return;
    const std::string name =
        winner >= 0 && winner < g.seat_count() ? g.seat_identity().seat_roster_name(winner) : std::string();
    Log::info("Ranked result reported: ", name.empty() ? std::string("a draw") : name);
    g.ports().match_lobby->report_result(name);
}

void LobbyReport::leave_ranked() const {
    const Game& g = _game;
    // After the verdict the result stands: leaving then must not count as a loss.
    if (!g.ports().match_lobby || g.state().game_over) return;
    g.ports().match_lobby->match_leave();
}

}  // namespace qel

// The match result record a host forwards to the lobby server, and the
// one-line verdict a script compares across runs, builds and machines.

#include <algorithm>
#include <cstdio>

#include "match/Game.h"
#include "match/GameSettings.h"
#include "world/MapRegistry.h"

namespace qel {

nlohmann::json Game::result_report() const {
    nlohmann::json out = nlohmann::json::object();
    const bool draw = game_over && game_winner == -1;
    out["winner"] = game_over && game_winner >= 0 ? seat_roster_name(game_winner) : "";
    out["draw"] = draw;
    out["map"] = (registry ? *registry : MapRegistry::instance()).current_map_name;
    out["rated"] = GameSettings::flag_of(game_settings_record, "rated", false);
    out["ticks"] = _sim_frame;
    nlohmann::json rows = nlohmann::json::array();
    for (int s = 0; s < seat_count(); ++s) {
        if (is_bot(s)) continue;
        const std::string name = seat_roster_name(s);
        if (name.empty()) continue;
        const bool won = game_over && game_winner >= 0 && (s == game_winner || _is_friendly(s, game_winner));
        nlohmann::json book = nlohmann::json::array();
        std::vector<int> ids;
        for (const SpellPtr& sp : loadout_of(s))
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
    const nlohmann::json judged = ach_log ? ach_log->report_rows(game_over ? game_winner : -1) : nlohmann::json();
    out["players"] = judged.is_array() ? judged : rows;
    return out;
}

std::string Game::verdict_line() const {
    char line[128];
    const std::string who = !game_over ? "none" : game_winner >= 0 ? std::to_string(game_winner) : "draw";
    std::snprintf(line, sizeof line, "verdict=%s ticks=%lld state=%016llx", who.c_str(),
                  static_cast<long long>(_sim_frame), static_cast<unsigned long long>(full_state_hash()));
    return line;
}

}  // namespace qel

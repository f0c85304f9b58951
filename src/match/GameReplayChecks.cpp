// The input replay record of this match (what a recorder stores).

#include "match/Game.h"
#include "match/InputLog.h"

namespace qel {

nlohmann::json Game::input_replay_record() const {
    // This is a copy, so the changes below leave the match's own settings as they were.
    nlohmann::json settings = _setup.settings;
    settings.erase("password");
    // Writes the real seat count over whatever the settings held, so the record agrees with the
    // staff list below, which has one entry per seat.
    settings["players"] = seat_count();
    nlohmann::json loadouts = nlohmann::json::array();
    for (const auto& ids : _books.loadout_ids()) loadouts.push_back(ids);
    nlohmann::json staff = nlohmann::json::array();
    // is_staff answers from the frozen flags once they exist; before that it gives the live answer
    // of this moment.
    for (int s = 0; s < seat_count(); ++s) staff.push_back(is_staff(s));
    nlohmann::json hashes = nlohmann::json::array();
    for (const auto& h : _play_log.turn_hashes()) hashes.push_back({h[0], h[1], h[2]});
    return {{"v", 1},
            {"sim_seed", _setup.sim_seed},
            {"settings", settings},
            {"loadout", _books.own_paths()},
            {"loadouts", loadouts},
            {"staff", staff},
            {"log", InputLog::_rle(_play_log.input_log())},
            {"light", _play_log.light_hashes()},
            {"hashes", hashes}};
}

}  // namespace qel

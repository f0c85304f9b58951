// The light-hash checks of an input-log replay, and the input replay record of
// this match.

#include "match/Game.h"
#include "match/InputLog.h"
#include "platform/log/Log.h"

namespace qel {

void Game::_replay_check() {
    if (_sim_frame % LIGHT_HASH_EVERY != 0) return;
    const int64_t h = _light_hash();
    if (!input_replay_active) {
        light_hashes.push_back(h);
        return;
    }
    const nlohmann::json& light = _input_replay_data.contains("light") ? _input_replay_data["light"] : nlohmann::json();
    const size_t index = static_cast<size_t>(_sim_frame / LIGHT_HASH_EVERY);
    if (!light.is_array() || index >= light.size() || !light[index].is_number_integer()) return;
    if (light[index].get<int64_t>() != h && !desynced) {
        desynced = true;
        _probe_first_diff = _sim_frame;
        Log::warn("Input replay differs from its recording at tick ", _sim_frame);
    }
    // The probe runs on to the end of its log; any other replay falls back once.
    if (!resim_probe && desynced && !_replay_fell_back) _replay_fallback();
}

nlohmann::json Game::input_replay_record() const {
    nlohmann::json settings = game_settings_record;
    settings.erase("password");
    settings["players"] = seat_count();
    nlohmann::json loadouts = nlohmann::json::array();
    for (const auto& ids : loadout_ids()) loadouts.push_back(ids);
    nlohmann::json staff = nlohmann::json::array();
    for (int s = 0; s < seat_count(); ++s) staff.push_back(is_staff(s));
    nlohmann::json hashes = nlohmann::json::array();
    for (const auto& h : turn_hashes) hashes.push_back({h[0], h[1], h[2]});
    return {{"v", 1},
            {"sim_seed", sim_seed},
            {"settings", settings},
            {"loadout", _own_loadout_paths},
            {"loadouts", loadouts},
            {"staff", staff},
            {"log", InputLog::_rle(input_log)},
            {"light", light_hashes},
            {"hashes", hashes}};
}

}  // namespace qel

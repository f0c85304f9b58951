#pragma once
// What this machine played and checked: the sample of every tick played (the
// input log a record stores), the light hash of every check, the full hash of
// every turn start, and whether a check found this game differing from a
// peer's or its recording.

#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class PlayLog {
public:
    using TurnHash = std::array<int64_t, 3>;  // [tick, turn, full hash]

    const std::vector<nlohmann::json>& input_log() const { return _input_log; }
    void add_sample(const nlohmann::json& sample) { _input_log.push_back(sample); }

    const std::vector<int64_t>& light_hashes() const { return _light_hashes; }
    void add_light_hash(int64_t hash) { _light_hashes.push_back(hash); }

    const std::vector<TurnHash>& turn_hashes() const { return _turn_hashes; }
    void add_turn_hash(const TurnHash& hash) { _turn_hashes.push_back(hash); }

    bool desynced() const { return _desynced; }
    // Marks the difference; true only for the first.
    bool mark_desynced();
    // A rebuilt game (a resync) starts agreeing again.
    void clear_desync() { _desynced = false; }

private:
    std::vector<nlohmann::json> _input_log;
    std::vector<int64_t> _light_hashes;
    std::vector<TurnHash> _turn_hashes;
    bool _desynced = false;
};

}  // namespace qel

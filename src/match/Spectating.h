#pragma once
// Watching a match: the spectator snapshot a host sends (also the opening
// record of every replay), a watcher's reading of it (the host's settings
// first, then seats, books, rules and the samples to re-play), the catch-up
// through those samples with the sound muted and a "receiving" cover, and the
// banner a watcher shows. A rejoining or out-of-step machine watches until it
// has caught up, then asks for its seat back.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class Game;
class Player;

class Spectating {
public:
    // Seconds a watcher waits for the host's snapshot.
    static constexpr double SNAPSHOT_WAIT = 20.0;

    explicit Spectating(Game& game) : _game(game) {}

    // --- the host's side -------------------------------------------------------------
    // The spectator snapshot; a watcher's copy adds the land hash and catch-up record.
    nlohmann::json snapshot(bool with_terrain = true) const;
    static nlohmann::json outfit_record(const Player* p);
    void send_snapshot(int64_t peer);

    // --- the watcher's side ------------------------------------------------------------
    // This machine watches the match (online, not seated), until it is seated again.
    bool watching() const { return _watching; }
    void set_watching(bool on) { _watching = on; }
    // 1 = rejoining after a lost connection, 2 = rebuilt after falling out of step.
    void set_rejoin_state(int state);
    bool rejoining() const { return _rejoining; }
    bool resyncing() const { return _resyncing; }
    // The catch-up record's settings become the match's (first watcher step).
    bool take_settings(const nlohmann::json& snapshot);
    // Seats, books, rules and the samples to re-play (second watcher step).
    void apply_start(const nlohmann::json& snapshot);
    // Leaves to the menu with the reason.
    void failed(const std::string& reason);

    // The sample of this tick while re-playing what the match played before
    // the watcher came; none once caught up (the catch-up then ends here).
    std::optional<nlohmann::json> catch_up_sample();
    bool catching_up() const { return _catching_up; }
    // Ticks the catch-up re-plays (0 once it is over).
    int64_t catch_up_ticks() const { return static_cast<int64_t>(_history.size()); }

    // The "receiving" cover at a percent (sound muted while it shows); -1: not shown.
    void show_receiving(int percent = 0);
    void hide_receiving();
    int receiving_percent() const { return _receiving_percent; }
    // The banner across the top of a watcher's screen ("": none).
    const std::string& banner() const { return _banner; }
    void show_banner();
    // The refused or granted seat: the watcher is no longer coming back.
    void stop_rejoining();
    // Back in its own seat: a player again.
    void seated_again();

    // --- a picture replay ----------------------------------------------------------------
    // The match re-plays a picture recording: its file record (its player is the screen's).
    bool replaying() const { return _replaying; }
    void set_replaying(bool on) { _replaying = on; }
    const nlohmann::json& picture_replay() const { return _picture_replay; }
    void play_picture_replay(nlohmann::json record) {
        _picture_replay = std::move(record);
        _replaying = true;
    }

private:
    Game& _game;
    std::vector<nlohmann::json> _history;
    bool _catching_up = false;
    bool _receiving_shown = false;
    int _receiving_percent = -1;
    bool _rejoining = false;
    bool _resyncing = false;
    bool _watching = false;
    bool _replaying = false;
    nlohmann::json _picture_replay;
    std::string _banner;
};

}  // namespace qel

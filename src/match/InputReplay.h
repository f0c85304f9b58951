#pragma once
// The match's side of re-playing an input log: the recorded light and turn
// hashes checked as the log plays, the fallback to the file's picture
// recording after a difference (once), seeking (forward at speed, back by
// loading the match anew from the tick), muting while fast-forwarding, and
// the re-simulation probe's verdict.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class InputReplay {
public:
    explicit InputReplay(Game& game) : _game(game) {}

    // The recording the match plays: its record (settings, seed, books, the
    // recorded hashes), its samples by tick and the file it came from (""
    // when it was handed over directly).
    void load(nlohmann::json record, std::vector<nlohmann::json> samples, std::string path = "") {
        _record = std::move(record);
        _samples = std::move(samples);
        _path = std::move(path);
        _active = true;
    }
    bool active() const { return _active; }
    const nlohmann::json& record() const { return _record; }
    const std::vector<nlohmann::json>& samples() const { return _samples; }
    const std::string& path() const { return _path; }
    // The samples have all been played.
    bool ended() const { return _ended; }
    void mark_ended() { _ended = true; }
    // The re-simulation probe: plays its log at speed 8 past differences,
    // prints its "RESIM DONE" line and quits.
    bool probe() const { return _probe; }
    void start_probe() { _probe = true; }

    // Every LIGHT_HASH_EVERY ticks: keeps this match's light hash, or checks
    // a replay's against the recorded one.
    void check_light();
    // A turn's hash against the recorded one of the same tick.
    void check_turn(const std::array<int64_t, 3>& mine);
    void fall_back();
    void seek(int64_t tick);
    void mute(bool on);
    // QEL_REPLAY_RATE (developer builds), else 8 for the probe, else the bar's speed.
    double rate() const;
    bool has_terrain() const;
    // Ends the probe; code is the program's exit code (0 only when every check matched).
    void done(const std::string& how, int code);

    // Recorded turn hashes compared so far, and the first tick found different (-1: none).
    int64_t checks() const { return _checks; }
    int64_t first_difference() const { return _first_diff; }

    // The controls of the re-simulation bar: paused, and the speed (1..8).
    bool paused() const { return _paused; }
    void set_paused(bool on) { _paused = on; }
    int speed() const { return _speed; }
    void set_speed(int speed) { _speed = speed; }
    // The tick the log plays to at speed, muted (-1: none).
    int64_t fast_forward_target() const { return _ff_to; }
    void fast_forward_to(int64_t tick) { _ff_to = tick < -1 ? -1 : tick; }
    void end_fast_forward() { _ff_to = -1; }

    // The log's end asked the program to quit.
    bool quit_requested() const { return _quit_requested; }

private:
    Game& _game;
    nlohmann::json _record = nlohmann::json::object();
    std::vector<nlohmann::json> _samples;
    std::string _path;
    bool _active = false;
    bool _ended = false;
    bool _probe = false;
    size_t _hash_next = 0;
    int64_t _checks = 0;
    int64_t _first_diff = -1;
    bool _fell_back = false;
    bool _muted = false;
    bool _paused = false;
    int _speed = 1;
    int64_t _ff_to = -1;
    bool _quit_requested = false;
};

}  // namespace qel

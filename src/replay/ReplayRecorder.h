#pragma once
// Records a match as it is shown: the opening snapshot with its terrain
// picture, picture frames at 30 a second of the picture clock (one clock
// step per controller callback, held or not), the shots in flight, match
// events, water line changes and changed terrain tiles (each tile at most
// every half second of the picture clock), and the input log with its
// hashes at the end. "end" saves the file.

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/MatchRecorder.h"
#include "replay/RecordedShots.h"
#include "platform/scene/Signal.h"

namespace qel {

class ReplayRecorder : public MatchRecorder, public std::enable_shared_from_this<ReplayRecorder> {
public:
    static constexpr int FPS = 30;
    static constexpr double TILE_EVERY = 0.5;
    // A recording stops taking frames past this many (about 4 hours).
    static constexpr size_t MAX_FRAMES = size_t{30} * 60 * 60 * 4;

    // `shots`: the match's shots as the frames list them (RecordedShots::none()
    // for a match without a combat side).
    explicit ReplayRecorder(RecordedShots::Shots shots);

    // Where the file goes; the user folder's "replays/" by default.
    std::filesystem::path folder;
    // Set by the save: the written file (empty before, or when it failed).
    std::filesystem::path saved_path;
    bool saved = false;

    void begin(Game& game) override;
    void picture_tick(Game& game) override;
    // The tick's recorded events and blasts.
    void drain(std::span<const MatchEvent> events) override;
    // A match event: [frame index, kind, arguments...] once stored; "end" saves.
    void event(const std::string& kind, const nlohmann::json& args);
    // [frame, "boom", x, y, the spell's index in `spells` (-1: no record)].
    void boom(double x, double y, const Spell* spell);
    // The recording's spell list (content paths, else names), each once, in
    // the order first used; events and minion rows name spells by index.
    const std::vector<std::string>& spells() const { return _spells; }
    int spell_index(const Spell* spell);
    // The file's two records as they stand.
    nlohmann::json meta() const;
    nlohmann::json data() const;
    size_t frame_count() const { return _frames.size(); }
    bool save();

private:
    void _capture(Game& game);
    void _write_tiles(Game& game);
    Game* _game = nullptr;
    RecordedShots _shots;
    nlohmann::json _snapshot;
    std::vector<nlohmann::json> _frames;
    std::vector<std::string> _spells;
    nlohmann::json _events = nlohmann::json::array();
    nlohmann::json _tiles = nlohmann::json::array();
    std::vector<std::pair<int, int>> _dirty;
    double _clock = 0.0;
    double _next_frame = 0.0;
    double _next_tiles = 0.0;
    int _water_y = -1;
    ConnectionId _chunks_conn = 0;
};

}  // namespace qel

#pragma once
// The picture player of a replay file: it shows the recorded frames at 30 a
// second on the seated match (the units' positions, health and facing,
// copies of the shots in flight, terrain tiles as they changed, the water line,
// the match events), with pause, speed and seeking. Nothing is simulated:
// the units are inactive and every look comes from the file.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Node.h"
#include "core/Spell.h"
#include "platform/scene/ObjectRef.h"
#include "replay/ShotCopies.h"

namespace qel {

class Creature;
class Game;

class ReplayPlayer : public Node {
public:
    static constexpr int FPS = 30;
    static constexpr double SEEK_STEP = 5.0;

    ReplayPlayer();
    // Builds the controls' state and shows frame 0. `shots` is the match's
    // shot container: the shots' copies go there, where the looks draw them.
    void begin(Game& game, const nlohmann::json& data, Node& shots);
    void _seek_to(double seconds);
    // Keys: pause, slower and faster, back and on by SEEK_STEP.
    void toggle_pause() { paused = !paused; }
    void seek_by(double seconds) { _seek_to(time + seconds); }
    void set_speed(double s) { speed = s > 0.0 && s <= 16.0 ? s : speed; }

    bool paused = false;
    double speed = 1.0;
    double time = 0.0;
    int frame = -1;
    int current_seat = -1;
    bool ended = false;
    int water_y = -1;
    // The current frame's shot copies (none before begin).
    const ShotCopies* shot_copies() const { return _shots.get(); }
    std::vector<std::pair<std::string, std::string>> chat_lines;
    // The blasts reached in this step of playing on (none after a seek); the
    // spell is the recording's name for it, empty for none. Each is shown
    // through the match's presentation as it is reached: the spell's
    // explosion, or the plain burst for a spell without an explosion sheet
    // or a blast without a spell record.
    struct Boom {
        int x = 0;
        int y = 0;
        std::string spell;
        int64_t spell_index = -1;
    };
    std::vector<Boom> booms;
    // The recording's spell list (content paths, else names).
    std::vector<std::string> spells;
    // The minion copies shown, by their recorded id.
    size_t minion_copies() const { return _minions.size(); }
    size_t frame_count() const { return _frames.size(); }
    double duration() const { return static_cast<double>(_frames.size()) / FPS; }

protected:
    void on_process(double delta) override;

private:
    void _show(int index);
    void _apply_units(const nlohmann::json& f);
    void _apply_minions(const nlohmann::json& rows);
    // The summon record of a spell list entry, loaded once; none for a path
    // that is not a spell record of the content.
    SpellPtr _spell_record(int64_t index);
    void _reset_terrain();
    void _apply_tiles_up_to(int index);
    void _apply_events_up_to(int index);
    void _show_booms();
    ObjectRef<Game> _game;
    std::vector<nlohmann::json> _frames;
    nlohmann::json _events = nlohmann::json::array();
    nlohmann::json _tiles = nlohmann::json::array();
    std::vector<uint8_t> _start_png;
    size_t _next_tile = 0;
    size_t _next_event = 0;
    std::map<int64_t, ObjectRef<Creature>> _minions;
    std::set<int64_t> _unshown;
    std::map<int64_t, SpellPtr> _records;
    std::unique_ptr<ShotCopies> _shots;
};

}  // namespace qel

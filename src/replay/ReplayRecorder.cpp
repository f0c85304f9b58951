/*
 * Gathers a match in memory and writes it out as one replay file. `begin` takes the opening
 * snapshot and frame 0, `picture_tick` adds frames and changed tiles as its clock passes their due
 * times, and `drain` turns match events into rows through `event` and `boom`. Event and tile rows
 * carry the index of the newest frame, so the frame list is the time line they hang on. `begin`
 * has to come first, since `meta` and `data` read the snapshot it stores. Once `save` has set
 * `saved`, further ticks and events are turned away.
 */
#include "replay/ReplayRecorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/PixelTerrain.h"
#include "core/Spell.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/image/WebpCodec.h"
#include "platform/log/Log.h"
#include "replay/ReplayFile.h"

namespace qel {

ReplayRecorder::ReplayRecorder(RecordedShots::Shots shots) : _shots(std::move(shots)) {}

void ReplayRecorder::begin(Game& game) {
    _game = &game;
    _snapshot = game.spectating().snapshot(true);
    _water_y = _snapshot.value("water_y", -1);
    if (folder.empty()) folder = ReplayFile::folder();
    if (PixelTerrain* t = game.pixel_terrain()) {
        // The signal's handler holds only a weak pointer, so a flush after the recorder is gone
        // does nothing. `weak_from_this` needs the recorder to be owned by a shared_ptr already;
        // without one no changed chunk would be noted.
        std::weak_ptr<ReplayRecorder> self = weak_from_this();
        _chunks_conn = t->chunks_flushed.connect([self](const std::vector<Vec2i>& keys) {
            std::shared_ptr<ReplayRecorder> r = self.lock();
            if (!r) return;
            for (const Vec2i& k : keys) {
                const std::pair<int, int> key{k.x, k.y};
                // A chunk flushed several times between two tile writes is listed once, so only
                // its latest picture is encoded.
                if (std::find(r->_dirty.begin(), r->_dirty.end(), key) == r->_dirty.end()) r->_dirty.push_back(key);
            }
        });
    }
    _capture(game);
}

void ReplayRecorder::picture_tick(Game& game) {
    if (saved) return;
    _clock += Game::TICK_DELTA;
    // The small allowance absorbs the rounding of the summed clock, which could otherwise push a
    // due frame to the next tick. Frames come before tiles, so tiles due in the same tick are
    // stamped with the new frame.
    if (_clock + 1e-9 >= _next_frame) _capture(game);
    if (_clock + 1e-9 >= _next_tiles) {
        _next_tiles = _clock + TILE_EVERY;
        _write_tiles(game);
    }
}

void ReplayRecorder::_capture(Game& game) {
    // The due time moves by a fixed step and not from the clock, so a late frame does not delay
    // the ones after it: frame 0 sets it to 1/30, the next frame to 2/30.
    _next_frame += 1.0 / FPS;
    if (_frames.size() >= MAX_FRAMES) return;
    nlohmann::json units = nlohmann::json::array();
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        if (!p) {
            // A seat without a player still gets a row, marked dead, so that a row's place in the
            // list stays the seat number.
            units.push_back(nlohmann::json::array({0, 0, 0, true, true}));
            continue;
        }
        units.push_back(
            nlohmann::json::array({p->position.x, p->position.y, p->hp, p->facing_right, game.player_dead(s)}));
    }
    nlohmann::json minions = nlohmann::json::array();
    for (const Creature* c : game.state().creatures)
        if (c)
            minions.push_back(
                nlohmann::json::array({c->owner_player_index, c->position.x, c->position.y, c->creature_hp,
                                       spell_index(c->summon_spell.get()), c->unit_id()}));
    nlohmann::json frame = {{"u", units}, {"c", minions}};
    nlohmann::json shots = _shots.rows([this](const Spell* s) { return spell_index(s); });
    if (!shots.empty()) frame["p"] = std::move(shots);
    _frames.push_back(std::move(frame));
    if (Water* w = game.water()) {
        const int y = static_cast<int>(w->water_y_position);
        // Only a change of the whole-number water line is stored, starting from the snapshot's
        // value: a move from 120.2 to 120.9 gives no event. The frame is already in the list, so
        // the event points at it.
        if (y != _water_y) {
            _water_y = y;
            event("water", nlohmann::json::array({y}));
        }
    }
}

void ReplayRecorder::_write_tiles(Game& game) {
    if (_dirty.empty()) return;
    PixelTerrain* t = game.pixel_terrain();
    if (!t || !t->terrain_image) {
        _dirty.clear();
        return;
    }
    const int frame = static_cast<int>(_frames.empty() ? 0 : _frames.size() - 1);
    const int n = PixelTerrain::CHUNK_SIZE;
    for (const auto& [cx, cy] : _dirty) {
        const int x = cx * n, y = cy * n;
        // Chunks at the right and bottom edge are cut to the terrain: with chunks of 64 and a
        // width of 100, chunk 1 starts at 64 and is 36 wide. A chunk wholly outside comes out at
        // zero or less and is skipped.
        const int w = std::min(n, t->width - x), h = std::min(n, t->height - y);
        if (w <= 0 || h <= 0) continue;
        Image tile(w, h);
        tile.blit_rect(*t->terrain_image, RectI{x, y, w, h}, 0, 0);
        std::vector<uint8_t> webp = WebpCodec::encode_lossless(tile, 10);
        if (webp.empty()) continue;
        _tiles.push_back(nlohmann::json::array({frame, cx, cy, nlohmann::json::binary(std::move(webp))}));
    }
    _dirty.clear();
}

namespace {

// The recording keeps the noted match events and the blasts; looks and sounds are the screen's.
struct RecordingVisitor
    : IgnoredKinds<MusicStarted, FirstTurnOpened, UiSoundPlayed, SpellPicked, FlameThemePlayed, MasterMuteSet,
                   FirePuffShown, ExplosionShown, UnitPuffShown, BurstShown, LightBurstShown, FrostPuffShown, PuffShown,
                   BoltShown, TowerSmokeShown, CrackleShown, CastSounded, ImpactSounded, SummonSounded, UnitSounded,
                   BounceSounded, SpellSoundPlayed, TallyNoted, HealOrbSent, GlowTrailShown> {
    using IgnoredKinds::operator();
    // The using line above keeps the ignored kinds callable, since the two overloads below would
    // otherwise hide them.
    ReplayRecorder& r;
    explicit RecordingVisitor(ReplayRecorder& recorder) : r(recorder) {}
    void operator()(const BoomRecorded& e) const { r.boom(e.x, e.y, e.spell.get()); }
    void operator()(const MatchNoted& e) const { r.event(e.kind, e.args); }
};
// A new kind of match event breaks the build here until it is either recorded or listed as
// ignored.
static_assert(handles_every_match_event<RecordingVisitor>);

}  // namespace

void ReplayRecorder::drain(std::span<const MatchEvent> events) {
    RecordingVisitor visit(*this);
    for (const MatchEvent& e : events) std::visit(visit, e);
}

void ReplayRecorder::event(const std::string& kind, const nlohmann::json& args) {
    if (saved) return;
    // With 91 frames stored, the row starts with 90, the newest frame's index; before the first
    // frame it starts with 0.
    nlohmann::json e = nlohmann::json::array({static_cast<int64_t>(_frames.empty() ? 0 : _frames.size() - 1), kind});
    if (args.is_array())
        for (const auto& a : args) e.push_back(a);
    _events.push_back(std::move(e));
    // The "end" row is stored before the save, so the file contains it.
    if (kind == "end") save();
}

int ReplayRecorder::spell_index(const Spell* spell) {
    if (!spell) return -1;
    // The path is preferred as the key; spells without one are told apart by name alone, so two of
    // the same name share an index.
    const std::string& key = spell->resource_path.empty() ? spell->spell_name : spell->resource_path;
    const auto it = std::find(_spells.begin(), _spells.end(), key);
    if (it != _spells.end()) return static_cast<int>(it - _spells.begin());
    _spells.push_back(key);
    return static_cast<int>(_spells.size()) - 1;
}

void ReplayRecorder::boom(double x, double y, const Spell* spell) {
    if (saved || !std::isfinite(x) || !std::isfinite(y)) return;
    const int index = spell_index(spell);
    // Clamped first because `lround` has no defined result for a value that does not fit its type.
    // Halves go away from zero: 10.5 becomes 11 and -2.5 becomes -3.
    auto round = [](double v) { return std::lround(std::clamp(v, -1e9, 1e9)); };
    event("boom", nlohmann::json::array({round(x), round(y), index}));
}

nlohmann::json ReplayRecorder::meta() const {
    nlohmann::json names = nlohmann::json::array();
    std::string winner;
    double duration = static_cast<double>(_frames.size()) / FPS;
    bool ranked = false, online = false;
    std::string map = _snapshot.value("map", std::string());
    std::string title = _snapshot.value("title", std::string());
    if (_game) {
        for (int s = 0; s < _game->seat_count(); ++s) names.push_back(_game->player_name(s));
        // The name stays empty while the match is running and when it ended with a negative
        // winner.
        if (_game->state().game_over && _game->state().game_winner >= 0)
            winner = _game->player_name(_game->state().game_winner);
        ranked = GameSettings::flag_of(_game->setup().settings, "ranked", false);
        online = _game->online();
    }
    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &tm);
    nlohmann::json out = {{"version", ReplayFile::VERSION},
                          {"date", date},
                          {"map", map},
                          {"title", title},
                          {"players", names},
                          {"winner", winner},
                          {"duration", duration},
                          {"ranked", ranked},
                          {"online", online}};
    // The arena's type, where the settings name one: a name alone does not tell every type apart.
    if (_game) {
        const auto type = _game->setup().settings.find("map_type");
        if (type != _game->setup().settings.end() && type->is_number_integer()) out["map_type"] = *type;
    }
    return out;
}

nlohmann::json ReplayRecorder::data() const {
    nlohmann::json input = _game ? _game->input_replay_record() : nlohmann::json::object();
    input["map"] = _snapshot.value("map", std::string());
    return {{"snapshot", _snapshot}, {"frames", _frames}, {"events", _events}, {"tiles", _tiles},
            {"input", input},        {"fps", FPS},        {"spells", _spells}};
}

bool ReplayRecorder::save() {
    if (saved) return true;
    // The last changed tiles go in too.
    if (_game) _write_tiles(*_game);
    saved = true;
    saved_path = ReplayFile::save(meta(), data(), folder);
    return !saved_path.empty();
}

}  // namespace qel

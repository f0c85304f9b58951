/*
 * Plays a picture replay by laying recorded rows over a Game instead of simulating it. begin
 * copies and bounds the data and shows frame 0; on_process then moves the clock and _show brings
 * the match to a frame. Units, minions and shots are complete in every frame, but tiles and events
 * are changes, so two cursors walk them forward, and going back means starting them again from the
 * opening. Every value comes from a file and is therefore checked for type and range before use.
 */
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/SpellPath.h"
#include "match/Game.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "replay/ReplayFile.h"
#include "units/Creature.h"

namespace qel {

namespace {

// 30 frames a second for four hours: 432000 frames.
constexpr size_t MAX_FRAMES = size_t{30} * 60 * 60 * 4;
constexpr size_t MAX_ROWS = 100000;
constexpr size_t MAX_SPELLS = 4096;
constexpr size_t MAX_BOOMS = 256;
constexpr size_t MAX_MINIONS = 256;

// get<double> throws on a value that is not a number, so the fallback is used instead.
double num(const nlohmann::json& v, double fallback = 0.0) { return v.is_number() ? v.get<double>() : fallback; }

}  // namespace

ReplayPlayer::ReplayPlayer() : Node("ReplayPlayer") {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

void ReplayPlayer::begin(Game& game, const nlohmann::json& data, Node& shots) {
    _game = &game;
    // The callback looks in `spells`, which is filled further down; _show(0), the first to need
    // it, therefore stays last in this method.
    _shots = std::make_unique<ShotCopies>(shots, [this](int64_t index) { return _spell_record(index); });
    if (data.contains("frames") && data["frames"].is_array())
        for (const auto& f : data["frames"]) {
            if (_frames.size() >= MAX_FRAMES) break;
            // A broken frame is kept as an empty object, not dropped: events and tiles name frames
            // by number, and a gap would shift all later ones.
            _frames.push_back(f.is_object() ? f : nlohmann::json::object());
        }
    // Events and tiles are taken whole or not at all, as a list cut short would leave the land and
    // state wrong from there on. Frames and spells are cut at their limits instead.
    if (data.contains("events") && data["events"].is_array() && data["events"].size() <= MAX_ROWS)
        _events = data["events"];
    if (data.contains("tiles") && data["tiles"].is_array() && data["tiles"].size() <= MAX_ROWS) _tiles = data["tiles"];
    if (data.contains("spells") && data["spells"].is_array())
        for (const auto& name : data["spells"]) {
            if (spells.size() >= MAX_SPELLS) break;
            // A name that is not text keeps its place as "", since rows refer to spells by
            // position.
            spells.push_back(name.is_string() ? name.get<std::string>().substr(0, 256) : std::string());
        }
    const nlohmann::json snap = data.value("snapshot", nlohmann::json::object());
    // Only stored here, for seeking back; the land itself is not touched until _reset_terrain.
    if (snap.is_object() && snap.contains("terrain") && snap["terrain"].is_binary())
        _start_png = snap["terrain"].get_binary();
    water_y = snap.is_object() ? static_cast<int>(num(snap.value("water_y", nlohmann::json(-1)), -1)) : -1;
    Log::info("Replay: ", _frames.size(), " frames, ", _events.size(), " events, ", _tiles.size(), " tiles");
    _show(0);
}

void ReplayPlayer::on_process(double delta) {
    // Cleared even while paused, so a boom stays listed for one step and is not handled twice.
    booms.clear();
    if (paused || _frames.empty() || !_game) return;
    time = std::min(time + delta * speed, duration());
    // At 30 frames a second, 2.5 seconds is frame 75. The minimum holds the last frame when the
    // time reaches the duration.
    const int f = std::min(static_cast<int>(time * FPS), static_cast<int>(_frames.size()) - 1);
    // At high speed several frames may be jumped; _show still applies the tiles and events of all
    // of them, booms included.
    if (f != frame) {
        _show(f);
        _show_booms();
    }
}

void ReplayPlayer::_show_booms() {
    Game* g = _game.get();
    if (!g || booms.empty()) return;
    for (const Boom& b : booms) {
        const Vec2 at{static_cast<float>(b.x), static_cast<float>(b.y)};
        // The spell's own explosion where it has a sheet, as the live match draws it; else the plain burst.
        const SpellPtr record = _spell_record(b.spell_index);
        // A spell index that is out of range or does not load gives a null record and so the plain
        // burst.
        if (record && record->explosion_sprite_sheet)
            g->events().add(ExplosionShown{at, ShownSpell::of(record), false});
        else g->events().add(BurstShown{at, {}, 1.0});
    }
    // A picture replay runs no tick of the match: its views are shown now.
    g->drain_events();
}

void ReplayPlayer::_seek_to(double seconds) {
    if (_frames.empty()) return;
    time = std::clamp(seconds, 0.0, duration());
    const int f = std::min(static_cast<int>(time * FPS), static_cast<int>(_frames.size()) - 1);
    // Forwards, the cursors simply carry on. Backwards from frame 90 to 40, everything from frame
    // 0 to 40 is applied again by _show.
    if (f < frame) {
        // Back in time: the land, events and tiles start again from the opening.
        _reset_terrain();
        _next_tile = _next_event = 0;
        current_seat = -1;
        chat_lines.clear();
        ended = false;
    }
    _show(f);
    // Seeking can pass many explosions at once; they are dropped so that none is drawn or reported
    // late.
    booms.clear();
}

void ReplayPlayer::_show(int index) {
    if (index < 0 || index >= static_cast<int>(_frames.size())) return;
    frame = index;
    // Must come before the events are applied, since those fill the list again.
    booms.clear();
    _apply_tiles_up_to(index);
    _apply_events_up_to(index);
    _apply_units(_frames[static_cast<size_t>(index)]);
}

void ReplayPlayer::_apply_units(const nlohmann::json& f) {
    Game* g = _game.get();
    if (!g) return;
    if (f.contains("u") && f["u"].is_array()) {
        const nlohmann::json& u = f["u"];
        // Stops at the shorter of the two, so a replay with more or fewer rows than seats leaves
        // the other seats as they are.
        for (int s = 0; s < g->seat_count() && s < static_cast<int>(u.size()); ++s) {
            const nlohmann::json& row = u[static_cast<size_t>(s)];
            Player* p = g->player(s);
            if (!p || !row.is_array() || row.size() < 4) continue;
            using C = decltype(p->position.x);
            p->position = Vec2{static_cast<C>(num(row[0], p->position.x)), static_cast<C>(num(row[1], p->position.y))};
            // Clamped while still a double, because casting one that does not fit an int is
            // undefined. A value that is not a number keeps the current one.
            p->hp = static_cast<int>(std::clamp(num(row[2], p->hp), -1000.0, 100000.0));
            p->facing_right = row[3].is_boolean() ? row[3].get<bool>() : p->facing_right;
        }
    }
    // A frame without minions passes an empty list, which makes all copies leave.
    _apply_minions(f.contains("c") && f["c"].is_array() ? f["c"] : nlohmann::json::array());
    if (_shots) _shots->show(f.contains("p") ? f["p"] : nlohmann::json::array());
}

SpellPtr ReplayPlayer::_spell_record(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(spells.size())) return nullptr;
    const auto known = _records.find(index);
    if (known != _records.end()) return known->second;
    SpellPtr record;
    const std::optional<std::string> path = SpellPath::record(spells[static_cast<size_t>(index)]);
    if (path && SpellPath::is_spell_record(*path)) record = SpellLoader::fetch(*path);
    // Failures are remembered as null too, so a spell that cannot be loaded is tried once and not
    // in every frame.
    _records[index] = record;
    return record;
}

void ReplayPlayer::_apply_minions(const nlohmann::json& rows) {
    Game* g = _game.get();
    if (!g) return;
    std::set<int64_t> seen;
    for (const auto& row : rows) {
        // [owner, x, y, hp, spell index, id]; older rows without the last two show nothing.
        if (!row.is_array() || row.size() < 6 || !row[0].is_number_integer() || !row[4].is_number_integer() ||
            !row[5].is_number_integer())
            continue;
        const int64_t id = row[5].get<int64_t>();
        // Of two rows with one id in a frame the first counts. Ids in _unshown were refused by the
        // spawn before and are not tried again.
        if (!seen.insert(id).second || _unshown.count(id)) continue;
        auto it = _minions.find(id);
        // The reference can be null although the id is known, when the creature was freed
        // elsewhere; a new copy is then made under the same id.
        Creature* c = it != _minions.end() ? it->second.get() : nullptr;
        if (!c) {
            // Copies that leave in this frame still count here, as they are removed only after the
            // loop.
            if (_minions.size() >= MAX_MINIONS) continue;
            const int64_t owner = row[0].get<int64_t>();
            // The owner is tested as a 64-bit value before the cast: 3 stays 3, while 64 or a
            // negative number becomes -1.
            c = g->recording().spawn_replay_creature(_spell_record(row[4].get<int64_t>()),
                                                     owner >= 0 && owner < 64 ? static_cast<int>(owner) : -1);
            if (!c) {
                _unshown.insert(id);
                continue;
            }
            _minions[id] = c;
        }
        using C = decltype(c->position.x);
        c->position = Vec2{static_cast<C>(std::clamp(num(row[1], c->position.x), -1e6, 1e6)),
                           static_cast<C>(std::clamp(num(row[2], c->position.y), -1e6, 1e6))};
        c->creature_hp = static_cast<int>(std::clamp(num(row[3], c->creature_hp), -1000.0, 100000.0));
    }
    // Copies no longer in the frame leave the match.
    for (auto it = _minions.begin(); it != _minions.end();) {
        Creature* c = it->second.get();
        if (c && seen.count(it->first)) {
            ++it;
            continue;
        }
        if (c) {
            // Taken out of the match's list before it is freed, so the list keeps no pointer to a
            // deleted creature.
            auto at = std::find(g->state().creatures.begin(), g->state().creatures.end(), c);
            if (at != g->state().creatures.end()) g->state().creatures.erase(at);
            c->queue_free();
        }
        it = _minions.erase(it);
    }
}

void ReplayPlayer::_reset_terrain() {
    Game* g = _game.get();
    PixelTerrain* t = g ? g->pixel_terrain() : nullptr;
    if (!t || !t->terrain_image || _start_png.empty()) return;
    const Image start = ReplayFile::load_image(_start_png);
    // The tiles are placed by the arena's chunk grid, so an opening picture of another size is
    // refused and the present land stays.
    if (start.empty() || start.width() != t->terrain_image->width() || start.height() != t->terrain_image->height()) {
        Log::error("Replay: the opening land does not fit the arena; kept");
        return;
    }
    *t->terrain_image = start;
    // The whole picture was replaced, so every chunk is marked, and one flush then handles them
    // all.
    for (int cy = 0; cy < t->chunk_rows; ++cy)
        for (int cx = 0; cx < t->chunk_cols; ++cx) t->add_dirty_chunk({cx, cy});
    t->_flush_dirty_chunks();
}

void ReplayPlayer::_apply_tiles_up_to(int index) {
    Game* g = _game.get();
    PixelTerrain* t = g ? g->pixel_terrain() : nullptr;
    if (!t || !t->terrain_image) return;
    bool wrote = false;
    const int n = PixelTerrain::CHUNK_SIZE;
    // Relies on the rows being in frame order, since it stops at the first one later than index.
    // Rows without a usable frame number are stepped over, or they would block all that follow.
    while (_next_tile < _tiles.size()) {
        const nlohmann::json& row = _tiles[_next_tile];
        if (!row.is_array() || row.size() != 4 || !row[0].is_number_integer()) {
            ++_next_tile;
            continue;
        }
        if (row[0].get<int64_t>() > index) break;
        // The cursor moves on before the remaining checks, so a tile that fails them is skipped
        // once and for good.
        ++_next_tile;
        if (!row[1].is_number_integer() || !row[2].is_number_integer() || !row[3].is_binary()) continue;
        const int cx = static_cast<int>(row[1].get<int64_t>()), cy = static_cast<int>(row[2].get<int64_t>());
        if (cx < 0 || cy < 0 || cx >= t->chunk_cols || cy >= t->chunk_rows) continue;
        const Image tile = ReplayFile::load_image(row[3].get_binary());
        if (tile.empty() || tile.width() > n || tile.height() > n) continue;
        // With chunks of 128 pixels, column 3, row 2 starts at (384, 256). A smaller tile covers
        // only the upper left of its chunk.
        t->terrain_image->blit_rect(tile, RectI{0, 0, tile.width(), tile.height()}, cx * n, cy * n);
        t->add_dirty_chunk({cx, cy});
        wrote = true;
    }
    if (wrote) t->_flush_dirty_chunks();
}

void ReplayPlayer::_apply_events_up_to(int index) {
    while (_next_event < _events.size()) {
        const nlohmann::json& e = _events[_next_event];
        if (!e.is_array() || e.size() < 2 || !e[0].is_number_integer() || !e[1].is_string()) {
            ++_next_event;
            continue;
        }
        // The event stays for a later call: [40, "turn", 1] waits while frame 39 is shown and
        // applies at 40 or at any later frame jumped to.
        if (e[0].get<int64_t>() > index) break;
        ++_next_event;
        const std::string kind = e[1].get<std::string>();
        // A row that fails the checks of its kind, or has an unknown kind, matches no branch and
        // is passed over; the cursor has already moved.
        if (kind == "turn" && e.size() >= 3 && e[2].is_number_integer())
            current_seat = static_cast<int>(e[2].get<int64_t>());
        else if (kind == "chat" && e.size() >= 4 && e[2].is_string() && e[3].is_string() && chat_lines.size() < 1000)
            chat_lines.emplace_back(e[2].get<std::string>().substr(0, 32), e[3].get<std::string>().substr(0, 200));
        else if (kind == "water" && e.size() >= 3 && e[2].is_number_integer())
            water_y = static_cast<int>(e[2].get<int64_t>());
        else if (kind == "boom" && e.size() >= 5 && e[2].is_number_integer() && e[3].is_number_integer() &&
                 e[4].is_number_integer() && booms.size() < MAX_BOOMS) {
            const int64_t k = e[4].get<int64_t>();
            Boom b;
            b.x = static_cast<int>(std::clamp<int64_t>(e[2].get<int64_t>(), -1000000, 1000000));
            b.y = static_cast<int>(std::clamp<int64_t>(e[3].get<int64_t>(), -1000000, 1000000));
            // A boom with an unknown spell is still listed at its place, only without the spell's
            // name and index.
            if (k >= 0 && k < static_cast<int64_t>(spells.size())) {
                b.spell = spells[static_cast<size_t>(k)];
                b.spell_index = k;
            }
            booms.push_back(std::move(b));
        } else if (kind == "end") ended = true;
    }
}

}  // namespace qel

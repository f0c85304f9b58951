/*
 * Decides whether a match is recorded, reads replay files back, turns a match into a playback of
 * recorded pictures and gathers the inputs of a match into one JSON record. A recorder made at the
 * start receives later notes through the match's event log, not by direct calls. Its presence is
 * also the switch for those notes: without one they are dropped.
 */
#include "match/MatchRecording.h"

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/InputLog.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "world/MapRegistry.h"
#include "units/MinionMaker.h"
#include "units/Outfit.h"

namespace qel {

void MatchRecording::start() {
    Game& g = _game;
    if (g.replaying() || g.log_replay().active() || _recorder || !g.ports().make_recorder) return;
    // Any non-empty value turns recording off, even "0".
    if (!Env::get("QEL_NO_REPLAY").empty()) return;
    if (GameSettings::flag_of(g.setup().settings, "sandbox", false)) return;
    _recorder = g.ports().make_recorder(g);
    // The factory may decline; the match then plays on unrecorded and a later call would ask it
    // again.
    if (!_recorder) return;
    // The recorder has begun before it is attached here as a view of the events.
    _recorder->begin(g);
    g.events().attach(_recorder);
}

std::optional<nlohmann::json> MatchRecording::read_replay(const std::string& path) const {
    const MatchPorts& ports = _game.ports();
    if (!ports.replay_reader) {
        Log::warn("No replay reader: ", path, " is not read");
        return std::nullopt;
    }
    nlohmann::json file = ports.replay_reader(path);
    // The reader's {} for an unreadable file ends here, as it has no "data"; "meta" is not passed
    // on.
    if (!file.is_object() || !file.contains("data") || !file["data"].is_object()) return std::nullopt;
    return std::move(file["data"]);
}

void MatchRecording::begin_picture_replay() {
    Game& g = _game;
    for (Player* p : g.state().players)
        if (p) p->set_process_mode(ProcessMode::DISABLED);
    // Seats count from 0, so -1 matches none of them.
    g.set_local_seat(-1);
    g.ports().views->picture_replay_begins(g, g.spectating().picture_replay());
    MapRegistry& reg = g.ports().registry ? *g.ports().registry : MapRegistry::instance();
    if (reg.has_meta(MapRegistry::REPLAY_SEEK_SECONDS)) {
        // The seek request is used up here, so it cannot carry over to a later match that shares
        // the registry.
        reg.remove_meta(MapRegistry::REPLAY_SEEK_SECONDS);
        g.hud().set_phase_label("RECORDED PICTURE (made by another version)");
    }
}

Creature* MatchRecording::spawn_replay_creature(const SpellPtr& spell, int owner) {
    Game& g = _game;
    // With two seats, owners 0 and 1 pass; -1 and 2 give null without a log line.
    if (owner < 0 || owner >= g.seat_count()) return nullptr;
    if (!spell) {
        Log::error("Replay: a minion without its summon record; not shown");
        return nullptr;
    }
    MinionMaker::ReplayFields f;
    f.owner_player_index = owner;
    f.creature_hp = spell->creature_hp;
    // Both values come from the record's health, so the minion starts at full health.
    f.creature_max_hp = spell->creature_hp;
    f.creature_size = spell->creature_size;
    f.health_display_multiplier = spell->creature_health_display_multiplier;
    f.hitbox_rect = Vec2{spell->creature_hitbox_rect.x, spell->creature_hitbox_rect.y};
    f.player_color = MinionMaker::owner_colour(g, owner);
    f.creature_type_id = spell->creature_type_id;
    f.is_flying = spell->creature_is_flying;
    f.puff_body = spell->creature_puff_body;
    f.summon_spell = spell;
    return MinionMaker::replay(g, g, f);
}

void MatchRecording::note(const std::string& kind, const nlohmann::json& args) {
    if (_recorder) _game.events().add(MatchNoted{kind, args});
}

nlohmann::json MatchRecording::input_record() const {
    const Game& g = _game;
    // A copy, so the removal and the overwrite below leave the match's own settings as they were.
    nlohmann::json settings = g.setup().settings;
    // The record must not carry the match's password.
    settings.erase("password");
    settings["players"] = g.seat_count();
    nlohmann::json loadouts = nlohmann::json::array();
    for (const auto& ids : g.books().loadout_ids()) loadouts.push_back(ids);
    nlohmann::json staff = nlohmann::json::array();
    // The position in the array is the seat number.
    for (int s = 0; s < g.seat_count(); ++s) staff.push_back(g.is_staff(s));
    nlohmann::json hashes = nlohmann::json::array();
    for (const auto& h : g.play_log().turn_hashes()) hashes.push_back({h[0], h[1], h[2]});
    return {{"v", 1},
            {"sim_seed", g.setup().sim_seed},
            {"settings", settings},
            {"loadout", g.books().own_paths()},
            {"loadouts", loadouts},
            {"staff", staff},
            {"log", InputLog::_rle(g.play_log().input_log())},
            {"light", g.play_log().light_hashes()},
            {"hashes", hashes}};
}

}  // namespace qel

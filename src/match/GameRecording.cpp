// Recording a match and playing a picture replay back: the recorder's
// start, the noted moments, the replay file read and its minions made.

#include <algorithm>
#include <cctype>

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/InputLog.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "world/MapRegistry.h"
#include "units/MinionMaker.h"
#include "units/Outfit.h"

namespace qel {

// A set _recorder makes a second call return at once, so a match has at most one recorder from
// here. When the maker returns nothing, _recorder stays empty and a later call may try again.
void Game::_start_recording() {
    if (replaying() || _input_replay.active() || _recorder || !_ports.make_recorder) return;
    // Any non-empty value turns recording off, even "0".
    if (!Env::get("QEL_NO_REPLAY").empty()) return;
    if (GameSettings::flag_of(_setup.settings, "sandbox", false)) return;
    _recorder = _ports.make_recorder(*this);
    if (!_recorder) return;
    _recorder->begin(*this);
    // The recorder is attached only after its begin() has run, so it has started before it is
    // joined to the event stream.
    _events->attach(_recorder);
}

std::optional<nlohmann::json> Game::_read_replay(const std::string& path) {
    if (!_ports.replay_reader) {
        Log::warn("No replay reader: ", path, " is not read");
        return std::nullopt;
    }
    // A reply without an object under "data" gives nullopt with no log line; only the lack of a
    // reader is logged here.
    nlohmann::json file = _ports.replay_reader(path);
    if (!file.is_object() || !file.contains("data") || !file["data"].is_object()) return std::nullopt;
    return std::move(file["data"]);
}

void Game::_begin_replay() {
    for (Player* p : _state.players)
        if (p) p->set_process_mode(ProcessMode::DISABLED);
    // No seat has the number -1, so tests of a seat against the local one, as in
    // _update_spell_panel_visibility, fail for each seat.
    _local_seat = -1;
    _ports.views->picture_replay_begins(*this, _spectating.picture_replay());
    MapRegistry& reg = _ports.registry ? *_ports.registry : MapRegistry::instance();
    if (reg.has_meta(MapRegistry::REPLAY_SEEK_SECONDS)) {
        // The mark is used up when it is read, so a later replay start does not see it again.
        reg.remove_meta(MapRegistry::REPLAY_SEEK_SECONDS);
        _phase_label = "RECORDED PICTURE (made by another version)";
    }
}

Creature* Game::_replay_spawn_creature(const SpellPtr& spell, int owner) {
    // The range is checked first because the owner is used below to look up the colour.
    if (owner < 0 || owner >= seat_count()) return nullptr;
    if (!spell) {
        Log::error("Replay: a minion without its summon record; not shown");
        return nullptr;
    }
    MinionMaker::ReplayFields f;
    f.owner_player_index = owner;
    f.creature_hp = spell->creature_hp;
    // Both values come from the spell's creature_hp, so the minion starts at full health: a spell
    // with 40 gives 40 of 40.
    f.creature_max_hp = spell->creature_hp;
    f.creature_size = spell->creature_size;
    f.health_display_multiplier = spell->creature_health_display_multiplier;
    f.hitbox_rect = Vec2{spell->creature_hitbox_rect.x, spell->creature_hitbox_rect.y};
    f.player_color = MinionMaker::owner_colour(*this, owner);
    f.creature_type_id = spell->creature_type_id;
    f.is_flying = spell->creature_is_flying;
    f.puff_body = spell->creature_puff_body;
    f.summon_spell = spell;
    return MinionMaker::replay(*this, *this, f);
}

void Game::_record(const std::string& kind, const nlohmann::json& args) {
    // Without a recorder the note is dropped before it reaches the event stream.
    if (_recorder) _events->add(MatchNoted{kind, args});
}

void GameCombat::_record_boom(Point2 pos, const Spell* spell) {
    // Needs both a recorder and views on the events; with either missing, no event is built.
    if (_game.recorder() && _game.events().has_views())
        _game.events().add(BoomRecorded{pos.x, pos.y, ShownSpell::of(spell)});
}

}  // namespace qel

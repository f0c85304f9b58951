// The lasting rules' and smoke seams of the combat side: the smoke and
// night over the match's units, and what the lasting effects ask of the
// match (map events, the turn's opening, buffs, the bars and the HUD).

#include "match/GameCombat.h"

#include "core/Loadout.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "match/SmokeView.h"
#include "units/Player.h"

namespace qel {

SmokeCombat& GameCombat::_smoke() {
    // Sides follow the match's seating (team play may be set after start-up).
    smoke.team_mode = _game.state().team_mode;
    smoke.teams = _game.state().player_teams;
    return smoke;
}

void GameCombat::_bind_smoke_sources() {
    smoke.clouds = [this]() {
        const auto read = rules().clouds;
        return read ? read(*this) : std::vector<SmokeCloud>{};
    };
    smoke.night = [this]() {
        const auto read = rules().night;
        return read && read(*this);
    };
}

void GameCombat::_smoke_turn_start(int seat) { _smoke().turn_start(seat); }

bool GameCombat::_smoke_hidden(const UnitRef& unit) { return _smoke().hidden(unit); }

void GameCombat::_smoke_end_vanish(const UnitRef& unit) { _smoke().end_vanish(unit); }

bool GameCombat::_smoke_hidden_from(const UnitRef& caster, const UnitRef& unit) {
    const bool hidden = _smoke().hidden_from(caster, unit);
    // The damage step asks with the target first (its side) and the attacker second.
    _seen_hit = {caster.seat(), unit.seat(), hidden};
    return hidden;
}

void GameCombat::_smoke_struck(const UnitRef& caster) { _smoke().struck(caster); }

bool GameCombat::_smoke_marked_by(const UnitRef& unit, const UnitRef& caster) {
    return _smoke().marked_by(unit, caster);
}

bool GameCombat::_map_events_started() const {
    return map_events && map_events->active(_game) && map_events->has_started(_game);
}

bool GameCombat::_turn_opening() const { return _game.turns().opening(); }

int GameCombat::_buff_count(int seat, const std::string& type) const {
    const auto it = seat_tables.player_buffs.find(seat);
    if (it == seat_tables.player_buffs.end()) return 0;
    int n = 0;
    for (const SeatTables::Buff& b : it->second)
        if (b.type == type) ++n;
    return n;
}

void GameCombat::_refresh_spell_bar(int seat) { _game.spell_bars().refresh_spellbook(seat); }

void GameCombat::_update_hud() { _game.hud().update(); }

}  // namespace qel

// What the units show and sound: the bank entries they keep come from the
// presentation (none headless, so the records' own sounds stand); the sounds
// they play and the familiars' arcane bursts are events for the views.
#include "match/Game.h"
#include "match/MatchPresentation.h"
#include "units/Player.h"

namespace qel {

namespace {

// The bank's answer, none when the match has no presentation.
template <class Ask>
OptSound from_bank(const std::shared_ptr<MatchPresentation>& bank, Ask ask) {
    return bank ? ask(*bank) : std::nullopt;
}

}  // namespace

OptSound Game::unit_sound(int id) const {
    return from_bank(_ports.presentation, [&](const MatchPresentation& p) { return p.bank_sound(id); });
}

OptSound Game::familiar_charge_sound(int familiar) const {
    return from_bank(_ports.presentation, [&](const MatchPresentation& p) { return p.bank_familiar_charge(familiar); });
}

OptSound Game::fist_sound(int state) const {
    return from_bank(_ports.presentation, [&](const MatchPresentation& p) { return p.bank_fist(state); });
}

OptSound Game::_charge_sound_for(const Spell& spell) const {
    return from_bank(_ports.presentation, [&](const MatchPresentation& p) { return p.charge_sound_for(spell); });
}

void Game::play_sound(const SoundRef& sound, Vec2 at) { events().add(UnitSounded{at, sound, 1.0}); }

OptSound Game::original_unit_sound(int state, int kind) const {
    return from_bank(_ports.presentation, [&](const MatchPresentation& p) { return p.bank_unit_sound(state, kind); });
}

void Game::play_creature_sound(const SoundRef& sound, Vec2 at, double pitch) {
    events().add(UnitSounded{at, sound, pitch});
}

OptSound Game::jump_sound(bool high) const {
    return unit_sound(high ? Player::JUMP_UPWARDS_SOUND : Player::JUMP_FORWARDS_SOUND);
}

void Game::spawn_arcane_effect(Vec2 at) { events().add(BurstShown{at, {}, 1.0}); }

void Game::spawn_tower_smoke(Vec2 at) { events().add(TowerSmokeShown{at}); }

}  // namespace qel

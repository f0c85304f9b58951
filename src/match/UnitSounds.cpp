/*
 * Answers sound lookups and turns requests to play or show something into events. The lookups go
 * through from_bank to the match's presentation and come back empty when there is none, so callers
 * must handle an empty OptSound. The other methods only add an event to the Game's list and play
 * nothing themselves.
 */
#include "match/UnitSounds.h"

#include <memory>

#include "match/Game.h"
#include "match/MatchPresentation.h"
#include "units/Player.h"

namespace qel {

namespace {

// The bank's answer, none when the match has no presentation.
template <class Ask>
OptSound from_bank(const std::shared_ptr<MatchPresentation>& bank, Ask ask) {
    // Without a bank the question is never asked, so the lambdas may take a reference without a
    // null test of their own.
    return bank ? ask(*bank) : std::nullopt;
}

}  // namespace

OptSound UnitSounds::unit_sound(int id) const {
    return from_bank(_game.ports().presentation, [&](const MatchPresentation& p) { return p.bank_sound(id); });
}

OptSound UnitSounds::familiar_charge_sound(int familiar) const {
    return from_bank(_game.ports().presentation,
                     [&](const MatchPresentation& p) { return p.bank_familiar_charge(familiar); });
}

OptSound UnitSounds::fist_sound(int state) const {
    return from_bank(_game.ports().presentation, [&](const MatchPresentation& p) { return p.bank_fist(state); });
}

OptSound UnitSounds::original_unit_sound(int state, int kind) const {
    return from_bank(_game.ports().presentation,
                     [&](const MatchPresentation& p) { return p.bank_unit_sound(state, kind); });
}

OptSound UnitSounds::jump_sound(bool high) const {
    // Going through unit_sound gives this the same empty answer in a match without a presentation.
    return unit_sound(high ? Player::JUMP_UPWARDS_SOUND : Player::JUMP_FORWARDS_SOUND);
}

OptSound UnitSounds::charge_sound_for(const Spell& spell) const {
    return from_bank(_game.ports().presentation, [&](const MatchPresentation& p) { return p.charge_sound_for(spell); });
}

void UnitSounds::play_sound(const SoundRef& sound, Vec2 at, double pitch) {
    _game.events().add(UnitSounded{at, sound, pitch});
}

void UnitSounds::spawn_arcane_effect(Vec2 at) { _game.events().add(BurstShown{at, {}, 1.0}); }

void UnitSounds::spawn_tower_smoke(Vec2 at) { _game.events().add(TowerSmokeShown{at}); }

}  // namespace qel

#pragma once
// What the match shows and sounds, as the controller and its combat side
// report it: music, interface and pick sounds, and the one-shot looks of
// blasts, unit effects, bursts and crackles. The default answers nothing,
// so a match without presentation (headless hosts, re-simulation, tests)
// plays exactly as one with it. Every call is made after the rule it follows
// has decided; nothing here returns a value to the simulation, and an
// implementation never draws from the shared random sequence.

#include <memory>

#include "combat/ProjectileFlightSound.h"
#include "core/Spell.h"
#include "core/Vec2.h"
#include "units/SoundRef.h"

namespace qel {

class Game;

class MatchPresentation {
public:
    virtual ~MatchPresentation() = default;

    // --- the controller's points ---------------------------------------------
    // Start-up, once the arena is loaded.
    virtual void start_music(Game& g) { (void)g; }
    // The first turn opened (its forms applied, its seat settled).
    virtual void first_turn_opened(Game& g) { (void)g; }
    // An interface sound by its bank id; who hears it is the sound's rule.
    virtual void ui_sound(Game& g, int id) {
        (void)g;
        (void)id;
    }
    // A spell was picked for the current turn.
    virtual void pick_sound(Game& g, const Spell* spell) {
        (void)g;
        (void)spell;
    }
    // All sound muted (a replay's fast-forward) or back.
    virtual void set_master_mute(Game& g, bool on) {
        (void)g;
        (void)on;
    }

    // --- the combat side's looks and sounds ----------------------------------------
    // A spell's explosion animation at a point (sound: its impact sound too).
    virtual void explosion_at(Game& g, Vec2 at, const Spell& spell, bool with_sound) {
        (void)g;
        (void)at;
        (void)spell;
        (void)with_sound;
    }
    // The spell's unit effect at a summoned or removed minion.
    virtual void unit_puff(Game& g, Vec2 at, const Spell& spell) {
        (void)g;
        (void)at;
        (void)spell;
    }
    // The 8-frame burst (the arcane sheet at size 1 unless given).
    virtual void burst_at(Game& g, Vec2 at, const char* sheet = nullptr, double size = 1.0) {
        (void)g;
        (void)at;
        (void)sheet;
        (void)size;
    }
    virtual void light_burst(Game& g, Vec2 at) {
        (void)g;
        (void)at;
    }
    virtual void frost_puff(Game& g, Vec2 at) {
        (void)g;
        (void)at;
    }
    // A walking clock tower's puff of smoke (its place drawn by the rule).
    virtual void tower_smoke(Game& g, Vec2 at) {
        (void)g;
        (void)at;
    }
    // One crackle; velocity in sixteenths of a pixel per 50 Hz step.
    virtual void lightning_crackle(Game& g, Vec2 at, Vec2 velocity16) {
        (void)g;
        (void)at;
        (void)velocity16;
    }
    virtual void cast_sound(Game& g, Vec2 at, const Spell& spell) {
        (void)g;
        (void)at;
        (void)spell;
    }
    virtual void impact_sound(Game& g, Vec2 at, const Spell& spell) {
        (void)g;
        (void)at;
        (void)spell;
    }
    // A summon's sound, played without the cast sound's repeat window.
    virtual void summon_sound(Game& g, Vec2 at, const Spell& spell) {
        (void)g;
        (void)at;
        (void)spell;
    }
    // A sound a unit carries (a minion's death), at its pitch.
    virtual void unit_sound(Game& g, Vec2 at, const SoundRef& sound, double pitch) {
        (void)g;
        (void)at;
        (void)sound;
        (void)pitch;
    }
    // A shot's flight sound, stepped by the shot and stopped when it ends;
    // null for none. `spell` is null for a shot made without a record.
    virtual std::unique_ptr<ProjectileFlightSound> flight_sound(Game& g, const SpellPtr& spell) {
        (void)g;
        (void)spell;
        return nullptr;
    }

    // --- the bank's sounds that units keep ------------------------------------
    // Sound references a unit carries and plays later: a minion's select,
    // death and hit sounds by its classic state (0, 1, 2), the unit bank's
    // jumps, steps and splash by id, a familiar's charge. Only sound reads
    // them; none by default, so the record's own sounds stand.
    virtual OptSound bank_unit_sound(int state, int which) const {
        (void)state;
        (void)which;
        return std::nullopt;
    }
    virtual OptSound bank_sound(int id) const {
        (void)id;
        return std::nullopt;
    }
    virtual OptSound bank_familiar_charge(int familiar) const {
        (void)familiar;
        return std::nullopt;
    }
    // The loop a pick of the spell charges with: its classic charge-up,
    // else its element's; none headless.
    virtual OptSound charge_sound_for(const Spell& spell) const {
        (void)spell;
        return std::nullopt;
    }
    // The water troll's fist by the troll's minion type.
    virtual OptSound bank_fist(int state) const {
        (void)state;
        return std::nullopt;
    }
    // A shot bounced; null for a shot without a record.
    virtual void bounce_sound(Game& g, Vec2 at, const Spell* spell) {
        (void)g;
        (void)at;
        (void)spell;
    }
};

}  // namespace qel

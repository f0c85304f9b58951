#pragma once
// The presentation of a match with looks and sound: the controller's and the
// combat side's reports turned into the match's sound (through MatchSound)
// and into effect nodes of its effects layer (through MatchFx). attach()
// gives a match its MatchFx child and this object as its presentation, and
// registers the drawing-only shot behaviours.
#include <cstdint>
#include <functional>
#include <memory>

#include "match/MatchPresentation.h"

namespace qel {

class MatchFx;

class GameFx : public MatchPresentation {
public:
    static constexpr const char* CLOCK_PUFF_SHEET = "Spells/Puff sprite sheets/clockworkpuff.png";
    // `wall_ms`: the sound's wall clock in milliseconds (null: the steady clock).
    static std::shared_ptr<GameFx> attach(Game& g, std::function<std::int64_t()> wall_ms = {});

    void start_music(Game& g) override;
    void first_turn_opened(Game& g) override;
    void ui_sound(Game& g, int id) override;
    void pick_sound(Game& g, const Spell* spell) override;
    void set_master_mute(Game& g, bool on) override;

    void explosion_at(Game& g, Vec2 at, const Spell& spell, bool with_sound) override;
    void unit_puff(Game& g, Vec2 at, const Spell& spell) override;
    void burst_at(Game& g, Vec2 at, const char* sheet = nullptr, double size = 1.0) override;
    void light_burst(Game& g, Vec2 at) override;
    void frost_puff(Game& g, Vec2 at) override;
    void tower_smoke(Game& g, Vec2 at) override;
    void lightning_crackle(Game& g, Vec2 at, Vec2 velocity16) override;
    void cast_sound(Game& g, Vec2 at, const Spell& spell) override;
    void impact_sound(Game& g, Vec2 at, const Spell& spell) override;
    void summon_sound(Game& g, Vec2 at, const Spell& spell) override;
    void unit_sound(Game& g, Vec2 at, const SoundRef& sound, double pitch) override;
    void bounce_sound(Game& g, Vec2 at, const Spell* spell) override;
    std::unique_ptr<ProjectileFlightSound> flight_sound(Game& g, const SpellPtr& spell) override;
    OptSound bank_unit_sound(int state, int which) const override;
    OptSound bank_sound(int id) const override;
    OptSound bank_familiar_charge(int familiar) const override;
    OptSound bank_fist(int state) const override;
    OptSound charge_sound_for(const Spell& spell) const override;
};

}  // namespace qel

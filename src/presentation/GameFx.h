#pragma once
// The presentation of a match with looks and sound: the match's events
// turned, after each tick, into the match's sound (through MatchSound) and
// into effect nodes of its effects layer (through MatchFx), and the sound
// bank the match asks for the references its units keep. attach() gives a
// match its MatchFx child, this object as its presentation and as a view of
// its events, and registers the drawing-only shot behaviours.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "match/MatchEventLog.h"
#include "match/MatchPresentation.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class MatchFx;

class GameFx : public MatchPresentation, public MatchEventView {
public:
    static constexpr const char* CLOCK_PUFF_SHEET = "Spells/Puff sprite sheets/clockworkpuff.png";
    // `wall_ms`: the sound's wall clock in milliseconds (null: the steady clock).
    static std::shared_ptr<GameFx> attach(Game& g, std::function<std::int64_t()> wall_ms = {});

    explicit GameFx(Game& g);

    void drain(std::span<const MatchEvent> events) override;

    std::unique_ptr<ProjectileFlightSound> flight_sound(Game& g, const SpellPtr& spell, double volume_db) override;
    OptSound bank_unit_sound(int state, int which) const override;
    OptSound bank_sound(int id) const override;
    OptSound bank_familiar_charge(int familiar) const override;
    OptSound bank_fist(int state) const override;
    OptSound charge_sound_for(const Spell& spell) const override;

private:
    ObjectRef<Game> _game;
};

}  // namespace qel

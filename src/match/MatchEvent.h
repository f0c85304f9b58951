#pragma once
// What the match tells its views (looks, sound, awards, the recorder), as
// values. The simulation appends an event the moment its rule has decided;
// the views read the tick's events after the tick, each through a visitor
// that names every kind (see MatchEventLog), so a new kind that a view does
// not handle fails to compile, and nothing a view does reaches the tick.
//
// Events hold values only: seats, positions, amounts, and spell records as
// shared copies (a shot's own record may be freed with the shot before the
// drain).

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "match/ShownSpell.h"
#include "match/TallyEvent.h"
#include "units/SoundRef.h"

namespace qel {

// --- the controller's points -----------------------------------------------------
struct MusicStarted {};
// The first turn opened; `seat` is its seat (the themes read forms from it).
struct FirstTurnOpened {
    int seat = 0;
};
// An interface sound by its bank id, during `seat`'s turn (who hears it is
// the sound's rule).
struct UiSoundPlayed {
    int id = 0;
    int seat = 0;
};
struct SpellPicked {
    ShownSpell spell;
    int seat = 0;
};
// The flame form's theme takes over the match's music.
struct FlameThemePlayed {};
// All sound muted (a replay's fast-forward) or back.
struct MasterMuteSet {
    bool on = false;
};

// --- looks at a point of the world -------------------------------------------------
// A spell's explosion (with its impact sound when `with_sound`).
struct ExplosionShown {
    Vec2 at;
    ShownSpell spell;
    bool with_sound = false;
};
// The spell's unit effect at a summoned or removed minion.
struct UnitPuffShown {
    Vec2 at;
    ShownSpell spell;
};
// The 8-frame burst; an empty sheet is the arcane one.
struct BurstShown {
    Vec2 at;
    std::string sheet;
    double size = 1.0;
};
struct LightBurstShown {
    Vec2 at;
};
// A frost puff; velocity in sixteenths of a pixel per step, falling when `falls`.
struct FrostPuffShown {
    Vec2 at;
    Vec2 velocity16;
    bool falls = false;
};
// A drifting puff of the puff sheet's row for `kind` (fire, smoke, stone, ...),
// from `age` and `frame` (below 0: it shows after as many frame advances),
// falling when `falls`.
struct PuffShown {
    // The rows' kinds the match itself names.
    static constexpr int FIRE = 87;
    static constexpr int SMOKE = 88;
    static constexpr int FROST = 95;
    static constexpr int STONE = 104;
    static constexpr int VINE = 129;
    static constexpr int CLOCKWORK = 166;
    int kind = 0;
    Vec2 at;
    Vec2 velocity;
    int age = 0;
    bool falls = false;
    int frame = 0;
};
// A flame crown's fire puff, drifting with the velocity (pixels per step).
struct FirePuffShown {
    Vec2 at;
    Vec2 velocity;
};
// A bolt from the sky, shown for `life_ticks`; a breath's bolt (a dragon's)
// looks its own and starts at `start_age`.
struct BoltShown {
    Vec2 from;
    Vec2 to;
    int life_ticks = 0;
    bool breath = false;
    int start_age = 0;
};
// A walking clock tower's puff of smoke.
struct TowerSmokeShown {
    Vec2 at;
};
// One crackle; velocity in sixteenths of a pixel per 50 Hz step.
struct CrackleShown {
    Vec2 at;
    Vec2 velocity16;
};

// --- sounds at a point --------------------------------------------------------------
struct CastSounded {
    Vec2 at;
    ShownSpell spell;
};
struct ImpactSounded {
    Vec2 at;
    ShownSpell spell;
};
// A summon's sound, without the cast sound's repeat window.
struct SummonSounded {
    Vec2 at;
    ShownSpell spell;
};
// A sound a unit carries (a minion's death, a jump), at its pitch.
struct UnitSounded {
    Vec2 at;
    SoundRef sound;
    double pitch = 1.0;
};
struct BounceSounded {
    Vec2 at;
    ShownSpell spell;
};
// A sound of the spell bank by its id, on the match's screen.
struct SpellSoundPlayed {
    int id = 0;
};

// --- the recording ---------------------------------------------------------------------
// A blast at a point of the world, with the record that made it.
struct BoomRecorded {
    double x = 0.0;
    double y = 0.0;
    ShownSpell spell;
};
// A recorded match event: its kind and arguments ("end" closes the file).
struct MatchNoted {
    std::string kind;
    nlohmann::json args;
};

// --- the tally ------------------------------------------------------------------------------
// One of the awards' and the achievements' kinds (TallyEvent).
struct TallyNoted {
    TallyEvent what;
};

// --- looks the combat side sends ----------------------------------------------------
// A drain payout's heal orb, flying from the blast to where the healed caster
// stood when it was paid.
struct HealOrbSent {
    Vec2 from;
    Vec2 to;
};
// A glow disc laid behind a shot: its radius, its colour (0..1 each) and how
// fast it fades (counter steps per step, out of 250).
struct GlowTrailShown {
    Vec2 at;
    float radius = 0.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    int step = 0;
};

using MatchEvent =
    std::variant<MusicStarted, FirstTurnOpened, UiSoundPlayed, SpellPicked, FlameThemePlayed, MasterMuteSet,
                 ExplosionShown, UnitPuffShown, BurstShown, LightBurstShown, FrostPuffShown, PuffShown, FirePuffShown,
                 BoltShown, TowerSmokeShown, CrackleShown, CastSounded, ImpactSounded, SummonSounded, UnitSounded,
                 BounceSounded, SpellSoundPlayed, BoomRecorded, MatchNoted, TallyNoted, HealOrbSent, GlowTrailShown>;

// --- what a view's visitor must be ------------------------------------------------------
// A handler that says "nothing to do" for each kind named, so a view lists
// what it leaves out instead of catching every kind with a template.
template <class Kind>
struct IgnoredKind {
    void operator()(const Kind&) const {}
};
template <class... Kinds>
struct IgnoredKinds : IgnoredKind<Kinds>... {
    using IgnoredKind<Kinds>::operator()...;
};

namespace match_event_detail {
struct NotAKind {};
template <class Visitor, class Variant>
struct HandlesEach;
template <class Visitor, class... Kinds>
struct HandlesEach<Visitor, std::variant<Kinds...>>
    : std::bool_constant<(std::is_invocable_v<Visitor&, const Kinds&> && ...)> {};
}  // namespace match_event_detail

// True when the visitor has a handler for every kind and no catch-all.
template <class Visitor>
inline constexpr bool handles_every_match_event = match_event_detail::HandlesEach<Visitor, MatchEvent>::value &&
                                                  !std::is_invocable_v<Visitor&, const match_event_detail::NotAKind&>;
// The same for the tally's kinds.
template <class Visitor>
inline constexpr bool handles_every_tally_event = match_event_detail::HandlesEach<Visitor, TallyEvent>::value &&
                                                  !std::is_invocable_v<Visitor&, const match_event_detail::NotAKind&>;

}  // namespace qel

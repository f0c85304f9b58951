/*
 * Sorts a batch of match events in two steps: the outer visitor drops the kinds that do not matter
 * here and unwraps the tally notes, and the inner one turns each note into calls on the awards,
 * the achievement log or both. The visitors hold only references and live for one drain() call, so
 * everything that lasts between batches is in the two shared objects.
 */
#include "progression/MatchTally.h"

namespace qel {

namespace {

// Where a note concerns both objects, the awards are told before the log, so that whatever the log
// looks up there already includes this event. Keep that order when adding a handler.
struct TallyVisitor {
    Achievements::Log& log;
    Awards& awards;

    void operator()(const TallySeated& e) const { awards.setup(e.seats); }
    void operator()(const TallyTurnOpened& e) const {
        awards.start_turn(e.healths);
        log.turn_start(e.seat, e.turn_number, e.now);
    }
    void operator()(const TallyTurnClosed& e) const {
        awards.end_turn(e.seat);
        log.turn_end(e.now);
    }
    void operator()(const TallyCastApplied&) const { awards.cast_applied(); }
    void operator()(const TallyWendrelFell& e) const {
        awards.wendrel_died(e.fallen_seat, e.current_seat);
        log.died(e.fallen_seat, e.current_seat, e.turn_number, e.x, e.wet);
    }
    void operator()(const TallyMatchEnded& e) const { log.match_ended(e.winner, e.now); }
    void operator()(const TallyHeight& e) const { log.height(e.seat, e.y); }
    void operator()(const TallyBlastCaught& e) const {
        // The automatic flag is not an argument of the call below, so it is set anew just before
        // it; otherwise the value left by an earlier blast or damage note would still stand.
        awards.set_auto_fired(e.automatic);
        awards.blast_caught(e.attacker, e.dealt);
    }
    void operator()(const TallyDamage& e) const {
        awards.set_auto_fired(e.automatic);
        awards.damage(e.attacker, e.amount, e.target_wendrel, e.target_survives, e.target_is_tree, e.by_imp_arrow,
                      e.by_dragon, e.by_minion);
    }
    void operator()(const TallyHealed& e) const { awards.healed(e.seat, e.amount); }
    void operator()(const TallySummoned& e) const { awards.summoned(e.seat, e.how_many); }
    void operator()(const TallyMonkeyDied& e) const { awards.monkey_died(e.killer); }
    void operator()(const TallyHit& e) const {
        // The spell goes on as a plain pointer and may be null here, unlike in the cast handler
        // below.
        log.hit(e.target, e.attacker, e.spell.get(), e.caster_x, e.by_minion, e.automatic, e.amount, e.details);
    }
    void operator()(const TallyMinionHurt& e) const { log.hurt_minion(e.owner, e.amount); }
    void operator()(const TallyDrained& e) const { log.drained(e.seat, e.amount); }
    void operator()(const TallySpellCast& e) const {
        // The log takes the spell by reference, so a note without a spell is dropped rather than
        // dereferenced.
        if (const Spell* spell = e.spell.get()) log.cast(e.seat, *spell, e.moment);
    }
    void operator()(const TallyRaised& e) const { log.raised_kind(e.caster, e.minion_kind, e.carries_other_rider); }
    void operator()(const TallySunk& e) const { awards.sunk(e.seat); }
    void operator()(const TallySank& e) const { log.sank(e.seat, e.kinds); }
    void operator()(const TallyJumped& e) const { awards.jumped(e.seat); }
    void operator()(const TallyStepped& e) const { awards.stepped(e.seat, e.steps); }
    void operator()(const TallyJarDestroyed& e) const { log.jar_destroyed(e.owner, e.by); }
};
// A new kind of tally note stops the build here until it gets a handler.
static_assert(handles_every_tally_event<TallyVisitor>);

// Every other kind is the screen's or the recorder's.
struct TallyOnly
    : IgnoredKinds<MusicStarted, FirstTurnOpened, UiSoundPlayed, SpellPicked, FlameThemePlayed, MasterMuteSet,
                   FirePuffShown, ExplosionShown, UnitPuffShown, BurstShown, LightBurstShown, FrostPuffShown, PuffShown,
                   BoltShown, TowerSmokeShown, CrackleShown, CastSounded, ImpactSounded, SummonSounded, UnitSounded,
                   BounceSounded, SpellSoundPlayed, BoomRecorded, MatchNoted, HealOrbSent, GlowTrailShown> {
    using IgnoredKinds::operator();
    // A reference, so the inner visitor must outlive this one; drain() declares it first for that
    // reason.
    const TallyVisitor& tally;
    void operator()(const TallyNoted& e) const { std::visit(tally, e.what); }
};
// A new match event must be handled above or added to the ignored list, so that none is skipped
// unnoticed. The using line keeps the inherited empty handlers visible beside the one declared
// here.
static_assert(handles_every_match_event<TallyOnly>);

}  // namespace

void MatchTally::drain(std::span<const MatchEvent> events) {
    const TallyVisitor tally{*_log, *_awards};
    // The empty braces initialise the base class, and the second value binds the reference.
    const TallyOnly visitor{{}, tally};
    for (const MatchEvent& e : events) std::visit(visitor, e);
}

}  // namespace qel

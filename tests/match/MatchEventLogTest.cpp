/*
 * Tests the log that carries a match's events to its views, first at compile time and then at run
 * time. Static assertions pin which visitors count as complete, so a kind added without a handler
 * stops the build. The run-time tests attach a view that turns each event into a word, and compare
 * the words to see order, single delivery and the bound. Events reach a view only when the log is
 * drained; the last test shows that a match does this once at the end of a tick. A view has to be
 * attached before an event is added, since a log without views keeps nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MatchRig.h"
#include "match/Game.h"
#include "match/MatchEventLog.h"

namespace qel {
namespace {

// Names the kind of every event it reads, in order.
struct KindNames : IgnoredKinds<> {
    // A reference, so the const call operators can still append to the caller's list, and the
    // words outlive the visitor, which is built anew for each drain.
    std::vector<std::string>& out;
    void operator()(const MusicStarted&) const { out.push_back("music"); }
    void operator()(const FirstTurnOpened&) const { out.push_back("first turn"); }
    // Events with a payload put part of it into the word, which lets a test tell two events of one
    // kind apart and see that the data came through.
    void operator()(const UiSoundPlayed& e) const { out.push_back("ui " + std::to_string(e.id)); }
    void operator()(const SpellPicked&) const { out.push_back("pick"); }
    void operator()(const FlameThemePlayed&) const { out.push_back("flame theme"); }
    void operator()(const MasterMuteSet&) const { out.push_back("mute"); }
    void operator()(const FirePuffShown&) const { out.push_back("fire puff"); }
    void operator()(const ExplosionShown&) const { out.push_back("explosion"); }
    void operator()(const UnitPuffShown&) const { out.push_back("puff"); }
    void operator()(const BurstShown& e) const { out.push_back("burst " + std::to_string(static_cast<int>(e.at.x))); }
    void operator()(const LightBurstShown&) const { out.push_back("light"); }
    void operator()(const FrostPuffShown&) const { out.push_back("frost"); }
    void operator()(const PuffShown&) const { out.push_back("puff of a kind"); }
    void operator()(const BoltShown&) const { out.push_back("bolt"); }
    void operator()(const SpellSoundPlayed&) const { out.push_back("spell sound"); }
    void operator()(const TowerSmokeShown&) const { out.push_back("smoke"); }
    void operator()(const CrackleShown&) const { out.push_back("crackle"); }
    void operator()(const CastSounded&) const { out.push_back("cast"); }
    void operator()(const ImpactSounded&) const { out.push_back("impact"); }
    void operator()(const SummonSounded&) const { out.push_back("summon"); }
    void operator()(const UnitSounded&) const { out.push_back("unit sound"); }
    void operator()(const BounceSounded&) const { out.push_back("bounce"); }
    void operator()(const BoomRecorded&) const { out.push_back("boom"); }
    void operator()(const MatchNoted& e) const { out.push_back("noted " + e.kind); }
    void operator()(const TallyNoted&) const { out.push_back("tally"); }
    void operator()(const HealOrbSent&) const { out.push_back("heal orb"); }
    void operator()(const GlowTrailShown&) const { out.push_back("glow trail"); }
};
// IgnoredKinds<> is empty here, so nothing is skipped silently: each kind needs an operator above
// or this line fails to compile.
static_assert(handles_every_match_event<KindNames>);

// A visitor that forgets a kind, or catches every kind with a template, is refused.
struct ForgetsOne : IgnoredKinds<MusicStarted, FirstTurnOpened, UiSoundPlayed, SpellPicked, MasterMuteSet,
                                 ExplosionShown, UnitPuffShown, BurstShown, LightBurstShown, FrostPuffShown, PuffShown,
                                 BoltShown, TowerSmokeShown, CrackleShown, CastSounded, ImpactSounded, SummonSounded,
                                 UnitSounded, BounceSounded, SpellSoundPlayed, BoomRecorded> {};
// FlameThemePlayed, for one, is not in the list, and one uncovered kind is enough to make the
// check false.
static_assert(!handles_every_match_event<ForgetsOne>);
// std::visit would accept this visitor and swallow a newly added kind without a word, so merely
// being callable with each kind must not satisfy the check.
struct CatchesAll {
    template <class K>
    void operator()(const K&) const {}
};
static_assert(!handles_every_match_event<CatchesAll>);
// The tally's kinds are checked the same way, apart from the screen's.
struct TallyForgetsOne : IgnoredKinds<TallySeated, TallyTurnOpened, TallyTurnClosed, TallyCastApplied, TallyWendrelFell,
                                      TallyMatchEnded, TallyHeight, TallyBlastCaught, TallyDamage, TallyHealed,
                                      TallySummoned, TallyMonkeyDied, TallyHit, TallyMinionHurt, TallyDrained,
                                      TallySpellCast, TallyRaised, TallySunk, TallySank, TallyJumped, TallyStepped> {};
// TallyJarDestroyed is the kind left out; the next struct adds it and the check turns true.
static_assert(!handles_every_tally_event<TallyForgetsOne>);
// Both bases bring call operators, and a name found in two bases is ambiguous in C++. The using
// lines put them into one overload set; without them no call would resolve.
struct TallyNamesAll : TallyForgetsOne, IgnoredKind<TallyJarDestroyed> {
    using TallyForgetsOne::operator();
    using IgnoredKind<TallyJarDestroyed>::operator();
};
static_assert(handles_every_tally_event<TallyNamesAll>);
static_assert(!handles_every_tally_event<CatchesAll>);

// Counts the calls as well as the events, because a drain may hand over an empty span and still
// has to be noticed.
struct Names : MatchEventView {
    std::vector<std::string> seen;
    int drains = 0;
    void drain(std::span<const MatchEvent> events) override {
        ++drains;
        // Aggregate initialisation: the inner braces are the empty base, and seen is bound to the
        // reference member.
        KindNames visit{{}, seen};
        for (const MatchEvent& e : events) std::visit(visit, e);
    }
};

TEST(MatchEventLog, EveryViewReadsTheEventsInOrderOnceAndTheLogEmpties) {
    MatchEventLog log;
    log.add(MusicStarted{});
    EXPECT_TRUE(log.pending().empty()) << "nobody listens: nothing kept";
    auto a = std::make_shared<Names>();
    auto b = std::make_shared<Names>();
    log.attach(a);
    log.attach(b);
    // The same view a second time: it must be recognised, or a would read each event twice and the
    // count would be 3.
    log.attach(a);
    EXPECT_EQ(log.view_count(), 2u);
    log.add(BurstShown{{1, 0}, {}, 1.0});
    log.add(UiSoundPlayed{222, 0});
    log.add(MatchNoted{"turn", nlohmann::json::array({1})});
    log.drain();
    // The number after burst is the x of its position, 1, and the one after ui is the sound's id.
    const std::vector<std::string> want = {"burst 1", "ui 222", "noted turn"};
    EXPECT_EQ(a->seen, want);
    EXPECT_EQ(b->seen, want);
    EXPECT_TRUE(log.pending().empty());
    log.drain();
    EXPECT_EQ(a->seen.size(), 3u) << "a drained log hands nothing twice";
    // Detaching goes by the raw address. The test still owns b, so its list can be read afterwards
    // to show that it stayed at three.
    log.detach(b.get());
    log.add(FrostPuffShown{});
    log.drain();
    EXPECT_EQ(a->seen.back(), "frost");
    EXPECT_EQ(b->seen.size(), 3u);
}

TEST(MatchEventLog, ATickThatFloodsTheLogKeepsItsBound) {
    MatchEventLog log;
    auto v = std::make_shared<Names>();
    // Without a view the log would discard the events at once and the bound would never be
    // reached.
    log.attach(v);
    // Five more than fit: the surplus is refused and counted, and what was already pending stays.
    // The drain then sets the count back to 0, so it speaks of one filling of the log and not of
    // its whole life.
    for (std::size_t i = 0; i < MatchEventLog::MAX_EVENTS + 5; ++i) log.add(LightBurstShown{});
    EXPECT_EQ(log.pending().size(), MatchEventLog::MAX_EVENTS);
    EXPECT_EQ(log.dropped(), 5u);
    log.drain();
    EXPECT_EQ(v->seen.size(), MatchEventLog::MAX_EVENTS);
    EXPECT_EQ(log.dropped(), 0u);
}

TEST(MatchEventLog, ASpellCarriedByAnEventOutlivesItsRecord) {
    auto record = std::make_unique<Spell>();
    record->spell_name = "Fire Ball";
    const ShownSpell shown = ShownSpell::of(record.get());
    // Taken as a number while the record still lives. After the reset the address may be compared
    // as an integer but never followed.
    const std::uintptr_t identity = reinterpret_cast<std::uintptr_t>(record.get());
    record.reset();
    // The record is gone by now, so the name can only come from a copy that the event holds. The
    // identity stays the old address and serves to tell spells apart, not to reach one.
    ASSERT_NE(shown.get(), nullptr);
    EXPECT_EQ(shown.get()->spell_name, "Fire Ball");
    EXPECT_EQ(shown.identity, identity);
    EXPECT_EQ(ShownSpell::of(static_cast<const Spell*>(nullptr)).get(), nullptr);
}

TEST(MatchEventLog, AMatchDrainsWhatItToldAfterEachTickOfItsTree) {
    auto log = std::make_shared<MatchEventLog>();
    auto view = std::make_shared<Names>();
    // Attached before the rig is built, since the music is told while the match starts and would
    // otherwise be lost.
    log->attach(view);
    // The factory captures the shared pointer by value, so the log stays alive for as long as the
    // rig may call it.
    test::MatchRig rig(nlohmann::json{{"players", 2}, {"seed", 3}, {"turn_time", 0}}, test::flat_land(960, 480, 400),
                       {}, [log] { return std::make_unique<Game>(MatchRules{}, log); });
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(&rig.game->events(), log.get()) << "the match tells the log it was built with";
    EXPECT_NE(std::find(view->seen.begin(), view->seen.end(), "music"), view->seen.end());
    // Both counts are taken after the start, so the checks below measure one tick and nothing of
    // the opening.
    const int drains = view->drains;
    const std::size_t seen = view->seen.size();
    // The smoke is told through the units' interface to the match, from outside a tick, as a call
    // between two ticks would be.
    UnitMatch& units = *rig.game;
    units.spawn_tower_smoke({4, 5});
    EXPECT_EQ(view->seen.size(), seen) << "not before the tick ends";
    rig.tick(1);
    ASSERT_GT(view->seen.size(), seen);
    // The old size is the index of the first new word. The tick may add events of its own, but
    // they must come after the smoke.
    EXPECT_EQ(view->seen[seen], "smoke") << "told before the tick: first of its drain";
    EXPECT_EQ(view->drains, drains + 1);
    EXPECT_TRUE(log->pending().empty());
}

}  // namespace
}  // namespace qel

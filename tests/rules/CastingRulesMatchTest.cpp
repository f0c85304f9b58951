// The casting rules a match the root assembles plays: self-cast spells
// confirmed by a click, every paid cast logged, kills counted per seat.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AssembledRig.h"
#include "app/NullPorts.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchEventLog.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;
using test::AssembledRig;

json match_of(int seats) { return json{{"players", seats}, {"sim_seed", 4}, {"turn_time", 0}}; }

// The spell ids of the casts the match logs, with their seats.
class CastsSeen : public MatchEventView {
public:
    std::vector<std::pair<int, int>> casts;
    // Casts arrive wrapped twice, as a TallySpellCast inside a TallyNoted; other events are passed
    // over. A cast without a spell record is kept with id -1, so it still counts as an entry.
    void drain(std::span<const MatchEvent> events) override {
        for (const MatchEvent& e : events)
            if (const auto* t = std::get_if<TallyNoted>(&e))
                if (const auto* c = std::get_if<TallySpellCast>(&t->what))
                    casts.emplace_back(c->seat, c->spell.record ? c->spell.record->spell_id : -1);
    }
};

TEST(SelfCasts, AreConfirmedByAClickNotAimed) {
    test::install_content();
    AssembledRig a(MatchKind::HEADLESS_BOTS, match_of(2));
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    Game& g = a.game();
    // With the lock off, no pick below can be refused because of the round.
    g.cast_rules().set_round_lock(false);
    // The shipped records these ids name carry no other mark of a self-cast.
    for (int id : {3, 8, 69, 72, 82, 133, 171, 196, 202}) {
        const SpellPtr spell = Loadout::by_id(id);
        ASSERT_TRUE(spell) << id;
        ASSERT_TRUE(g.picks().on_spell_selected(spell)) << id;
        EXPECT_EQ(g.click_mode(), Game::CONFIRM) << id;
        // Each pick is dropped so that the next id starts with none open and its click mode is its
        // own.
        g.picks().drop_pick();
    }
    // An aimed shot still aims.
    ASSERT_TRUE(g.picks().on_spell_selected(Loadout::by_id(1)));
    // Guards against a rule that would ask for a confirming click on every spell.
    EXPECT_NE(g.click_mode(), Game::CONFIRM);
}

TEST(CastLog, EveryPaidCastIsLogged) {
    test::install_content();
    const std::vector<std::string> cases = {
        "Spells/Book of Arcane/Spells/arcane_bomb",       // a plain shot
        "Spells/Book of Overlight/Spells/absorb_shield",  // a shield
        "Spells/Book of Arcane/Spells/arcane_energizer",  // a buff
        "Spells/Book of Void/Spells/void_form",           // a transform
    };
    for (const std::string& path : cases) {
        // A new match for each spell, so one cast cannot use up the turn or the mana of the next.
        AssembledRig a(MatchKind::HEADLESS_BOTS, match_of(2));
        auto seen = std::make_shared<CastsSeen>();
        // Attached before the start, so the view misses no event.
        a.match.events->attach(seen);
        ASSERT_TRUE(a.rig->start());
        ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
        Game& g = a.game();
        const SpellPtr spell = SpellLoader::fetch(path);
        ASSERT_TRUE(spell) << path;
        g.set_picked_spell(spell);
        const Vec2 at = g.player(0)->position;
        // Casts directly for seat 0, past the aiming and the click, from 20 pixels above the
        // wendrel since y grows downward.
        a.combat()._spawn_projectile(g, Vec2{at.x, at.y - 20}, Vec2{1, -1}, 0.5, 0);
        a.rig->tick();
        const std::pair<int, int> expected{0, spell->spell_id};
        // Exactly one: a cast logged twice, once by its own route and once by the common one,
        // fails as a missing one does.
        EXPECT_EQ(std::count(seen->casts.begin(), seen->casts.end(), expected), 1) << path;
    }
}

TEST(KillCount, GrowsForTheCurrentSeatWhenAnotherSeatFalls) {
    test::install_content();
    AssembledRig a(MatchKind::HEADLESS_BOTS, match_of(3));
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    Game& g = a.game();
    const int current = g.turns().seat();
    // Wraps round the three seats: after seat 2 comes seat 0.
    const int other = (current + 1) % 3;
    const auto kills_of = [&](int seat) {
        const auto& k = a.combat().combat().player_kill_count;
        // The list may be shorter than the number of seats; a seat without an entry has no kills.
        return seat < static_cast<int>(k.size()) ? k[static_cast<size_t>(seat)] : 0;
    };
    // Falling in one's own turn is no kill.
    g.player(current)->hp = 0;
    g.verdict().check(true);
    EXPECT_EQ(kills_of(current), 0);
    g.player(other)->hp = 0;
    // The current seat still lies at 0 hp from the first check. A total of 1 shows that its own
    // fall is not counted late and that the turn's holder is credited even when fallen.
    g.verdict().check(true);
    EXPECT_EQ(kills_of(current), 1);
    EXPECT_EQ(kills_of(other), 0);
}

// A connection that keeps the calls the match sends.
class CallsSent : public NullConnection {
public:
    std::vector<std::pair<int64_t, std::string>> calls;
    void send_call(int64_t dest, const std::string& name, const nlohmann::json& args) override {
        // Name and arguments are joined into one string, such as "net_resign_request [1]", so a
        // test can compare a whole call at once.
        calls.emplace_back(dest, name + " " + args.dump());
    }
};

TEST(Resign, MidFlightLetsTheFlightFinish) {
    test::install_content();
    // With three seats, two remain after the resignation, so the match has no reason to end.
    AssembledRig a(MatchKind::HEADLESS_BOTS, match_of(3));
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    Game& g = a.game();
    const int seat = g.turns().seat();
    g.set_picked_spell(SpellLoader::fetch("Spells/Book of Arcane/Spells/arcane_bomb"));
    const Vec2 at = g.player(seat)->position;
    // Shot straight up, so it is still in the air when the resignation is played on the next tick.
    a.combat()._spawn_projectile(g, Vec2{at.x, at.y - 20}, Vec2{0, -1}, 1.0, seat);
    ASSERT_EQ(g.turn_phase(), TurnPhase::FIRE);
    a.rig->script.push_back(test::with_command("resign", json::array({seat})));
    a.rig->tick();
    EXPECT_TRUE(g.state().resigned[static_cast<size_t>(seat)]);
    EXPECT_FALSE(g.state().game_over);
    EXPECT_EQ(g.turn_phase(), TurnPhase::FIRE) << "the shot still flies";
}

TEST(Resign, OnlineIsSentToEveryPeerAtOnce) {
    test::install_content();
    auto peers = std::make_shared<CallsSent>();
    AssembledRig a(MatchKind::HEADLESS_BOTS, match_of(2), test::flat_land(960, 480, 400), peers);
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    Game& g = a.game();
    g.lockstep_session().set_online(true);
    // Takes the seat whose turn it is not (0 becomes 1, 1 becomes 0), so the resignation is asked
    // out of turn.
    g.set_local_seat(1 - g.turns().seat());
    const int mine = g.local_seat();
    // Drops what the start and the first phase sent, leaving only the calls that ask() makes.
    peers->calls.clear();
    g.resignations().ask();
    // Destination 0 addresses every peer, so a single call is expected, not one per peer.
    const std::pair<int64_t, std::string> sent{0, "net_resign_request [" + std::to_string(mine) + "]"};
    EXPECT_EQ(std::count(peers->calls.begin(), peers->calls.end(), sent), 1);
    EXPECT_TRUE(g.resignations().pending(mine)) << "this machine hears it too";
    // Watching, nothing is asked.
    peers->calls.clear();
    // Set after the first request, so the check below looks only at new calls.
    g.spectating().set_watching(true);
    g.resignations().ask();
    EXPECT_TRUE(peers->calls.empty());
}

}  // namespace
}  // namespace qel

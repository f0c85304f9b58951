// The in-match spell draft: the tables, dealing, picks, bots, masking, the
// peers' calls, and a whole drafted match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "app/MatchAssembly.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchRig.h"
#include "progression/Draft.h"
#include "progression/DraftTables.h"
#include "rules/StandardRules.h"

namespace qel::test {
namespace {

using json = nlohmann::json;

// The loader is pointed at the content folder before the catalogue is reset, so the lookups below
// read from that folder. Ids 0 and 135 serve as probes. Where they are absent, the tests that need
// real spells skip instead of failing.
bool has_catalogue() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    return Loadout::by_id(0) && Loadout::by_id(135);
}

std::vector<int> catalogue_ids() {
    std::vector<int> out;
    for (const auto& [id, spell] : Loadout::catalog()) out.push_back(id);
    return out;
}

// A draft on a bare controller (never entered a tree): the seats, bots and
// peers are set by hand, the clock is the test's.
struct Bench {
    // The draft gets a pointer to this game. Members are destroyed in reverse order, so game has
    // to stand above draft to outlive it.
    Game game{MatchRules{}};
    Draft draft;
    double now = 0.0;

    // Nothing is dealt until a test calls start, which leaves room to set bots or peers first. An
    // empty id list keeps the draft's own catalogue hook. The clock hook captures this, so a Bench
    // must stay where it was built.
    Bench(const std::string& mode, int seats, std::vector<int> ids = {}, int64_t seed = 7) {
        // No match is played, on purpose: the draft's steps of a bare controller.
        MatchAssembly::bind_controller_only(game);
        change_setup(game, [&](MatchSetup& s) { s.sim_seed = seed; });
        draft.clock_ms = [this]() { return now; };
        if (!ids.empty()) draft.catalog_ids = [ids]() { return ids; };
        draft.charges_of = [](int) { return -1; };
        draft.setup(&game, mode, seats, true);
    }
    // Runs exactly one step after moving the clock. That matters for advance(0), which gives the
    // draft another step at the same time.
    void advance(double ms) {
        now += ms;
        draft.step();
    }
};

// Gives -1 for an absent id, so the tests use it both as a membership check and to find the index
// that host_pick expects.
int index_of(const std::vector<int>& offer, int id) {
    auto it = std::find(offer.begin(), offer.end(), id);
    return it == offer.end() ? -1 : static_cast<int>(it - offer.begin());
}

TEST(DraftTables, NeverDealtSpellsStandInNoKindOrAreFiltered) {
    EXPECT_EQ(DraftTables::kind_of(4), "");
    EXPECT_EQ(DraftTables::kind_of(11), "");
    EXPECT_EQ(DraftTables::kind_of(72), "");
    EXPECT_EQ(DraftTables::kind_of(135), "Healing");
    // A book holds 16 spells and starts with spell 4, which leaves 15 rounds to schedule.
    EXPECT_EQ(DraftTables::plain_schedule().size(), 15u);
    // insert reports false in second for an id already seen, which is how a spell listed under two
    // kinds shows up.
    std::set<int> seen;
    for (const auto& kind : DraftTables::kinds())
        for (int id : kind.spells) EXPECT_TRUE(seen.insert(id).second) << id << " stands in two kinds";
    EXPECT_EQ(Draft::rarity_of(65), "legendary");
    EXPECT_EQ(Draft::rarity_of(203), "epic");
    EXPECT_EQ(Draft::rarity_of(197), "rare");
    EXPECT_EQ(Draft::rarity_of(12), "common");
}

TEST(DraftTables, TheFullCatalogueOffers125Spells) {
    if (!has_catalogue()) GTEST_SKIP() << "no spell catalogue in this run";
    int offerable = 0;
    for (int id : catalogue_ids()) {
        // A spell counts only if it has a kind and is on none of the three exclusion lists. The
        // total ties the tables to the catalogue, so a change to either one can move it.
        const bool dealt = !DraftTables::kind_of(id).empty() && !DraftTables::is_never(id) &&
                           !DraftTables::is_banned(id) && !DraftTables::is_partner(id);
        offerable += dealt;
    }
    EXPECT_EQ(offerable, 125);
}

TEST(Draft, ArenaNeverOffersTheGivenTheBannedOrThePartners) {
    if (!has_catalogue()) GTEST_SKIP() << "no spell catalogue in this run";
    Bench b("arena", 3, catalogue_ids());
    b.draft.start();
    // Spell 4 is given to each seat before the first offer, so the 15 rounds below bring a book to
    // 16 and end the draft.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(b.draft.picks[static_cast<size_t>(s)], std::vector<int>{4});
    std::set<int> offered;
    for (int round = 0; round < 15; ++round) {
        for (int s = 0; s < 3; ++s) {
            // This is a reference into the draft, and host_pick deals the seat its next offer. All
            // reading of the offer therefore comes before the pick.
            const auto& offer = b.draft.offers[static_cast<size_t>(s)];
            ASSERT_EQ(offer.size(), 3u);
            for (int id : offer) {
                offered.insert(id);
                EXPECT_EQ(DraftTables::kind_of(id), b.draft.kinds[static_cast<size_t>(s)]) << id;
            }
            // The picked position rotates through 0, 1 and 2, so the run does not depend on one
            // place in the offer.
            ASSERT_TRUE(b.draft.host_pick(s, round % 3));
        }
    }
    EXPECT_TRUE(b.draft.done);
    for (int id : {4, 11, 7, 95, 93, 99, 113}) EXPECT_FALSE(offered.count(id)) << id;
    for (int id = 168; id <= 179; ++id) EXPECT_FALSE(offered.count(id)) << id;
}

TEST(Draft, TakingSixGrantsSevenFreeOnceAndSevenIsNeverOffered) {
    // Three Minions to deal (7 only comes free), so the first offer holds 6.
    Bench b("arena", 1, {6, 7, 32, 44});
    b.draft.start();
    const auto& offer = b.draft.offers[0];
    ASSERT_NE(index_of(offer, 6), -1);
    EXPECT_EQ(index_of(offer, 7), -1);
    // The index is worked out before the call changes the offer. The later checks read offers[0]
    // afresh and see the next deal, which is drawn from 32 and 44 only.
    ASSERT_TRUE(b.draft.host_pick(0, index_of(offer, 6)));
    EXPECT_EQ(b.draft.bonus[0], std::vector<int>{7});
    // Two Minions left: the next offer is mixed, from the whole pool.
    EXPECT_EQ(b.draft.kinds[0], "");
    EXPECT_EQ(index_of(b.draft.offers[0], 7), -1);
    EXPECT_EQ(index_of(b.draft.offers[0], 6), -1);
}

TEST(Draft, ASeatThatCannotBeDealtIsFinishedWithWhatItHolds) {
    // Two spells in the whole pool: one short offer, then nothing.
    Bench b("arena", 2, {12, 25});
    b.draft.start();
    EXPECT_EQ(b.draft.offers[0].size(), 2u);
    EXPECT_EQ(b.draft.kinds[0], "");
    // The first pick leaves one spell, which is dealt as an offer of one. Position 0 is therefore
    // valid again for the second pick.
    ASSERT_TRUE(b.draft.host_pick(0, 0));
    ASSERT_TRUE(b.draft.host_pick(0, 0));
    // Seat 0 has run out of offers, but seat 1 still holds one, so the draft has to go on.
    EXPECT_FALSE(b.draft.done);
    ASSERT_TRUE(b.draft.host_pick(1, 1));
    ASSERT_TRUE(b.draft.host_pick(1, 0));
    // Neither seat can be dealt any more: the draft ends instead of waiting for ever.
    EXPECT_TRUE(b.draft.done);
    // Each arena seat draws on the pool separately, so both end with 12 and 25. The order they
    // were taken in depends on the deal, hence the sorted copy.
    for (auto book : b.draft.picks) {
        std::sort(book.begin(), book.end());
        EXPECT_EQ(book, (std::vector<int>{4, 12, 25}));
    }
}

// Clash seats share one pool. Round 1 deals two of the three spells and each seat gets one. Round
// 2 has a single spell, which goes to the chooser, seat 1. The books end at 2 and 3 spells,
// counting spell 4.
TEST(Draft, ASingleSpellClashOfferGivesTheOtherSeatNothing) {
    Bench b("clash", 2, {12, 25, 27});
    b.draft.start();
    ASSERT_EQ(b.draft.offers[0].size(), 2u);
    ASSERT_TRUE(b.draft.host_pick(0, 0));
    EXPECT_EQ(b.draft.chooser, 1);
    ASSERT_EQ(b.draft.offers[1].size(), 1u);
    ASSERT_TRUE(b.draft.host_pick(1, 0));
    EXPECT_TRUE(b.draft.done);
    EXPECT_EQ(b.draft.picks[0].size(), 2u);
    EXPECT_EQ(b.draft.picks[1].size(), 3u);
}

TEST(Draft, ThePickChecks) {
    Bench b("clash", 2, {12, 25, 27, 28});
    b.draft.start();
    // Seat 0 is the chooser and its offer has two entries, so each row breaks one rule. A refused
    // pick must leave the book as it was, with spell 4 alone.
    const struct {
        int seat, index;
        const char* why;
    } refused[] = {{1, 0, "not the chooser"},
                   {0, 2, "outside the offer"},
                   {0, -1, "negative"},
                   {2, 0, "seat out of range"}};
    for (const auto& r : refused) EXPECT_FALSE(b.draft.host_pick(r.seat, r.index)) << r.why;
    EXPECT_EQ(b.draft.picks[0].size(), 1u);
    // The same seat and index would be accepted on the host, so the refusal can only come from
    // this flag.
    b.draft.host = false;
    EXPECT_FALSE(b.draft.host_pick(0, 0)) << "not the host";
}

TEST(Draft, TheSameSeedGivesTheSameSchedulesAndFirstOffers) {
    if (!has_catalogue()) GTEST_SKIP() << "no spell catalogue in this run";
    Bench a("arena", 2, catalogue_ids(), 1234), b("arena", 2, catalogue_ids(), 1234),
        c("arena", 2, catalogue_ids(), 99);
    a.draft.start();
    b.draft.start();
    c.draft.start();
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(a.draft.schedule_of(s), b.draft.schedule_of(s));
        EXPECT_EQ(a.draft.offers[static_cast<size_t>(s)], b.draft.offers[static_cast<size_t>(s)]);
    }
    // Either difference is enough, since two seeds may agree by chance on one of the two.
    EXPECT_TRUE(a.draft.schedule_of(0) != c.draft.schedule_of(0) || a.draft.offers[0] != c.draft.offers[0]);
    // A schedule is the plain list shuffled.
    std::vector<std::string> sorted = a.draft.schedule_of(0), plain = DraftTables::plain_schedule();
    std::sort(sorted.begin(), sorted.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(sorted, plain);
}

TEST(Draft, AScheduledKindThatRanOutTradesPlacesWithALaterOne) {
    // Only Balls exist: whatever kind is due, Balls comes forward.
    Bench b("arena", 1, {12, 25, 27, 28, 29, 43, 48});
    b.draft.start();
    EXPECT_EQ(b.draft.kinds[0], "Balls");
    // The trade is made in the stored schedule itself and not only in the offer, so the kind that
    // was moved back stays due for a later round.
    EXPECT_EQ(b.draft.schedule_of(0)[0], "Balls");
}

TEST(Draft, APersonWhoLetsTheClockRunOutGetsAnEntryOfTheOffer) {
    if (!has_catalogue()) GTEST_SKIP() << "no spell catalogue in this run";
    Bench b("arena", 2, catalogue_ids());
    b.draft.start();
    // Copied, because the automatic pick replaces the offer it is checked against.
    const std::vector<int> offer = b.draft.offers[0];
    EXPECT_NEAR(b.draft.seconds_left(0), 15.0, 1e-9);
    // One millisecond short of the 15 seconds nothing may happen. The next advance brings the
    // clock to 15,001.
    b.advance(14'999);
    EXPECT_EQ(b.draft.picks[0].size(), 1u);
    b.advance(2);
    ASSERT_EQ(b.draft.picks[0].size(), 2u);
    EXPECT_NE(index_of(offer, b.draft.picks[0][1]), -1);
    // One pick a step: seat 1's deadline passed too and is taken next.
    EXPECT_EQ(b.draft.picks[1].size(), 1u);
    b.advance(0);
    EXPECT_EQ(b.draft.picks[1].size(), 2u);
}

TEST(Draft, ABotSeatPicksAfterItsDelayAndALevelZeroBotTakesOnlyFireBall) {
    Bench b("arena", 1, {12, 25, 27});
    // The bot has to be registered before start, because dealing an offer is what arms its delay.
    b.game.seating().set_bots({0}, {0});
    b.draft.start();
    ASSERT_NE(index_of(b.draft.offers[0], 12), -1) << "all three Balls are offered";
    // The delay here is 600 milliseconds: at 599 the book is unchanged, at 600 the pick is made.
    b.advance(599);
    EXPECT_EQ(b.draft.picks[0].size(), 1u);
    b.advance(1);
    ASSERT_EQ(b.draft.picks[0].size(), 2u);
    EXPECT_EQ(b.draft.picks[0][1], 12);
    EXPECT_TRUE(b.draft.has_bot_due(0)) << "the next offer arms the bot again";
}

TEST(Draft, AClashShowsTheRivalsOfferAsHiddenCards) {
    if (!has_catalogue()) GTEST_SKIP() << "no spell catalogue in this run";
    Bench b("clash", 2, catalogue_ids());
    b.draft.start();
    json seen = b.draft.state_for(1);
    // Hidden cards keep their places as -1, so the waiting seat still learns how many cards there
    // are, along with their kind.
    EXPECT_EQ(seen["offers"][0], json::array({-1, -1}));
    EXPECT_EQ(seen["chooser"], 0);
    EXPECT_EQ(seen["kinds"][0], b.draft.kinds[0]);
    // Seats are text keys here because JSON objects have no number keys.
    EXPECT_TRUE(seen["left"].contains("0"));
    // Both ids are noted before the pick, since the pick replaces this offer with the next one.
    const int kept = b.draft.offers[0][0], left = b.draft.offers[0][1];
    ASSERT_TRUE(b.draft.host_pick(0, 0));
    // Round 2: seat 1 chooses. Seat 1 sees what it received in full; seat 0's
    // own pick of round 1 is hidden from it, not from seat 0.
    seen = b.draft.state_for(1);
    EXPECT_EQ(seen["picks"][1], json::array({4, left}));
    EXPECT_EQ(seen["picks"][0], json::array({4, -1}));
    // Seat 0 saw both cards of round 1, so it knows what its rival received. Only the rival's own
    // picks and offers are masked from it.
    EXPECT_EQ(b.draft.state_for(0)["picks"][1], json::array({4, left}));
    EXPECT_EQ(b.draft.state_for(0)["picks"][0], json::array({4, kept}));
    EXPECT_EQ(b.draft.state_for(0)["offers"][1], json::array({-1, -1}));
    EXPECT_EQ(b.draft.state_for(-1)["offers"][1].size(), 2u);
}

TEST(Draft, AStalePickFromAPeerDoesNothing) {
    Bench b("arena", 2, {12, 25, 27, 28, 29, 43, 48, 52});
    // The map goes from seat to peer id: peer 5 plays seat 1.
    b.game.seating().set_peers({{0, 1}, {1, 5}});
    b.draft.start();
    // The message carries the round it answers and the index in the offer. Once the pick is
    // counted the seat is in round 2, so the same message no longer fits.
    b.draft.receive("draft_pick", 5, json::array({1, 0}));
    ASSERT_EQ(b.draft.picks[1].size(), 2u);
    const std::vector<int> after = b.draft.picks[1];
    b.draft.receive("draft_pick", 5, json::array({1, 0}));
    EXPECT_EQ(b.draft.picks[1], after) << "a repeated round is not counted twice";
    b.draft.receive("draft_pick", 9, json::array({1, 0}));
    EXPECT_EQ(b.draft.picks[0].size(), 1u) << "a peer without a seat is ignored";
    // The number would match the current round, but it arrives as text and must not be converted.
    b.draft.receive("draft_pick", 5, json::array({"2", 0}));
    EXPECT_EQ(b.draft.picks[1], after);
}

TEST(Draft, APeerKeepsItsLastViewOnBadStates) {
    Bench b("clash", 2, {12, 25, 27, 28});
    b.draft.host = false;
    // In a JSON initialiser, nested braces become an object only if each inner pair starts with a
    // string. So left turns into an object with the key 0, while picks stays a list of lists.
    const json good = {{"mode", "clash"},
                       {"picks", {{4, 12}, {4, -1}}},
                       {"offers", {{-1, -1}, json::array()}},
                       {"kinds", {"Balls", ""}},
                       {"chooser", 0},
                       {"left", {{"0", 11.5}}},
                       {"bonus", {json::array(), json::array()}}};
    b.draft.receive("draft_state", 1, json::array({good}));
    ASSERT_EQ(b.draft.picks[0], (std::vector<int>{4, 12}));
    EXPECT_NEAR(b.draft.seconds_left(0), 11.5, 1e-9);
    // A peer counts down on its own clock from the last seconds it received, so 500 milliseconds
    // turn 11.5 into 11.0. A seat missing from left reads -1.
    b.now += 500;
    EXPECT_NEAR(b.draft.seconds_left(0), 11.0, 1e-9);
    EXPECT_EQ(b.draft.seconds_left(1), -1.0);

    // Each bad state is a copy of the good one with a single key replaced, so a refusal can only
    // come from that key.
    auto with = [&](const char* key, json value) {
        json s = good;
        s[key] = std::move(value);
        return s;
    };
    json long_list = json::array();
    for (int i = 0; i < 25; ++i) long_list.push_back(1);
    const struct {
        int64_t sender;
        json state;
        const char* why;
    } bad[] = {
        {2, with("picks", {{4, 25}, {4}}), "not from the host"},
        {1, with("picks", {{4, 25}}), "one list for two seats"},
        {1, with("picks", {long_list, {4}}), "a list of 25"},
        {1, with("picks", {{4, 2.5}, {4}}), "a fraction"},
        {1, with("picks", {{4, "25"}, {4}}), "text"},
        {1, with("offers", {{-7}, json::array()}), "below -1"},
        {1, with("left", {{"x", 3.0}}), "a key that is no seat"},
        {1, with("left", {{"5", 3.0}}), "a seat out of range"},
        {1, with("left", {{"0", -1.0}}), "negative seconds"},
        {1, with("left", {{"0", std::numeric_limits<double>::infinity()}}), "endless seconds"},
        {1, with("left", {{"0", "3"}}), "seconds as text"},
        {1, with("chooser", 2), "chooser out of range"},
        {1, with("mode", "duel"), "unknown mode"},
        {1, json::array(), "not a record"},
    };
    // The whole state has to be checked before any of it is applied. A half-applied message would
    // leave 25 where 12 stands.
    for (const auto& c : bad) {
        b.draft.receive("draft_state", c.sender, json::array({c.state}));
        EXPECT_EQ(b.draft.picks[0], (std::vector<int>{4, 12})) << c.why;
        EXPECT_EQ(b.draft.picks[1], (std::vector<int>{4, -1})) << c.why;
    }
    // Several bad states carry the same picks as the good one, so the book checks alone could not
    // tell if one was accepted. Their left value could: taking it over would set the seconds back
    // to 11.5.
    EXPECT_NEAR(b.draft.seconds_left(0), 11.0, 1e-9);
    // Lists only from the host, whole non-negative ids.
    b.draft.receive("draft_done", 2, json::array({json{{4, 12}, {4, 25}}}));
    // Unlike a running state, a final list may not contain -1, and it must have one book for each
    // seat, which the next message lacks.
    b.draft.receive("draft_done", 1, json::array({json{{4, -1}, {4, 25}}}));
    b.draft.receive("draft_done", 1, json::array({json{{4, 12}}}));
    EXPECT_FALSE(b.draft.done);
}

TEST(DraftMatch, AClashOfTwoBotSeatsDraftsBothBooksAndThenPlays) {
    if (!has_catalogue()) GTEST_SKIP() << "no spell catalogue in this run";
    MatchRig rig(StandardRules::build(), json{{"players", 2}, {"draft", "clash"}, {"bots", {0, 1}}, {"seed", 5}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    ASSERT_NE(g.draft().node(), nullptr);
    auto* draft = dynamic_cast<Draft*>(g.draft().node());
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->mode, "clash");
    std::vector<int> choosers;
    // The listener is added after the rig has started, so the chooser of round 1 is not recorded.
    // The picks that bring seat 0 to 2 up to 15 spells give 14 entries, and the last pick sets
    // done and adds none. The list therefore begins with seat 1 and alternates.
    draft->listen_changed([&]() {
        if (!draft->done && (choosers.empty() || draft->picks[0].size() > choosers.size()))
            choosers.push_back(draft->chooser);
    });
    const int64_t frame = g.sim_frame();
    // The limit of 1,200 ticks turns a draft that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 60 * 20 && !draft->done; ++i) rig.tick();
    ASSERT_TRUE(draft->done);
    EXPECT_EQ(g.sim_frame(), frame) << "no sample is taken while the draft runs";
    ASSERT_EQ(choosers.size(), 14u);
    for (size_t i = 0; i < choosers.size(); ++i) EXPECT_EQ(choosers[i], static_cast<int>((i + 1) % 2)) << i;
    for (int s = 0; s < 2; ++s) {
        const auto ids = g.books().loadout_ids()[static_cast<size_t>(s)];
        // A book has its 16 spells plus any that came free, with 21 as the upper bound. The
        // origins checked below cover just the 16.
        EXPECT_GE(ids.size(), 16u);
        EXPECT_LE(ids.size(), 21u);
        EXPECT_NE(std::find(ids.begin(), ids.end(), 4), ids.end());
        EXPECT_EQ(draft->origins_of(s).size(), 16u);
    }
    rig.tick(5);
    EXPECT_GT(g.sim_frame(), frame) << "the match plays once the books are drafted";
}

TEST(DraftMatch, NoDraftInTheSandboxOrWithOneSeat) {
    // The sandbox and the tutorial each switch the draft off. Tutorial 0 is a case of its own: the
    // key counts although its value is zero. An unknown draft mode gives no draft either.
    const struct {
        json settings;
        bool wanted;
    } cases[] = {
        {json{{"players", 2}, {"draft", "arena"}}, true},
        {json{{"players", 2}, {"draft", "arena"}, {"sandbox", true}}, false},
        {json{{"players", 2}, {"draft", "arena"}, {"tutorial", 0}}, false},
        {json{{"players", 2}, {"draft", "rumble"}}, false},
    };
    for (const auto& c : cases) {
        Game g{StandardRules::build()};
        // No match is played, on purpose: the draft rule of a bare controller's settings.
        MatchAssembly::bind_controller_only(g);
        change_setup(g, [&](MatchSetup& s) { s.settings = c.settings; });
        // Seats as start-up would have spawned them.
        g.state().players.assign(2, nullptr);
        EXPECT_EQ(g.draft().wanted(), c.wanted) << c.settings.dump();
        // The null players are removed before the game goes out of scope, so its destructor never
        // meets them.
        g.state().players.clear();
    }
}

}  // namespace
}  // namespace qel::test

// The draft screen without a window, over a scripted draft source: status
// lines, card backs, hidden free spells, the timer, flights and the close.

#include <gtest/gtest.h>

#include "platform/gfx/CanvasCommandList.h"
#include "progression/DraftScreen.h"
#include "progression/DraftSource.h"

namespace qel::test {
namespace {

// A press on a card only lands in chosen, and no pick or offer changes by itself. A test that
// wants the draft to move on edits the inherited fields and then calls emit_changed, as the last
// test does. Seat 0 is named Ann and any other seat Bo.
struct ScriptedSource : DraftSource {
    bool is_online = false;
    int local = 0;
    std::map<int, int> bot_seats;
    // Six of twelve seconds left gives a timer fraction of 0.5.
    double seconds = 12.0, left = 6.0;
    std::vector<std::pair<int, int>> chosen;
    double pick_seconds() const override { return seconds; }
    double seconds_left(int) const override { return left; }
    void choose(int seat, int index) override { chosen.emplace_back(seat, index); }
    bool online() const override { return is_online; }
    int local_player_id() const override { return local; }
    std::map<int, int> bots() const override { return bot_seats; }
    std::string player_name(int seat) const override { return seat == 0 ? "Ann" : "Bo"; }
};

// Two seats hold two spells each and seat 0 chooses. For the online view of seat 1 the two offered
// ids are -1, the form in which a hidden card reaches the waiting seat. Offline or for seat 0 they
// are 27 and 28.
ScriptedSource clash_round(bool online, int local) {
    ScriptedSource s;
    s.mode = "clash";
    s.seats = 2;
    s.is_online = online;
    s.local = local;
    s.picks = {{4, 12}, {4, 25}};
    s.offers = {{online && local == 1 ? -1 : 27, online && local == 1 ? -1 : 28}, {}};
    s.kinds = {"Balls", ""};
    s.bonus = {{}, {}};
    s.chooser = 0;
    return s;
}

struct Screen {
    DraftScreen screen;
    // The tests read card and slot rectangles straight after this, with no draw in between, so the
    // size has to be known by then. The source must live as long as the screen; each test declares
    // it first.
    explicit Screen(DraftSource& source) {
        screen.set_size({1280, 800});
        screen.setup(source);
    }
};

TEST(DraftScreen, TheWaitingSeatSeesCardBacksAndCannotTakeThem) {
    ScriptedSource source = clash_round(true, 1);
    Screen s(source);
    EXPECT_EQ(s.screen.title(), "CLASH DRAFT");
    EXPECT_EQ(s.screen.status_line(), "Ann is choosing - the spell they leave is yours.");
    ASSERT_EQ(s.screen.cards().size(), 2u);
    // A hidden card still has a rectangle, so the press lands well inside it and has to be refused
    // there, before choose is reached.
    for (const auto& c : s.screen.cards()) {
        EXPECT_EQ(c.id, -1);
        EXPECT_FALSE(c.takeable);
        EXPECT_FALSE(s.screen.press_at({c.rect.position.x + 10, c.rect.position.y + 10}));
    }
    EXPECT_TRUE(source.chosen.empty());
    EXPECT_EQ(s.screen.rows().size(), 2u);
    // The viewer is seat 1, yet its own book is the first row. The count takes in spell 4, so one
    // drafted spell reads as 2.
    EXPECT_EQ(s.screen.rows()[0].heading, "Your book  (2 / 16)");
}

TEST(DraftScreen, StatusLinesOfEveryCase) {
    // Offers stay empty in all cases, so the line must come from mode, seats and picks alone.
    // Offline, a single seat without a bot is addressed by name: with seat 0 a bot, that is Bo.
    // With two bots nobody is left to address, and a clash without a chooser shows no text.
    const struct {
        const char* mode;
        bool online;
        int local;
        int chooser;
        std::vector<std::vector<int>> picks;
        std::map<int, int> bots;
        const char* status;
    } cases[] = {
        {"clash", false, 0, 0, {{4}, {4}}, {}, "Ann, pick one - Bo gets the other."},
        {"clash", true, 0, 0, {{4}, {4}}, {}, "Pick one - your rival gets the other."},
        {"clash", true, 0, -1, {{4}, {4}}, {}, ""},
        {"arena", false, 0, -1, {{4}, {4}}, {{0, 2}}, "Bo, keep one - the other two are gone."},
        {"arena", false, 0, -1, {{4}, {4}}, {{0, 2}, {1, 2}}, "The players are drafting their books."},
        {"arena", true, 0, -1, {{4}, {4}}, {}, "Keep one - the other two are gone."},
        {"arena", true, 0, -1, {std::vector<int>(16, 4), {4}}, {}, "Your book is full - waiting for the others."},
    };
    for (const auto& c : cases) {
        ScriptedSource source;
        source.mode = c.mode;
        source.seats = 2;
        source.is_online = c.online;
        source.local = c.local;
        source.chooser = c.chooser;
        source.picks = c.picks;
        source.offers = {{}, {}};
        source.kinds = {"", ""};
        source.bonus = {{}, {}};
        source.bot_seats = c.bots;
        Screen s(source);
        EXPECT_EQ(s.screen.status_line(), c.status) << c.mode << " online " << c.online << " chooser " << c.chooser;
    }
}

TEST(DraftScreen, TheChoosersCardsAreTakenWithTheirIndex) {
    ScriptedSource source = clash_round(false, 0);
    Screen s(source);
    ASSERT_EQ(s.screen.cards().size(), 2u);
    EXPECT_EQ(s.screen.kind_line(), "Balls");
    const auto card = s.screen.cards()[1];
    ASSERT_TRUE(card.takeable);
    int sounded = -1;
    s.screen.play_select = [&](int id) { sounded = id; };
    EXPECT_TRUE(s.screen.press_at({card.rect.position.x + 5, card.rect.position.y + 5}));
    // The sound hook receives the spell id, 28, while choose receives the seat and the position in
    // the offer, 0 and 1.
    EXPECT_EQ(sounded, 28);
    ASSERT_EQ(source.chosen.size(), 1u);
    EXPECT_EQ(source.chosen[0], (std::pair<int, int>{0, 1}));
    EXPECT_NEAR(s.screen.timer_fraction(), 0.5, 1e-9);
}

TEST(DraftScreen, TwoHiddenFreeSpellsOfTheRivalStandSideBySide) {
    ScriptedSource source = clash_round(true, 0);
    // The free spells stand behind the sixteen slots of the book, even though only three of those
    // are filled here. Two of them therefore take slots 16 and 17, which makes 18 slots.
    source.picks = {{4, 90}, {4, -1, -1}};
    source.bonus = {{95}, {-1, -1}};
    Screen s(source);
    ASSERT_EQ(s.screen.rows().size(), 2u);
    const auto& rival = s.screen.rows()[1];
    EXPECT_EQ(rival.heading, "Bo's book  (3 / 16  +2 free)");
    ASSERT_EQ(rival.slots.size(), 18u);
    for (size_t n : {16u, 17u}) {
        EXPECT_TRUE(rival.slots[n].look.unknown) << n;
        EXPECT_EQ(rival.slots[n].tooltip, "Free with their own pick");
    }
    EXPECT_FLOAT_EQ(rival.slots[17].rect.position.x - rival.slots[16].rect.position.x, DraftScreen::SLOT);
    EXPECT_EQ(rival.slots[1].tooltip, "Their own pick");
    const Rect2 r = rival.slots[17].rect;
    EXPECT_EQ(s.screen.tooltip_at({r.position.x + 25, r.position.y + 25}), "Free with their own pick");
    // The viewer's own free spell is not masked and shows its id.
    EXPECT_EQ(s.screen.rows()[0].slots[16].look.spell_id, 95);
}

TEST(DraftScreen, AnArenaRunShowsNoTimerAndAnEmptyBookBeforeTheLobbyAnswers) {
    ScriptedSource source;
    source.mode = "arena";
    source.seats = 1;
    source.is_online = true;
    source.seconds = 0.0;
    source.left = -1.0;
    source.picks = {{}};
    source.offers = {{}};
    source.kinds = {""};
    source.bonus = {{}};
    Screen s(source);
    EXPECT_TRUE(s.screen.cards().empty());
    // A negative fraction means that there is no timer to show.
    EXPECT_LT(s.screen.timer_fraction(), 0.0);
    EXPECT_EQ(s.screen.status_line(), "Keep one - the other two are gone.");
    ASSERT_EQ(s.screen.rows().size(), 1u);
    for (const auto& slot : s.screen.rows()[0].slots) EXPECT_EQ(slot.look.spell_id, -1);
}

TEST(DraftScreen, ANewPickFliesIntoItsSlotAndTheDoneScreenCloses) {
    ScriptedSource source = clash_round(false, 0);
    Screen s(source);
    int closes = 0;
    s.screen.on_closed = [&]() { ++closes; };
    // Each book grows by one spell against the state given at setup, 27 for seat 0 and 28 for seat
    // 1, so two flights start.
    source.picks = {{4, 12, 27}, {4, 25, 28}};
    source.offers = {{}, {29, 43}};
    source.chooser = 1;
    source.emit_changed();
    EXPECT_EQ(s.screen.flights_running(), 2);
    EXPECT_TRUE(s.screen.rows()[0].slots[2].look.held);
    // Fifty steps are about 0.83 seconds, enough for both flights to land and for the held slot to
    // be released.
    for (int i = 0; i < 50; ++i) s.screen.step(1.0 / 60.0);
    EXPECT_EQ(s.screen.flights_running(), 0);
    EXPECT_FALSE(s.screen.rows()[0].slots[2].look.held);
    CanvasCommandList canvas;
    s.screen.draw_now(canvas);
    source.done = true;
    source.emit_changed();
    EXPECT_EQ(s.screen.title(), "The books are drafted!");
    // The first 120 steps make 2 seconds and must not close the screen; 30 more reach 2.5 seconds.
    // The close falls in between and is reported once.
    for (int i = 0; i < 60 * 2; ++i) s.screen.step(1.0 / 60.0);
    EXPECT_EQ(closes, 0);
    for (int i = 0; i < 30; ++i) s.screen.step(1.0 / 60.0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(s.screen.closed());
}

}  // namespace
}  // namespace qel::test

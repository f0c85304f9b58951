// The match stages headless: seat points, the countdown, poses and figure
// pieces, the roll, the oval and plaque pixels, and the stage's states
// (finishing once, clicks during the fade ignored, the results' seats,
// lines, buttons and logs).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/ui/Button.h"
#include "presentation/MatchBreakdown.h"
#include "presentation/MatchStage.h"
#include "presentation/StageLayout.h"
#include "presentation/StagePictures.h"
#include "ui/ClassicButton.h"

namespace qel {
namespace {

// The oval is centred on (320, 240) with radii 240 and 140. Seats 2 and 3 sit at its left and
// right ends, and the other four on the diagonals: 240 x 0.7071 = 169.71 gives x = 150.29 for seat
// 0, and 140 x 0.7071 = 98.99 gives y = 141.01.
TEST(StageLayoutTest, SeatPointsLieOnTheOval) {
    const std::vector<std::pair<int, Vector2>> points = {{0, {150.29f, 141.01f}}, {1, {489.71f, 141.01f}},
                                                         {2, {80, 240}},          {3, {560, 240}},
                                                         {4, {150.29f, 338.99f}}, {5, {489.71f, 338.99f}}};
    for (const auto& [seat, at] : points) {
        const Vector2 p = StageLayout::seat_point(seat);
        EXPECT_NEAR(p.x, at.x, 0.005) << seat;
        EXPECT_NEAR(p.y, at.y, 0.005) << seat;
    }
}

// The number is 5 less the whole seconds passed, held within 1 to 5: 3.5 s gives 5 - 3 = 2, while
// 60 s stays at 1 and a negative time at 5.
TEST(StageLayoutTest, CountdownReadsFiveToOneAndNeverZero) {
    const std::vector<std::pair<double, int>> cases = {{0.0, 5},  {0.99, 5}, {1.0, 4},  {3.5, 2}, {4.01, 1},
                                                       {4.99, 1}, {5.0, 1},  {60.0, 1}, {-1.0, 5}};
    for (const auto& [t, n] : cases) EXPECT_EQ(StageLayout::countdown(t), n) << t;
}

// Poses are pure functions of seat and frame, so they can be checked at chosen frames. Negative
// values move up the screen, and the bob peaks at frames 25 and 75, fifty frames apart.
TEST(StageLayoutTest, TheBobPassesFromSeatToSeatAndResultsPosesCheerOrSlump) {
    EXPECT_EQ(StageLayout::bob(0), 0);
    EXPECT_EQ(StageLayout::bob(25), -16);
    EXPECT_EQ(StageLayout::bob(75), -16);
    // Frame 60 is second 1: the second seat of three raises.
    EXPECT_EQ(StageLayout::ready_pose(1, 3, 4, 60).lift, StageLayout::bob(60));
    EXPECT_EQ(StageLayout::ready_pose(0, 3, 4, 60).lift, 0);
    EXPECT_EQ(StageLayout::ready_pose(0, 3, 4, 60).mouth, 4);
    const auto raised = StageLayout::results_pose(true, 2, 25);
    EXPECT_EQ(raised.lift, -16);
    EXPECT_EQ(raised.bounce, -16) << "second 0 of five bounces";
    EXPECT_EQ(raised.mouth, 10);
    EXPECT_EQ(StageLayout::results_pose(true, 2, 75).bounce, 0);
    EXPECT_EQ(StageLayout::results_pose(true, 2, 200).mouth, 11) << "a new mouth every 4 s";
    const auto slumped = StageLayout::results_pose(false, 7, 0);
    EXPECT_EQ(slumped.slump, Vector2(8, 16));
    // The losing mouths start at 16 and repeat after 8, so 7 gives 23.
    EXPECT_EQ(slumped.mouth, 16 + 7 % 8);
}

TEST(StageLayoutTest, FigurePiecesFollowThePieceOrderAndMouthRule) {
    StageLayout::Pose p;
    p.lift = -4;
    p.bounce = -3;
    p.slump = {8, 16};
    const auto pieces = StageLayout::figure_pieces(100, 200, p, true, true, false);
    std::vector<std::string> order;
    for (const auto& piece : pieces) order.push_back(piece.part);
    // The pieces come back as an ordered list, so the names are compared as a sequence. The
    // indices used below rest on it: 0 is foot_back, 1 glove, 2 robe, 4 head and 10 staff.
    EXPECT_EQ(order, (std::vector<std::string>{"foot_back", "glove", "robe", "foot_front", "head", "necklace", "beard",
                                               "mouth", "hat", "earring", "staff"}));
    // body = -3 * 3 / 2 = -4 (toward zero); glove adds bounce / 2 = -1 on the results stage.
    EXPECT_EQ(pieces[0].at, Vector2(100, 195));
    // The glove ends at 200 - 4 - 1 = 195, one pixel above the robe at 200 - 4 = 196. The slump
    // shows in the head's x, 100 + 8 = 108, while the robe stays at 100.
    EXPECT_EQ(pieces[1].at, Vector2(112, 195));
    EXPECT_EQ(pieces[2].at, Vector2(100, 196));
    EXPECT_EQ(pieces[4].at, Vector2(108, 188));
    EXPECT_EQ(pieces[10].at, Vector2(88, 190));
    // Pieces that are not wanted are left out of the list instead of being given a place, so the
    // indices above do not hold for this figure and it is searched by name.
    const auto masked = StageLayout::figure_pieces(0, 0, {}, false, false, true);
    for (const auto& piece : masked) {
        EXPECT_NE(piece.part, "mouth");
        EXPECT_NE(piece.part, "foot_back");
    }
}

TEST(StageLayoutTest, TheRollEntersAfterFourteenPixelsAndFadesAtTheEdges) {
    // Two lines: at 0.84 s the first line reaches the window's bottom edge.
    EXPECT_EQ(StageLayout::roll_alpha(StageLayout::roll_y(0.83, 2, 0)), 0.0f);
    // The roll climbs one 14 px line in 0.84 s, 50/3 px a second. At 0.83 s the first line is
    // still just below 308, where its alpha is 0.
    EXPECT_NEAR(StageLayout::roll_y(0.84, 2, 0), 308.0f, 1e-3);
    // The fade at the bottom edge is 16 px deep, so 8 px inside it, at 300, the alpha is half.
    EXPECT_NEAR(StageLayout::roll_alpha(300.0f), 0.5f, 1e-6);
    EXPECT_EQ(StageLayout::roll_alpha(250.0f), 1.0f);
    EXPECT_EQ(StageLayout::roll_alpha(183.0f), 0.0f);
    // The whole roll starts again every span x 3/50 s.
    const double period = (128.0 + 14.0 * 2) * 3.0 / 50.0;
    EXPECT_NEAR(StageLayout::roll_y(0.5 + period, 2, 1), StageLayout::roll_y(0.5, 2, 1), 1e-3);
}

TEST(StagePicturesTest, OvalFollowsItsRuleAndIsTransparentOutside) {
    const Color c(0.5f, 0.2f, 0.9f);
    const Color centre = StagePictures::oval_pixel(c, 240, 160);
    // The pixel is measured from its middle, half a pixel off the oval's centre, and each axis is
    // divided by its own radius, 240 and 160. Here d2 is about 0.000014, so the glow is almost at
    // its full 100/256.
    const double d2 = std::pow(0.5 / 240, 2) + std::pow(0.5 / 160, 2);
    const double g = 100.0 / 256.0 * (1 - d2);
    // The glow is divided by the alpha of 0.75, which makes it about 0.52. Red would reach 1.02
    // and is held at 1, green comes to about 0.72.
    EXPECT_NEAR(centre.r, std::min(1.0, 0.5 + g / 0.75), 1e-6);
    EXPECT_NEAR(centre.g, std::min(1.0, 0.2 + g / 0.75), 1e-6);
    EXPECT_EQ(centre.b, 1.0f) << "clamped at 1";
    EXPECT_EQ(centre.a, 0.75f);
    EXPECT_EQ(StagePictures::oval_pixel(c, 0, 0).a, 0.0f);
    const Image img = StagePictures::oval(c);
    EXPECT_EQ(img.width(), 480);
    EXPECT_EQ(img.get_pixel(0, 0).a, 0);
    // The alpha of 0.75 becomes 0.75 x 255 = 191.25, stored as 191.
    EXPECT_EQ(img.get_pixel(240, 160).a, 191);
}

TEST(StagePicturesTest, PlaqueBandsStarsAndOutlines) {
    Image stars(4, 4);
    // The star picture is read with its axes swapped: the plaque's band picks the star's x, here
    // 0, and the plaque's column picks its y, here 3.
    stars.set_pixel(0, 3, Color8{255, 255, 255, 255});  // (column 3, band 0) meets star row 3
    const Image p = StagePictures::plaque(Color(1, 0, 0), stars);
    EXPECT_EQ(p.width(), 150);
    // Three outline rows above and below leave 15 bands, so band n lies on row n + 3: band 0 is
    // row 3 and band 14 is row 17.
    EXPECT_EQ(p.height(), 21);
    EXPECT_EQ(p.get_pixel(0, 10), (Color8{0, 0, 0, 255})) << "outer outline";
    EXPECT_EQ(p.get_pixel(1, 10), (Color8{255, 255, 255, 255})) << "white outline";
    EXPECT_EQ(p.get_pixel(2, 10), (Color8{0, 0, 0, 255})) << "inner outline";
    EXPECT_EQ(p.get_pixel(0, 0).a, 0) << "rounded corner";
    EXPECT_EQ(p.get_pixel(10, 3), (Color8{255, 0, 0, 255})) << "band 0 is the seat colour";
    // 255 x 64 / 256 is rounded to 64 and added to each channel; red is already full and stays at
    // 255.
    EXPECT_EQ(p.get_pixel(7, 3), (Color8{255, 64, 64, 255})) << "a star adds 64/256 of its colour";
    const Color8 low = p.get_pixel(10, 17);
    // 1 - 0.5 x 14/15 is 0.533, and 0.533 x 255 gives 136.
    EXPECT_EQ(low.r, 136) << "band 14 blends toward half: 1 - 0.5 x 14/15";
    const Image plain = StagePictures::plaque(Color(0, 0, 1), Image());
    EXPECT_EQ(plain.get_pixel(7, 3), (Color8{0, 0, 255, 255})) << "drawn without the star picture";
}

// Counts what a stage calls back. The sources hold it by reference, so it has to outlive the
// stages built from them.
struct Calls {
    int entrances = 0;
    int hub = 0;
    std::vector<std::string> notes;
};

StageSource source(int seats, Calls& calls) {
    StageSource s;
    s.seats = seats;
    s.name = [](int seat) { return "P" + std::to_string(seat); };
    // Each seat gets its own shade of red, 0.1 per seat, so a colour read back from a stage tells
    // whose it is. Form 1 replaces it whatever the seat.
    s.colour = [](int seat, int form) { return form == 1 ? MatchStage::ARCANE_FORM_COLOUR : Color(0.1f * seat, 0, 0); };
    s.play_entrances = [&calls] { ++calls.entrances; };
    s.return_to_hub = [&calls] { ++calls.hub; };
    return s;
}

TEST(MatchStageTest, TheGetReadyStageFinishesOnceAndIgnoresClicksWhileFading) {
    Calls calls;
    EXPECT_EQ(MatchStage::intro(source(1, calls)), nullptr) << "no stage for one seat";
    auto stage = MatchStage::intro(source(2, calls));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->first_line(), "P0 goes first");
    stage->advance(0.0);
    EXPECT_TRUE(stage->pointer_pressed()) << "skipping at the first frame";
    // The entrances start when the fade begins, not when it ends, and the count must still be 1
    // after the stage is removed.
    EXPECT_EQ(calls.entrances, 1);
    EXPECT_EQ(stage->state(), MatchStage::State::FADING);
    EXPECT_FALSE(stage->pointer_pressed()) << "a click during the fade does nothing";
    EXPECT_FALSE(stage->unhandled_key(InputEvent::key(Key::SPACE, true, Key::SPACE)));
    stage->advance(0.2);
    // The fade lasts 0.35 s, so after 0.2 s about 0.43 of it is left. The 10 s step that follows
    // overshoots the end by far and still finishes in one call.
    EXPECT_NEAR(stage->fade_alpha(), 1.0f - 0.2f / 0.35f, 1e-5);
    stage->advance(10.0);
    EXPECT_EQ(stage->state(), MatchStage::State::REMOVED);
    EXPECT_EQ(calls.entrances, 1) << "finished once";

    auto timed = MatchStage::intro(source(3, calls));
    timed->advance(4.99);
    EXPECT_FALSE(timed->done());
    // 4.99 + 0.02 passes the 5 s of the countdown, so the stage finishes without a click. The
    // count goes to 2 because both stages share one Calls.
    timed->advance(0.02);
    EXPECT_TRUE(timed->done());
    EXPECT_EQ(calls.entrances, 2);

    StageSource no_entrances = source(2, calls);
    no_entrances.play_entrances = nullptr;
    bool released = false;
    no_entrances.release_hold = [&] { released = true; };
    auto key = MatchStage::intro(no_entrances);
    EXPECT_TRUE(key->unhandled_key(InputEvent::key(Key::SPACE, true, Key::SPACE)));
    EXPECT_TRUE(released) << "without entrances the hold is released directly";
}

TEST(MatchStageTest, SeatsFormsAndTheFirstLine) {
    Calls calls;
    StageSource s = source(8, calls);
    s.has_wendrel = [](int seat) { return seat != 2; };
    int form_of_1 = 0;
    s.form = [&](int seat) { return seat == 1 ? form_of_1 : 0; };
    s.online = true;
    s.local_player_id = 1;
    s.first_turn_seat = [] { return 1; };
    auto stage = MatchStage::intro(s);
    // Seats 0 to 5 are looked at and seat 2 has no wendrel, which leaves 0, 1, 3, 4 and 5. A place
    // in this list is therefore not a seat number: place 2 holds seat 3.
    ASSERT_EQ(stage->seats().size(), 5u) << "no missing wendrel, never past the sixth";
    EXPECT_EQ(stage->seats()[2].index, 3);
    EXPECT_EQ(stage->first_line(), "You go first!");
    stage->advance(0.01);
    form_of_1 = 1;
    // After 0.31 s in all the old colour must still be there; the next step brings the time to
    // 0.56 s, past the half second at which forms are read again.
    stage->advance(0.3);
    EXPECT_EQ(stage->seats()[1].colour, Color(0.1f, 0, 0)) << "forms are read every 0.5 s";
    stage->advance(0.25);
    EXPECT_EQ(stage->seats()[1].colour, MatchStage::ARCANE_FORM_COLOUR);
    EXPECT_EQ(stage->oval_colour(), Color(0.1f, 0, 0)) << "the oval keeps the colour it was built with";

    s.online = false;
    EXPECT_EQ(MatchStage::intro(s)->first_line(), "P1 goes first") << "offline always names the seat";
}

TEST(MatchStageTest, ResultsRaiseTheWinningSideAndRollTheAwards) {
    Calls calls;
    StageSource s = source(4, calls);
    s.team_mode = true;
    // The winning seat stands for its whole team: seat 1 is in team 1, and so is seat 3, while 0
    // and 2 lose.
    s.player_teams = {0, 1, 0, 1};
    auto stage = MatchStage::show_results(s, 1);
    ASSERT_EQ(stage->seats().size(), 4u);
    EXPECT_FALSE(stage->seats()[0].winner);
    EXPECT_TRUE(stage->seats()[1].winner);
    EXPECT_TRUE(stage->seats()[3].winner) << "the winner's teammate, fallen or not";
    // Winners are raised by 16 px, so seat 3 stands at 240 - 16 = 224.
    EXPECT_FLOAT_EQ(stage->seats()[3].pos.y, StageLayout::seat_point(3).y - 16.0f);
    EXPECT_EQ(stage->roll_lines().size(), 2u) << "no award: the winner line and one empty line";
    EXPECT_EQ(stage->roll_lines()[0].first, "WINNER - Blue Team");

    // A winner of -1 means a draw: no seat is raised, and the oval takes a colour of its own
    // instead of a seat's.
    auto draw = MatchStage::show_results(source(2, calls), -1);
    EXPECT_EQ(draw->roll_lines()[0].first, "DRAW GAME");
    EXPECT_EQ(draw->oval_colour(), MatchStage::DRAW_OVAL);
    for (const auto& seat : draw->seats()) EXPECT_FALSE(seat.winner);
    EXPECT_FALSE(draw->pointer_pressed()) << "results neither count down nor skip";
    draw->advance(100.0);
    EXPECT_EQ(draw->state(), MatchStage::State::SHOWN);

    struct Tracker : ResultsSource {
        // The third value of a row is the seat. The first row goes to seat 0; the second names
        // seat 7, which a match of two does not have.
        std::vector<AwardRow> award_results() const override { return {{0, "Sharpshooter", 0, 3}, {1, "Ghost", 7, 1}}; }
    };
    StageSource with = source(2, calls);
    with.results = std::make_shared<Tracker>();
    auto awarded = MatchStage::show_results(with, 0);
    // The winner line, the empty line and one award make three, so the award is found at index 2,
    // with its title in capitals.
    ASSERT_EQ(awarded->roll_lines().size(), 3u) << "a row for a seat out of range is left out";
    EXPECT_EQ(awarded->roll_lines()[2].first, "SHARPSHOOTER - P0");
    EXPECT_EQ(awarded->roll_lines()[0].first, "WINNER - P0");
}

TEST(MatchStageTest, ResultButtonsAndTheLogsButton) {
    Calls calls;
    StageSource s = source(2, calls);
    auto offline = MatchStage::show_results(s, 0);
    EXPECT_EQ(offline->logs_button(), nullptr) << "no lobby connection: no logs button";
    EXPECT_EQ(offline->leave_button()->text(), "Return to Menu");
    // The buttons are placed from the screen size, so it has to be set before place_buttons.
    offline->screen = {1280, 720};
    offline->place_buttons();
    // The stage is 640 x 480 and centred, which puts its corner at ((1280 - 640) / 2, (720 - 480)
    // / 2) = (320, 120). The button's own offset within it is (83, 398).
    EXPECT_EQ(offline->breakdown_button()->position(), Vector2(320 + 83, 120 + 398));
    EXPECT_EQ(offline->breakdown_button()->size(), Vector2(474, 32));
    offline->leave_button()->pressed.emit();
    EXPECT_EQ(calls.hub, 1);
    MatchBreakdown* card = offline->open_breakdown();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->table().summary.substr(0, 10), "Winner: P0");

    s.online = true;
    s.lobby_online = [] { return true; };
    s.sim_seed = 77;
    s.sim_frame = [] { return int64_t{1234}; };
    bool refuse = false;
    std::vector<std::string> notes;
    // The callback reads refuse by reference, so setting it later changes the answer for a stage
    // made from the same source. The note is recorded even when the sending is refused.
    s.send_logs = [&](const std::string& note) {
        notes.push_back(note);
        return !refuse;
    };
    auto online = MatchStage::show_results(s, 0);
    EXPECT_EQ(online->leave_button()->text(), "Return to Lobby");
    ASSERT_NE(online->logs_button(), nullptr);
    online->press_logs();
    online->press_logs();
    ASSERT_EQ(notes.size(), 1u) << "once pressed, the button stays disabled";
    EXPECT_EQ(notes[0], "end of game: 77, tick 1234");
    EXPECT_EQ(online->logs_button()->text(), MatchStage::LOGS_SENT);
    // The answer changes the button's text and nothing else: after a refusal it is disabled just
    // as after a success, so there is no second try on that stage.
    refuse = true;
    auto big = MatchStage::show_results(s, 0);
    big->press_logs();
    EXPECT_EQ(big->logs_button()->text(), MatchStage::LOGS_REFUSED);
    EXPECT_TRUE(big->logs_button()->is_disabled());
}

}  // namespace
}  // namespace qel

/*
 * Checks the achievements page and the unlock banner against small made-up catalogues and
 * hand-written json profiles. Table installs a catalogue that the whole process shares, and the
 * static functions of AchievementsView work out header, states, bars, texts and layout from that
 * catalogue and the profile passed in. Tests that need a live page create a view, set its size
 * where pointer positions matter, call show_for and then feed it events or setters. The banner
 * tests replace its clock with a local variable, so that time moves when the test says so.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/text/FontLibrary.h"
#include "platform/image/Image.h"
#include "platform/io/UserPaths.h"
#include "platform/ui/UiEvent.h"
#include "progression/AchievementBanner.h"
#include "progression/Achievements.h"
#include "progression/AchievementsView.h"
#include "platform/ui/Button.h"

namespace qel {
namespace {

using nlohmann::json;

// Keeps a catalogue installed for the length of one test and puts an empty one back on
// destruction. The catalogue is shared state, so two of these alive at once would not nest: the
// first to go empties it for the other.
struct Table {
    explicit Table(std::vector<json> entries) { Achievements::set_catalogue(std::move(entries)); }
    ~Table() { Achievements::set_catalogue({}); }
};

// Builds a full catalogue entry, then lays extra over it, so a key given in extra replaces the
// default. {"by", "profile"} overrides "game" this way, while {"goal", 10} is simply added;
// without it the entry has no goal.
json entry(int id, int order, const char* rule, int points, json extra = json::object()) {
    json e = {{"id", id},
              {"name", "E" + std::to_string(id)},
              {"description", "does things"},
              {"points", points},
              {"rule", rule},
              {"order", order},
              {"by", "game"}};
    e.update(extra);
    return e;
}

TEST(AchievementsView, EmptyCatalogueShowsZeros) {
    // No table file at all.
    const std::filesystem::path saved = UserPaths::content_root();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qel_ach_view_empty";
    std::filesystem::create_directories(dir);
    UserPaths::set_content_root(dir);
    Table t(std::vector<json>{});
    const json profile = {{"name", "Ann"}, {"achievements", {{"3", "2026-01-02"}}}};
    const AchievementsView::Header h = AchievementsView::header(profile);
    // The count is taken from the profile's won ids and not from the table, which gives 1 over a
    // total of 0. The percentage must cope with that zero total and stay at 0.
    EXPECT_EQ(h.title, "Ann's Achievements");
    EXPECT_EQ(h.count, "1 / 0");
    EXPECT_EQ(h.percent, 0);
    // The two escaped bytes are the UTF-8 form of the middle dot.
    EXPECT_EQ(h.line, "0 of 0 points   \xC2\xB7   0% complete");
    AchievementsView view;
    view.show_for(profile);
    EXPECT_TRUE(view.visible_entries().empty());
    EXPECT_EQ(std::string(AchievementsView::EMPTY_TEXT), "Nothing here yet.");
    EXPECT_EQ(AchievementsView::header(json::object()).title, "Achievements");
    // The content root is shared by the process, so it is put back for later tests. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached.
    UserPaths::set_content_root(saved);
}

TEST(AchievementsView, CompletionIsHeldAtAHundred) {
    Table t({entry(1, 0, "panoramic", 10), entry(2, 40, "panoramic", 5)});
    const json profile = {{"achievements", {{"1", "a"}, {"2", "b"}, {"77", "c"}}}};  // 77 is not in the table
    const AchievementsView::Header h = AchievementsView::header(profile);
    // Id 77 counts as won but adds neither to the total nor to the points: 3 of 2 would be 150%,
    // held at 100, and the points stay at 10 + 5 = 15.
    EXPECT_EQ(h.count, "3 / 2");
    EXPECT_EQ(h.percent, 100);
    EXPECT_DOUBLE_EQ(h.bar, 1.0);
    EXPECT_EQ(h.line, "15 of 15 points   \xC2\xB7   100% complete");
    const json one = {{"achievements", {{"2", "b"}}}};
    // Completion goes by entries and not by points: 1 of 2 won is 50%, where the points would give
    // 5 of 15, or 33%.
    EXPECT_EQ(AchievementsView::header(one).percent, 50);
}

TEST(AchievementsView, StatesFiltersAndGroups) {
    // The order value decides the group as well as the place in the list: 40 lands in Challenges
    // (group 2) and 92 in group 4. The four entries cover won, under way, started at zero and
    // untouched.
    Table t({entry(1, 0, "wins", 5, {{"goal", 10}, {"by", "profile"}}), entry(2, 20, "critical", 5, {{"goal", 300}}),
             entry(3, 40, "panoramic", 5), entry(4, 92, "panoramic", 5)});
    const json profile = {{"ach_stats", {{"wins", 4}}}, {"ach_best", {{"2", 0}}}, {"achievements", {{"3", "d"}}}};
    EXPECT_EQ(AchievementsView::state_of(Achievements::by_id(1), profile), "progress");
    EXPECT_EQ(AchievementsView::state_of(Achievements::by_id(2), profile), "locked");  // 0 of 300 is not under way
    EXPECT_EQ(AchievementsView::state_of(Achievements::by_id(3), profile), "won");
    AchievementsView view;
    view.show_for(profile);
    const auto ids = [&]() {
        std::vector<int64_t> out;
        for (const json& e : view.visible_entries()) out.push_back(e["id"]);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 2, 3, 4}));
    view.set_filter("won");
    EXPECT_EQ(ids(), (std::vector<int64_t>{3}));
    view.set_filter("progress");
    EXPECT_EQ(ids(), (std::vector<int64_t>{1}));
    view.set_filter("locked");  // everything not won, entries under way included
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 2, 4}));
    // Filter and group apply together: "locked" leaves 1, 2 and 4, and group 4 then keeps the
    // entry with order 92.
    view.set_group(4);
    EXPECT_EQ(ids(), (std::vector<int64_t>{4}));
    view.set_filter("nonsense");  // unknown filters are ignored
    EXPECT_EQ(view.filter(), "locked");
    // A reopened view keeps its filter and group.
    view.close();
    view.show_for(profile);
    EXPECT_EQ(view.filter(), "locked");
    EXPECT_EQ(view.group(), 4);

    // The column is worked out from the arguments alone, so "all" and -1 hold here although the
    // view itself is still on "locked" and group 4.
    const auto side = AchievementsView::side_column(profile, "all", -1);
    ASSERT_GE(side.size(), 12u);
    EXPECT_EQ(side[0].text, "Show");
    EXPECT_EQ(side[1].detail, "4");  // All
    EXPECT_EQ(side[2].detail, "1");  // Won
    EXPECT_EQ(side[3].detail, "1");  // Under way
    // Not yet includes the entry under way, so the rows overlap: 1 won + 3 not yet = 4, with the 1
    // under way among the 3.
    EXPECT_EQ(side[4].detail, "3");  // Not yet
    EXPECT_EQ(side[6].text, "Every group");
    EXPECT_TRUE(side[6].chosen);
    EXPECT_EQ(side[9].text, "Challenges");
    EXPECT_EQ(side[9].detail, "1 / 1");
    EXPECT_DOUBLE_EQ(side[9].bar, 1.0);
    EXPECT_EQ(side[12].text, "Latest");
    // The rows after the "Latest" heading carry the id of a won entry, here the single one in the
    // profile.
    EXPECT_EQ(side[13].id, 3);
}

TEST(AchievementsView, GoalZeroMatchRuleNeverShowsABar) {
    // Four ways a state line can come out: no goal at all, a goal with a rating condition, a
    // profile counter, and an empty "by", which reads as not tracked even though the profile holds
    // a wins count.
    Table t({entry(1, 40, "panoramic", 5), entry(2, 20, "critical", 5, {{"goal", 300}, {"rating", 1500}}),
             entry(3, 0, "wins", 5, {{"goal", 2000}, {"by", "profile"}}), entry(4, 0, "wins", 5, {{"by", ""}})});
    const json profile = {{"ach_stats", {{"wins", 1234}}}, {"ach_best", {{"2", 1500}}}};
    EXPECT_FALSE(AchievementsView::bar_of(Achievements::by_id(1), profile));
    EXPECT_EQ(AchievementsView::state_of(Achievements::by_id(1), profile), "locked");
    EXPECT_EQ(AchievementsView::state_line(Achievements::by_id(1), profile), "");
    const auto bar = AchievementsView::bar_of(Achievements::by_id(2), profile);
    ASSERT_TRUE(bar);
    // The bar's value is held at the goal, 1500 becoming 300 of 300, while the text below still
    // reports the real best of 1,500.
    EXPECT_EQ(bar->first, 300);
    EXPECT_EQ(bar->second, 300);
    EXPECT_EQ(AchievementsView::state_line(Achievements::by_id(2), profile),
              "Needs a rating of 1500.\nBest in one game: 1,500 / 300");
    // Both numbers get thousands separators here, unlike the rating above, which is printed plain
    // as 1500.
    EXPECT_EQ(AchievementsView::state_line(Achievements::by_id(3), profile), "1,234 / 2,000");
    EXPECT_EQ(AchievementsView::state_line(Achievements::by_id(4), profile), "Not tracked in this version yet.");
    EXPECT_EQ(AchievementsView::state_line(Achievements::by_id(1), {{"achievements", {{"1", "2026-12-31"}}}}),
              "Won 2026-12-31");
}

TEST(AchievementsView, SecretTextUntilWon) {
    EXPECT_EQ(AchievementsView::description_text({{"description", "d"}, {"secret", true}}, false),
              AchievementsView::SECRET_TEXT);
    EXPECT_EQ(AchievementsView::description_text({{"description", "d"}, {"hidden", true}}, true), "d");
    // The flag has to be the boolean true. The string "yes" does not count as secret, so the
    // description is shown.
    EXPECT_EQ(AchievementsView::description_text({{"description", "d"}, {"secret", "yes"}}, false), "d");
}

// The card takes 94% of the window's width, held between 640 and 1600. For 1280 that is 1203.2, so
// the room is 859.2, columns = 869.2 / 150 = 5 rounded down, and a tile gets (859.2 - 4 gaps of
// 10) / 5 = 163.84, cut to 163.
TEST(AchievementsView, GridColumnsForWidths) {
    struct Case {
        double w, h;
        double card_w;
        int columns;
        int tile_w;
    };
    // room = card - 344; columns = (room + 10) / 150, at least 2.
    for (const Case& c : {Case{400, 300, 640, 2, 143}, Case{1280, 720, 1203.2, 5, 163}, Case{1920, 1080, 1600, 8, 148},
                          Case{800, 600, 752, 2, 199}, Case{3840, 2160, 1600, 8, 148}}) {
        const AchievementsView::Layout l = AchievementsView::layout_for(c.w, c.h);
        EXPECT_DOUBLE_EQ(l.card_w, c.card_w) << c.w;
        EXPECT_EQ(l.columns, c.columns) << c.w;
        EXPECT_EQ(l.tile_w, c.tile_w) << c.w;
    }
    // The height is limited too: a 200 high window still gets a card of 420, and a 2000 high one
    // stops at 980.
    EXPECT_EQ(AchievementsView::layout_for(1000, 200).card_h, 420);
    EXPECT_EQ(AchievementsView::layout_for(1000, 2000).card_h, 980);
}

TEST(AchievementsView, TooltipLargeViewAndNumbers) {
    // Right of the tile, or left when it would pass the right edge minus 8.
    EXPECT_EQ(AchievementsView::tooltip_at(100, 50, 140, 200, 100, 1000, 600), std::make_pair(250.0, 50.0));
    // To the right it would start at 700 + 140 + 10 = 850 and end at 1050, past 992, so it flips
    // to 700 - 10 - 200 = 490. The top is pulled up from 550 to 600 - 100 - 8 = 492 to keep the
    // same margin at the bottom.
    EXPECT_EQ(AchievementsView::tooltip_at(700, 550, 140, 200, 100, 1000, 600), std::make_pair(490.0, 492.0));
    EXPECT_EQ(AchievementsView::tooltip_at(100, 2, 140, 200, 100, 1000, 600).second, 8.0);
    // The scale steps up at 536 and again at 792, and is held between 1 and 3: a height of 300
    // still gives 1, and 2000 gives no more than 3.
    for (const auto& [h, k] : std::vector<std::pair<double, int>>{{300, 1}, {535, 1}, {536, 2}, {792, 3}, {2000, 3}})
        EXPECT_EQ(AchievementsView::large_scale(h), k) << h;
    EXPECT_EQ(AchievementsView::with_commas(0), "0");
    EXPECT_EQ(AchievementsView::with_commas(999), "999");
    EXPECT_EQ(AchievementsView::with_commas(1000), "1,000");
    EXPECT_EQ(AchievementsView::with_commas(1234567), "1,234,567");
}

TEST(AchievementsView, GreyedIconKeepsAlpha) {
    Image icon(2, 1);
    icon.set_pixel(0, 0, Color8{255, 255, 255, 200});
    icon.set_pixel(1, 0, Color8{255, 0, 0, 255});
    const Image g = AchievementsView::greyed(icon);
    // White: 0.5 + tint; red: 0.3 * 0.5 + tint.
    EXPECT_EQ(g.get_pixel(0, 0), (Color8{135, 133, 143, 200}));
    // Red has a grey value of 0.3 * 0.5 * 255 = 38.25, and the tint adds about 8, 5 and 16 to the
    // three channels. White starts from 127.5 and gains the same amounts, so the tint does not
    // depend on the pixel.
    EXPECT_EQ(g.get_pixel(1, 0), (Color8{46, 43, 54, 255}));
}

TEST(AchievementsView, ClosingAndProfileUpdates) {
    Table t(std::vector<json>{entry(1, 40, "panoramic", 5)});
    AchievementsView view;
    int closed = 0;
    view.closed.connect([&]() { ++closed; });
    view.update_profile({{"name", "Bo"}});  // not showing: nothing
    EXPECT_TRUE(view.profile().empty());
    view.show_for({{"name", "Bo"}});
    // An update is taken when its name matches the shown profile's without regard to case, so "BO"
    // replaces "Bo". The later one for "Cy" is another player's and is dropped.
    view.update_profile({{"name", "BO"}, {"achievements", {{"1", "x"}}}});
    EXPECT_EQ(view.visible_entries().size(), 1u);
    EXPECT_EQ(AchievementsView::state_of(Achievements::by_id(1), view.profile()), "won");
    view.update_profile({{"name", "Cy"}});
    EXPECT_EQ(view.profile()["name"], "BO");
    UiEvent esc;
    esc.kind = UiEvent::Kind::KEY;
    esc.pressed = true;
    esc.key = UiKey::ESCAPE;
    view.gui_input_for_test(esc);
    EXPECT_FALSE(view.showing());
    EXPECT_EQ(closed, 1);
    // Closing a view that is already closed emits nothing, so listeners hear of it once per
    // showing.
    view.close();
    EXPECT_EQ(closed, 1);
}

TEST(AchievementsView, PressingASideRowChoosesItsFilterOrGroup) {
    Table t(std::vector<json>{entry(1, 40, "panoramic", 5), entry(2, 60, "panoramic", 5)});
    AchievementsView view;
    view.set_size({1280, 720});
    view.show_for({{"name", "Bo"}, {"achievements", {{"1", "x"}}}});
    // Presses inside a side row, counted from the top of the column. The card is centred in the
    // window, hence the halved differences; the rows start 100 below its top, and the extra 40 and
    // 5 land the point within the row and not on its edge. Row numbers match the indices of
    // side_column, so group g sits at row 7 + g.
    const auto press_row = [&](int row) {
        const double cy = (720 - AchievementsView::layout_for(1280, 720).card_h) / 2;
        const double cx = (1280 - AchievementsView::layout_for(1280, 720).card_w) / 2;
        UiEvent e;
        e.kind = UiEvent::Kind::POINTER_BUTTON;
        e.pressed = true;
        e.button = PointerButton::LEFT;
        e.position = {static_cast<float>(cx + 40),
                      static_cast<float>(cy + 100 + row * AchievementsView::SIDE_ROW_H + 5)};
        view.gui_input_for_test(e);
    };
    press_row(2);  // "Won"
    EXPECT_EQ(view.filter(), "won");
    press_row(10);  // "Feats"
    EXPECT_EQ(view.group(), 3);
    EXPECT_TRUE(view.visible_entries().empty());  // nothing won among the feats
    press_row(6);                                 // "Every group"
    EXPECT_EQ(view.group(), -1);
    // The filter is still "won" after the change of group, which is why one of the two entries
    // shows and not both.
    EXPECT_EQ(view.visible_entries().size(), 1u);
    EXPECT_TRUE(view.showing());
}

TEST(AchievementsView, TheGridScrollsWithinItsTilesAndBackToTheTop) {
    std::vector<json> many;
    for (int i = 0; i < 40; ++i) many.push_back(entry(100 + i, 40, "panoramic", 5));
    Table t(many);
    AchievementsView view;
    view.set_size({1280, 720});
    view.show_for({{"name", "Bo"}});
    // 1280 x 720: 5 columns, 8 rows of 198 less the last gap, in a band of 662.4 - 106.
    const double band = AchievementsView::layout_for(1280, 720).card_h - 106;
    // 8 * 198 - 10 = 1574 of tiles in a band of 556.4 leaves 1017.6 to scroll. The last row's gap
    // is taken off so that the scroll ends flush with the tiles.
    EXPECT_DOUBLE_EQ(view.max_grid_scroll(), 8 * 198 - 10 - band);
    const AchievementsView::Layout l = AchievementsView::layout_for(1280, 720);
    const double cx = (1280 - l.card_w) / 2, cy = (720 - l.card_h) / 2;
    const double gx = cx + 28 + AchievementsView::SIDE + 22, gy = cy + AchievementsView::GRID_TOP;
    struct Step {
        float wheel;  // steps, > 0 up
        double scroll;
    };
    // One wheel step moves the grid by 60, and the steps build on one another: 0, 60, 180, 120.
    // The first and the two large ones run into the ends and must be held there.
    for (const Step& st :
         {Step{1, 0}, Step{-1, 60}, Step{-2, 180}, Step{1, 120}, Step{-100, view.max_grid_scroll()}, Step{100, 0}}) {
        view.gui_input_for_test(
            UiEvent::wheel_event({static_cast<float>(gx + 20), static_cast<float>(gy + 20)}, st.wheel));
        EXPECT_DOUBLE_EQ(view.grid_scroll(), st.scroll) << st.wheel;
    }
    // Two rows down the first tile row is out of the band: the point finds the third row.
    view.scroll_grid(2 * 198);
    // A scroll of 396 is exactly two rows, so the point that was over tile 0 is now over 2 * 5 =
    // 10.
    EXPECT_EQ(view.tile_at(gx + 20, gy + 20), 10);
    // Above the band nothing is hit, though a scrolled tile lies there.
    EXPECT_EQ(view.tile_at(gx + 20, gy - 10), -1);
    // No entry is won and all have order 40, so this filter and group 2 below both keep the full
    // 40 tiles. The zero therefore comes from the reset on a change, not from a grid that became
    // too short to scroll.
    view.set_filter("locked");
    EXPECT_EQ(view.grid_scroll(), 0);
    view.scroll_grid(50);
    view.set_group(2);
    EXPECT_EQ(view.grid_scroll(), 0);
    // A grid that fits does not scroll.
    view.set_group(4);
    view.scroll_grid(50);
    EXPECT_EQ(view.grid_scroll(), 0);
}

TEST(AchievementsView, NamesTakeTwoLinesAtMostCutWithAnEllipsis) {
    FontLibrary& fl = FontLibrary::shared();
    const FontHandle font = fl.default_font();
    const double w = 130;
    struct Case {
        const char* name;
        size_t lines;
        bool cut;
    };
    for (const Case& c : {Case{"Short", 1, false}, Case{"Master of the Storm Winds", 2, false},
                          Case{"A very long name of an achievement that runs on and on well past two lines", 2, true},
                          Case{"", 0, false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = AchievementsView::name_lines(font, 14, c.name, w);
        if (std::string(c.name).empty()) {
            // An empty name may give no line or one blank line. The loop must move on here, since
            // lines.back() below needs at least one line.
            EXPECT_LE(lines.size(), 1u);
            continue;
        }
        ASSERT_EQ(lines.size(), c.lines);
        for (const std::string& line : lines) EXPECT_LE(fl.line_width(font, 14, line), w);
        const std::string& last = lines.back();
        const std::string dots = FontLibrary::ELLIPSIS;
        // The size is compared first because the subtraction is unsigned and would wrap on a line
        // shorter than the ellipsis.
        const bool ends_cut =
            last.size() >= dots.size() && last.compare(last.size() - dots.size(), dots.size(), dots) == 0;
        EXPECT_EQ(ends_cut, c.cut) << last;
    }
}

TEST(AchievementsView, TheCloseButtonClosesTheView) {
    Table t(std::vector<json>{entry(1, 40, "panoramic", 5)});
    AchievementsView view;
    view.set_size({1280, 720});
    int closed = 0;
    view.closed.connect([&]() { ++closed; });
    view.show_for({{"name", "Bo"}});
    view.advance_fade(1.0);
    Button* close = view.close_button();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    // At the card's top right, inside it.
    const AchievementsView::Layout l = AchievementsView::layout_for(1280, 720);
    const double right = (1280 + l.card_w) / 2, top = (720 - l.card_h) / 2;
    const Rect2 r = close->global_rect();
    // The card's right edge is (1280 + 1203.2) / 2 = 1241.6, so the button should end 28 further
    // in, at 1213.6. The vertical checks keep it in the strip above the grid.
    EXPECT_NEAR(r.position.x + r.size.x, right - 28, 0.01);
    EXPECT_GT(r.position.y, top);
    EXPECT_LT(r.position.y + r.size.y, top + AchievementsView::GRID_TOP);
    close->pressed.emit();
    EXPECT_FALSE(view.showing());
    EXPECT_EQ(closed, 1);
}

TEST(AchievementsView, TheTooltipIsSizedToWhatItHolds) {
    Table t(std::vector<json>{entry(1, 40, "panoramic", 5),
                              entry(2, 41, "panoramic", 5,
                                    {{"description",
                                      "A much longer description that needs several lines of text "
                                      "in the tooltip, so the box must grow to hold all of them."}}),
                              entry(3, 0, "wins", 5, {{"goal", 10}, {"by", "profile"}})});
    const FontHandle font = FontLibrary::shared().default_font();
    const json profile = {{"ach_stats", {{"wins", 4}}}};
    const AchievementsView::Tooltip short_tip = AchievementsView::tooltip_for(font, Achievements::by_id(1), profile);
    const AchievementsView::Tooltip long_tip = AchievementsView::tooltip_for(font, Achievements::by_id(2), profile);
    EXPECT_EQ(short_tip.description.size(), 1u);
    EXPECT_GT(long_tip.description.size(), 2u);
    // Entries 1 and 2 differ in nothing else that takes up height, so the boxes may differ only by
    // the extra description lines.
    EXPECT_DOUBLE_EQ(long_tip.h - short_tip.h, (long_tip.description.size() - 1) * AchievementsView::TOOLTIP_LINE);
    // A bar_y of -1 means that there is no bar to draw.
    EXPECT_EQ(short_tip.bar_y, -1);
    // Under way: the bar at the foot, inside the box.
    const AchievementsView::Tooltip bar_tip = AchievementsView::tooltip_for(font, Achievements::by_id(3), profile);
    ASSERT_GE(bar_tip.bar_y, 0);
    EXPECT_GT(bar_tip.bar_y, bar_tip.state_y);
    // The bar is 4 high and must leave the 8 of padding at the foot of the box; the 16 below is
    // the same padding on both sides.
    EXPECT_LE(bar_tip.bar_y + 4, bar_tip.h - 8);
    for (const auto* tip : {&short_tip, &long_tip, &bar_tip})
        for (const std::string& line : tip->description)
            EXPECT_LE(FontLibrary::shared().line_width(font, AchievementsView::TOOLTIP_TEXT, line), tip->w - 16);
}

TEST(AchievementBanner, ThreeGrantsOneAfterAnother) {
    Table t(std::vector<json>{entry(1, 40, "panoramic", 5)});
    AchievementBanner banner;
    double now = 100.0;
    // The banner reads its time through this hook, so the test can step to an exact tick at 50
    // ticks a second.
    banner.wall_seconds = [&]() { return now; };
    banner.show_achievement(1);
    banner.show_achievement(2);
    // A repeated id is queued again and not merged with the first, and id 2 is queued although the
    // table lacks it.
    banner.show_achievement(1);
    banner.advance();
    EXPECT_EQ(banner.current_id(), 1);
    EXPECT_EQ(banner.current_tick(), 0);
    now += 334.0 / 50;
    banner.advance();
    EXPECT_EQ(banner.current_tick(), 334);
    // The banner on show stays in the queue until its time is up. It lasts ticks 0 to 334, so one
    // more tick brings on the next.
    EXPECT_EQ(banner.queued(), 3u);
    now += 1.0 / 50;
    banner.advance();
    EXPECT_EQ(banner.current_id(), 2);
    EXPECT_EQ(banner.current_tick(), 0);
    EXPECT_EQ(AchievementBanner::title_of(2), "Achievement");  // unknown id
    EXPECT_EQ(AchievementBanner::title_of(1), "E1");
    // 670 ticks are exactly the two banners left at 335 each. One advance has to carry the spare
    // time over from the first to the second, and not start the second afresh.
    now += 2 * 335.0 / 50;  // a long pause: the rest run out in turn
    banner.advance();
    EXPECT_FALSE(banner.showing());
}

TEST(AchievementBanner, SlidePathAndScale) {
    for (const auto& [tick, y] :
         std::vector<std::pair<int, double>>{{0, -32.0}, {79, 7.5}, {80, 8.0}, {229, 8.0}, {230, 8.0}, {334, -44.0}})
        EXPECT_DOUBLE_EQ(AchievementBanner::strip_y(tick), y) << tick;
    // The scale is the height over 480, rounded down to a half and at least 1: 719 gives 1.49 and
    // so 1, while 1080 gives 2.25 and so 2.
    for (const auto& [h, s] : std::vector<std::pair<double, double>>{{300, 1.0},
                                                                     {480, 1.0},
                                                                     {719, 1.0},
                                                                     {720, 1.5},
                                                                     {1080, 2.0},
                                                                     {2160, 4.5}})
        EXPECT_DOUBLE_EQ(AchievementBanner::scale_for(h), s) << h;
}

}  // namespace
}  // namespace qel

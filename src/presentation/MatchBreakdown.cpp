/*
 * Builds the end-of-match statistics table and shows it as a card over a dimmed screen.
 * build_table turns seats, counters and awards into plain text cells without touching any
 * controls; build then lays that table out in a grid sized to the window. Seats are matched to
 * counters and awards by their index field, while columns follow the order of the seats vector.
 * The card goes away through close(), reached from the button or from a pointer press on the
 * control itself.
 */
#include "presentation/MatchBreakdown.h"

#include <algorithm>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CenterContainer.h"
#include "platform/ui/GridContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarginContainer.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/UiKit.h"

namespace qel {

// Rows of one section must stay next to each other, since build_table starts a new heading
// whenever the section changes. The last field says whether the highest value is highlighted; for
// "times_sunk" it is not.
const std::array<MatchBreakdown::StatRow, 16> MatchBreakdown::ROWS = {{
    {"Combat", "Damage dealt", "damage_dealt", true},
    {"Combat", "Best single turn", "best_turn_damage", true},
    {"Combat", "Healing done", "healing_done", true},
    {"Combat", "Kills", "kills", true},
    {"Combat", "Hits landed", "hits_landed", true},
    {"Combat", "Hits survived", "hits_survived", true},
    {"Combat", "Damage to the weakest", "cruel_damage", true},
    {"Combat", "Damage to the healthiest", "honor_damage", true},
    {"Combat", "Times sunk", "times_sunk", false},
    {"Minions", "Minions summoned", "minions_summoned", true},
    {"Minions", "Damage by minions", "minion_damage", true},
    {"Minions", "Damage by Imps", "imp_damage", true},
    {"Minions", "Damage by dragons", "dragon_damage", true},
    {"Movement", "Steps walked", "steps_walked", true},
    {"Movement", "Jumps", "jumps", true},
    {"Movement", "Zombie monkeys killed", "zombie_monkey_kills", true},
}};

// These rows are shown even when every seat has 0; the others are left out then. The keys must
// match those in ROWS.
const std::array<std::string_view, 5> MatchBreakdown::ALWAYS = {"damage_dealt", "best_turn_damage", "kills",
                                                                "hits_landed", "times_sunk"};

std::string MatchBreakdown::_num(int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    const uint64_t mag = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(mag);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // them before 2 and 5, giving 1,234,567. The test on i keeps 123456 from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

double MatchBreakdown::size_factor(float window_height) {
    // Written as a negated comparison so that NaN also takes the smallest size. Otherwise 1080
    // gives 1.0 and 1440 about 1.33, with the limits reached at 810 and 1728.
    if (!(window_height > 0.0f)) return 0.75;
    return std::clamp(static_cast<double>(window_height) / 1080.0, 0.75, 1.6);
}

std::string MatchBreakdown::summary(const std::string& winner_name, bool draw, int turns, int64_t ticks) {
    // Sixty ticks make a second: 7500 ticks are 125 seconds, shown as 2:05. Negative ticks count
    // as 0.
    const int64_t s = std::max<int64_t>(0, ticks) / 60;
    const std::string who = draw ? std::string("Draw game") : "Winner: " + winner_name;
    char buf[96];
    std::snprintf(buf, sizeof buf, "   \xC2\xB7   %d turns   \xC2\xB7   %lld:%02d", turns,
                  static_cast<long long>(s / 60), static_cast<int>(s % 60));
    // The name is joined outside the fixed buffer, so a long one is not cut off.
    return who + buf;
}

MatchBreakdown::Table MatchBreakdown::build_table(const std::vector<Seat>& seats, int winner,
                                                  const ResultsSource& source, int turns, int64_t ticks) {
    Table t;
    std::string winner_name;
    for (const Seat& s : seats)
        if (s.index == winner) winner_name = s.name;
    // A negative winner means a draw. A winner that matches no seat leaves the name blank.
    t.summary = summary(winner_name, winner < 0, turns, ticks);

    for (const StatRow& row : ROWS) {
        const std::vector<int64_t> counter = source.stat(row.key);
        std::vector<int64_t> values;
        bool any = false;
        for (const Seat& s : seats) {
            // A seat index outside the counter reads as 0, so a short or empty counter still
            // yields one value per seat.
            const int64_t v = s.index >= 0 && static_cast<std::size_t>(s.index) < counter.size()
                                  ? counter[static_cast<std::size_t>(s.index)]
                                  : 0;
            values.push_back(v);
            any = any || v != 0;
        }
        const bool always = std::find(ALWAYS.begin(), ALWAYS.end(), row.key) != ALWAYS.end();
        if (!any && !always) continue;
        // The heading is added only once a row has been kept, so a section whose rows are all
        // skipped leaves no heading behind.
        if (t.sections.empty() || t.sections.back().head != Utf8::to_upper(row.section))
            t.sections.push_back({Utf8::to_upper(row.section), {}});
        Row out{std::string(row.label), {}};
        const int64_t best = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
        // Ties are all highlighted: 5, 5, 2 marks both fives. A best value of 0 marks nobody.
        for (int64_t v : values) out.cells.push_back({_num(v), row.more_is_better && v == best && v != 0});
        t.sections.back().rows.push_back(std::move(out));
    }

    const std::vector<ResultsSource::AwardRow> rows = source.award_results();
    // One list per column, in seat order, so a seat without awards still has its place.
    std::vector<std::vector<std::string>> by_seat(seats.size());
    bool won = false;
    for (const ResultsSource::AwardRow& r : rows) {
        bool placed = false;
        for (std::size_t k = 0; k < seats.size(); ++k) {
            if (seats[k].index != r.seat) continue;
            by_seat[k].push_back(r.title);
            placed = won = true;
        }
        if (!placed) Log::warn("breakdown: award row for seat " + std::to_string(r.seat) + " left out (no such seat)");
    }
    // Awards stay empty unless at least one found its seat, and build then leaves the whole
    // section out.
    if (won) t.awards = std::move(by_seat);
    return t;
}

MatchBreakdown::MatchBreakdown() : Control("MatchBreakdown") {
    // Covers the full parent and stops the pointer, so clicks beside the card arrive here and not
    // at what lies below.
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::STOP);
}

namespace {

// Labels ignore the pointer so that they don't catch presses meant for the controls around them.
Label* add_label(Node* parent, std::string text, int size, Color colour, bool display = false) {
    auto l = UiKit::label(std::move(text), size, colour, display);
    l->set_mouse_filter(MouseFilter::IGNORE);
    return static_cast<Label*>(parent->add_child(std::move(l)));
}

}  // namespace

void MatchBreakdown::build(const std::vector<Seat>& seats, int winner, const ResultsSource& source, int turns,
                           int64_t ticks, float window_height) {
    // Only the first call builds; once there are children, later calls change neither the table
    // nor the controls.
    if (!children().empty()) return;
    _table = build_table(seats, winner, source, turns, ticks);
    const double k = size_factor(window_height);
    // Sizes are cut to whole numbers, not rounded: 13 at factor 0.75 is 9.75 and becomes 9.
    const auto sz = [k](int n) { return static_cast<int>(n * k); };

    auto* centre = make_child<CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    centre->set_mouse_filter(MouseFilter::IGNORE);
    auto* card = centre->make_child<PanelContainer>("Card");
    card->add_theme_stylebox_override("panel", UiKit::card_style());
    auto* margin = card->make_child<MarginContainer>("Margin");
    margin->add_theme_constant_override("margin_left", sz(28));
    margin->add_theme_constant_override("margin_right", sz(28));
    margin->add_theme_constant_override("margin_top", sz(20));
    margin->add_theme_constant_override("margin_bottom", sz(20));
    auto* column = margin->make_child<VBoxContainer>("Column");
    column->add_theme_constant_override("separation", sz(10));
    add_label(column, "Match Breakdown", sz(30), UiKit::GOLD, true);
    add_label(column, _table.summary, sz(16), UiKit::MUTED);

    auto* grid = column->make_child<GridContainer>("Table");
    // One column for the row labels plus one per seat. The grid fills in the order cells are
    // added, so each row below must add exactly that many or everything after it shifts.
    grid->set_columns(static_cast<int>(seats.size()) + 1);
    grid->add_theme_constant_override("h_separation", sz(28));
    grid->add_theme_constant_override("v_separation", sz(6));
    // Fills the seat columns beside a heading. The heading is passed as an argument so that it is
    // added to the grid before the blanks.
    const auto empty_row = [&](Label* head) {
        (void)head;
        for (std::size_t i = 0; i < seats.size(); ++i) add_label(grid, "", sz(13), UiKit::TEXT);
    };
    add_label(grid, "", sz(18), UiKit::TEXT);
    for (const Seat& s : seats) {
        auto* cell = grid->make_child<VBoxContainer>("Seat" + std::to_string(s.index));
        Label* name = add_label(cell, s.name, sz(18), UiKit::lighten(s.colour, 0.3f));
        name->set_horizontal_alignment(HAlign::CENTER);
        // The other seats get a blank tag, which keeps two labels in each header cell.
        Label* tag = add_label(cell, s.index == winner ? "WINNER" : " ", sz(12), UiKit::GOLD);
        tag->set_horizontal_alignment(HAlign::CENTER);
    }
    for (const Section& section : _table.sections) {
        empty_row(add_label(grid, section.head, sz(13), UiKit::GOLD_DEEP));
        for (const Row& row : section.rows) {
            add_label(grid, row.label, sz(16), UiKit::MUTED);
            for (const Cell& c : row.cells) {
                Label* v = add_label(grid, c.text, sz(16), c.best ? UiKit::GOLD : UiKit::TEXT);
                v->set_horizontal_alignment(HAlign::CENTER);
            }
        }
    }
    if (!_table.awards.empty()) {
        empty_row(add_label(grid, "AWARDS", sz(13), UiKit::GOLD_DEEP));
        // The awards row has no label of its own; this blank takes the label column.
        add_label(grid, "", sz(14), UiKit::TEXT);
        for (const std::vector<std::string>& titles : _table.awards) {
            std::string text;
            // Several awards of one seat share a cell, one title per line.
            for (const std::string& title : titles) text += (text.empty() ? "" : "\n") + title;
            Label* v = add_label(grid, text.empty() ? "-" : text, sz(14), UiKit::TEXT);
            v->set_horizontal_alignment(HAlign::CENTER);
        }
    }
    auto close_button = UiKit::button("Close", sz(18), true);
    close_button->set_h_size_flags(SizeFlags::SHRINK_END);
    _close = static_cast<Button*>(column->add_child(std::move(close_button)));
    // The button is a child of this control, so the captured pointer is good for as long as the
    // button exists.
    _close->pressed.connect([this] { close(); });
}

void MatchBreakdown::close() {
    // A second press may arrive before the queued removal happens; the flag makes it do nothing.
    if (_closed) return;
    _closed = true;
    hide();
    queue_free();
}

bool MatchBreakdown::_gui_input(const UiEvent& event) {
    // Any button's press closes the card. Releases and wheel turns are only reported as handled,
    // so they don't act on what lies behind.
    if (event.kind == UiEvent::Kind::POINTER_BUTTON && event.pressed) {
        close();
        return true;
    }
    return event.kind == UiEvent::Kind::POINTER_BUTTON || event.kind == UiEvent::Kind::WHEEL;
}

void MatchBreakdown::_draw(CanvasCommandList& canvas) {
    // A nearly black sheet at 62 percent opacity dims the match while leaving it visible.
    canvas.draw_rect(Rect2{0, 0, size().x, size().y}, Color(0.02f, 0.0f, 0.05f, 0.62f));
}

}  // namespace qel

#pragma once
// The statistics card the results stage opens: one column per seat of the
// stage and one row per statistic of the award tracker, in the sections
// Combat, Minions and Movement, the best value of each row marked, and a
// last row with the awards each seat won. The table is worked out first
// (BreakdownTable, headless) and then built with the interface kit; it does
// not change while open.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/ui/Control.h"
#include "presentation/ResultsSource.h"

namespace qel {

class Button;

class MatchBreakdown : public Control {
public:
    struct StatRow {
        std::string_view section;
        std::string_view label;
        std::string_view key;
        bool more_is_better;
    };
    static const std::array<StatRow, 16> ROWS;
    static const std::array<std::string_view, 5> ALWAYS;

    struct Seat {
        int index = 0;
        std::string name;
        Color colour;
    };
    struct Cell {
        std::string text;
        bool best = false;
    };
    struct Row {
        std::string label;
        std::vector<Cell> cells;
    };
    struct Section {
        std::string head;  // upper case
        std::vector<Row> rows;
    };
    struct Table {
        std::string summary;
        std::vector<Section> sections;
        // Per seat, its award titles in award order; empty when no award was won at all.
        std::vector<std::vector<std::string>> awards;
    };

    // Inputs of the table: the stage's seats and winner, the tracker, the
    // match's turn counter and tick counter.
    static Table build_table(const std::vector<Seat>& seats, int winner, const ResultsSource& source, int turns,
                             int64_t ticks);
    // "%s   ·   %d turns   ·   %d:%02d".
    static std::string summary(const std::string& winner_name, bool draw, int turns, int64_t ticks);
    // Digits grouped by commas, a leading "-" for a negative value.
    static std::string _num(int64_t value);
    // clamp(height / 1080, 0.75, 1.6).
    static double size_factor(float window_height);

    MatchBreakdown();
    // Builds the card for these inputs under this control (once).
    void build(const std::vector<Seat>& seats, int winner, const ResultsSource& source, int turns, int64_t ticks,
               float window_height);
    const Table& table() const { return _table; }
    void close();
    bool closed() const { return _closed; }
    Button* close_button() const { return _close; }

protected:
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    Table _table;
    Button* _close = nullptr;
    bool _closed = false;
};

}  // namespace qel

#pragma once
// The full-screen browser of one player's achievements: a header with the
// count, points and completion, a side column of filters, groups and the
// latest wins, and a grid of tiles with a tooltip and a large view. The
// profile card and the main menu open it; it reads the catalogue, the icons
// and the profile's earned map ("achievements": id as text to the date).
//
// The texts and the layout are worked out here as plain values, so what the
// view shows can be checked without drawing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/GfxHandles.h"
#include "platform/scene/Signal.h"
#include "platform/ui/Control.h"

namespace qel {

class Button;
class Image;

class AchievementsView : public Control {
public:
    struct Group {
        const char* name;
        int first;
        int last;
    };
    static constexpr std::array<Group, 5> GROUPS = {
        {{"Ranks", 0, 12}, {"Mastery", 13, 32}, {"Challenges", 33, 54}, {"Feats", 55, 90}, {"Smoke", 91, 96}}};
    struct Filter {
        const char* key;
        const char* label;
    };
    static constexpr std::array<Filter, 4> FILTERS = {
        {{"all", "All"}, {"won", "Won"}, {"progress", "Under way"}, {"locked", "Not yet"}}};
    static constexpr int TILE_W = 140, TILE_H = 188, ICON = 96, SIDE = 250;
    static constexpr double FADE_SECONDS = 0.15;
    static constexpr const char* SECRET_TEXT = "A secret achievement - win it to see what it asks.";
    static constexpr const char* EMPTY_TEXT = "Nothing here yet.";

    struct Header {
        std::string title;
        std::string count;
        std::string line;
        int percent = 0;
        double bar = 0.0;  // earned against entries, 0 to 1
    };
    struct SideRow {
        std::string kind;  // "heading", "filter", "group", "latest"
        std::string text;
        std::string detail;  // counts, "%d / %d" or a date
        double bar = -1.0;   // a group's won share, -1 for none
        bool chosen = false;
        int64_t id = -1;  // the latest rows' entry
    };
    struct Layout {
        double card_w = 0, card_h = 0, room = 0;
        int columns = 2;
        int tile_w = 0;
    };

    AchievementsView();

    // --- opening and closing ------------------------------------------------------
    void show_for(const nlohmann::json& profile);
    void update_profile(const nlohmann::json& profile);
    void close();
    bool showing() const { return _showing; }
    Signal<> closed;

    void set_filter(const std::string& key);
    void set_group(int group);  // -1: every group
    const std::string& filter() const { return _filter; }
    int group() const { return _group; }
    const nlohmann::json& profile() const { return _profile; }
    // The entries the grid shows, in table order.
    std::vector<nlohmann::json> visible_entries() const;
    // Hands one event to the view as the viewport would (tests).
    bool gui_input_for_test(const UiEvent& event) { return _gui_input(event); }
    // The tile under the pointer and the tile shown large; -1 for none.
    int hovered() const { return _hovered; }
    int large() const { return _large; }
    void hover(int index);
    void show_large(int index);
    // The grid tile at a point of the view, or -1.
    int tile_at(double x, double y) const;
    // The side column's row at a point of the view, or -1.
    int side_row_at(double x, double y) const;
    static constexpr double SIDE_ROW_H = 24;
    // The grid scrolls when its tiles pass the card's foot; a filter or group
    // change takes it back to the top. One wheel step moves it this far.
    static constexpr double WHEEL_STEP = 60;
    static constexpr double GRID_TOP = 90, GRID_FOOT = 16;
    double grid_scroll() const { return _scroll; }
    double max_grid_scroll() const;
    void scroll_grid(double by);
    // The "Close" button at the card's top right.
    Button* close_button() const { return _close; }
    // The shade's fade-in, 0 to 1 (the card itself shows whole at once), and its step (each frame's time).
    double opacity() const { return _opacity; }
    void advance_fade(double seconds);

    // --- the values shown ----------------------------------------------------------
    // "won", "progress" or "locked".
    static std::string state_of(const nlohmann::json& entry, const nlohmann::json& profile);
    static bool passes(const nlohmann::json& entry, const nlohmann::json& profile, const std::string& filter,
                       int group);
    static int group_of(int64_t order);
    static Header header(const nlohmann::json& profile);
    static std::vector<SideRow> side_column(const nlohmann::json& profile, const std::string& filter, int group);
    static Layout layout_for(double view_w, double view_h);
    // The tooltip's three parts: the top line's "%d pts", the description,
    // the state line (and the progress pair when a bar shows).
    static std::string points_text(const nlohmann::json& entry);
    static std::string description_text(const nlohmann::json& entry, bool won);
    static std::string state_line(const nlohmann::json& entry, const nlohmann::json& profile);
    static std::optional<std::pair<int64_t, int64_t>> bar_of(const nlohmann::json& entry,
                                                             const nlohmann::json& profile);
    // Top-left of the tooltip beside a tile.
    static std::pair<double, double> tooltip_at(double tile_x, double tile_y, double tile_w, double tip_w, double tip_h,
                                                double view_w, double view_h);
    static int large_scale(double view_h);
    static constexpr int NAME_SIZE = 14;
    // A tile's name: at most two lines inside `width`, the second cut with an
    // ellipsis when the name needs more.
    static std::vector<std::string> name_lines(FontHandle font, int size, const std::string& name, double width);
    // The tooltip sized to what it holds: the description and the state
    // lines wrapped inside its width, the bar (when one shows) at its foot.
    struct Tooltip {
        double w = 300, h = 0;
        std::vector<std::string> description, state;
        double description_y = 0, state_y = 0;
        double bar_y = -1;  // -1: no bar
    };
    static constexpr double TOOLTIP_W = 300, TOOLTIP_LINE = 16;
    static constexpr int TOOLTIP_TEXT = 12;
    static Tooltip tooltip_for(FontHandle font, const nlohmann::json& entry, const nlohmann::json& profile);
    // The hovered tile's tooltip: where it stands in the view and its layout
    // (none while no tile is hovered or the large view is open).
    std::optional<std::pair<Vector2, Tooltip>> shown_tooltip() const;
    static std::string with_commas(int64_t n);
    // The icon as a locked tile shows it.
    static Image greyed(const Image& icon);
    // The earned map of a profile (id to date); empty for a wrong form.
    static std::vector<std::pair<int64_t, std::string>> earned_of(const nlohmann::json& profile);

protected:
    void on_process(double delta) override;
    void _on_resized() override { _place_close(); }
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    nlohmann::json _profile = nlohmann::json::object();
    std::string _filter = "all";
    int _group = -1;
    bool _showing = false;
    double _opacity = 0.0;
    int _hovered = -1;
    int _large = -1;
    double _scroll = 0;
    Button* _close = nullptr;
    // The grid's visible band (view units): top and foot.
    std::pair<double, double> _grid_band() const;
    void _place_close();
    struct TileBox {
        double x = 0, y = 0, w = 0, h = 0;
    };
    TileBox _tile_box(int index) const;
    TileBox _side_box(int index) const;
    void _press_side_row(int index);
    void _draw_tooltip(CanvasCommandList& canvas, const nlohmann::json& entry, const TileBox& tile) const;
    void _draw_large(CanvasCommandList& canvas, const nlohmann::json& entry) const;
};

}  // namespace qel

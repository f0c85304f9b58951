/*
 * Draws one player's achievements as a card over the whole screen and handles the pointer, wheel
 * and key input on it. The static functions turn the achievement table and a profile into states,
 * texts, counts and sizes; the view keeps only the profile, the choices and the pointer state.
 * Input changes those fields and asks for a redraw, and drawing works everything out again from
 * them. Tile indices always mean positions in visible_entries(), so a new filter or group drops
 * the hovered index. Drawing and hit tests share the same box functions, which keeps what is seen
 * and what is pressed in step.
 */
#include "progression/AchievementsView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/gfx/text/FontLibrary.h"
#include "platform/image/Image.h"
#include "platform/ui/Button.h"
#include "progression/Achievements.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {

const Color GOLD(0.95f, 0.78f, 0.3f, 1.0f);
// The alpha here is the full shade: _draw scales it by the fade, while _draw_large uses it as it
// is.
const Color DIM(0.0f, 0.0f, 0.0f, 0.6f);
const Color CARD(0.1f, 0.08f, 0.14f, 0.97f);
const Color TILE(0.16f, 0.13f, 0.22f, 1.0f);

// Rules whose progress is shown as a plain total. state_line puts "Best in one game: " before the
// numbers of the others, so a new profile-wide rule has to be listed here too.
constexpr std::array<const char*, 6> PROFILE_RULE_LINES = {"wins",   "rating_wins", "damage",
                                                           "streak", "maps",        "prestige"};

// A missing key, a value that is not a string and an entry that is not an object all read as empty
// text, so callers need no type checks of their own.
std::string text_of(const nlohmann::json& e, const char* key) {
    const auto it = e.is_object() ? e.find(key) : e.end();
    return it != e.end() && it->is_string() ? it->get<std::string>() : "";
}

// Only a real JSON true counts; a number 1 or the text "true" reads as false.
bool flag_of(const nlohmann::json& e, const char* key) {
    const auto it = e.is_object() ? e.find(key) : e.end();
    return it != e.end() && it->is_boolean() && it->get<bool>();
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An entry without an id gets -1 and so is never won, as earned_of only yields ids made of digits.
bool is_won(const nlohmann::json& entry, const std::vector<std::pair<int64_t, std::string>>& earned) {
    const int64_t id = Achievements::whole(entry, "id", -1);
    return std::any_of(earned.begin(), earned.end(), [&](const auto& e) { return e.first == id; });
}

}  // namespace

// The view starts hidden and waits for show_for. Ownership of the button passes to the tree
// through add; _close only keeps a pointer, for placing it later.
AchievementsView::AchievementsView() {
    set_name("AchievementsView");
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_visible(false);
    set_process(true);
    auto button = UiKit::button("Close", 15);
    button->set_name("Close");
    button->pressed.connect(this, [this] { close(); });
    _close = add(std::move(button));
}

// Reads the profile's "achievements" object, which maps an id written as text to the date it was
// won. Keys come in the object's own order, which by default is text order ("10" before "9"), not
// order of winning. A value that is not text still counts as won, with an empty date.
std::vector<std::pair<int64_t, std::string>> AchievementsView::earned_of(const nlohmann::json& profile) {
    std::vector<std::pair<int64_t, std::string>> out;
    const auto it = profile.is_object() ? profile.find("achievements") : profile.end();
    if (it == profile.end() || !it->is_object()) return out;
    for (auto e = it->begin(); e != it->end(); ++e) {
        const std::string& key = e.key();
        // Keys that are not plain numbers are skipped. The limit of 12 digits keeps std::stoll far
        // inside the 64-bit range, so it cannot throw.
        if (key.empty() || key.size() > 12 || !std::all_of(key.begin(), key.end(), ::isdigit)) continue;
        out.push_back({std::stoll(key), e->is_string() ? e->get<std::string>() : ""});
    }
    return out;
}

// Both ends of a group's range belong to it, and the first range that holds the order wins. The -1
// for "in no group" is also what a missing order ends as, unless a range covers -1.
int AchievementsView::group_of(int64_t order) {
    for (size_t g = 0; g < GROUPS.size(); ++g)
        if (order >= GROUPS[g].first && order <= GROUPS[g].last) return static_cast<int>(g);
    return -1;
}

// Won is tested first, so an earned entry stays "won" whatever its progress says. "progress" needs
// a value above zero as well as a goal: 0 of 50 is still "locked", 1 of 50 is "progress".
std::string AchievementsView::state_of(const nlohmann::json& entry, const nlohmann::json& profile) {
    if (is_won(entry, earned_of(profile))) return "won";
    const nlohmann::json p = Achievements::progress(entry, profile);
    if (p.is_array() && p.size() == 2 && p[1].get<int64_t>() > 0 && p[0].get<int64_t>() > 0) return "progress";
    return "locked";
}

// A negative group lets every group through. The "locked" filter means "not won", so an entry in
// progress passes both "progress" and "locked". A key that matches none of the three lets
// everything through.
bool AchievementsView::passes(const nlohmann::json& entry, const nlohmann::json& profile, const std::string& filter,
                              int group) {
    if (group >= 0 && group_of(Achievements::whole(entry, "order", -1)) != group) return false;
    const std::string state = state_of(entry, profile);
    if (filter == "won") return state == "won";
    if (filter == "progress") return state == "progress";
    if (filter == "locked") return state != "won";
    return true;
}

// Points are summed over table entries that are won, while the count takes every earned id. An
// earned id the table lacks therefore raises the count but adds no points.
AchievementsView::Header AchievementsView::header(const nlohmann::json& profile) {
    Header h;
    const std::string name = text_of(profile, "name");
    h.title = name.empty() ? "Achievements" : name + "'s Achievements";
    const auto earned = earned_of(profile);
    const std::vector<nlohmann::json>& all = Achievements::all();
    int64_t points = 0;
    for (const nlohmann::json& e : all)
        if (is_won(e, earned)) points += Achievements::whole(e, "points", 0);
    const int64_t entries = static_cast<int64_t>(all.size());
    const int64_t won = static_cast<int64_t>(earned.size());
    h.count = std::to_string(won) + " / " + std::to_string(entries);
    // Earned ids the catalogue lacks still count, so the share could pass
    // 100 %: it is held there.
    const double share = entries > 0 ? static_cast<double>(won) / static_cast<double>(entries) : 0.0;
    // The shown number is rounded and the bar is not: 2 of 3 gives 67 % with a bar of 0.667. With
    // 12 earned of 10 entries both stop at their full value, 100 and 1.0.
    h.percent = static_cast<int>(std::min<int64_t>(100, std::llround(100.0 * share)));
    h.bar = std::min(1.0, share);
    char line[160];
    std::snprintf(line, sizeof line, "%lld of %lld points   \xC2\xB7   %d%% complete", static_cast<long long>(points),
                  static_cast<long long>(Achievements::total_points()), h.percent);
    h.line = line;
    return h;
}

// Builds the side column from top to bottom: filters, groups, then the latest wins. _side_box,
// side_row_at and _press_side_row address rows by their position in this list, so an index is only
// good for the same profile, filter and group. A bar of -1.0 means the row has none.
std::vector<AchievementsView::SideRow> AchievementsView::side_column(const nlohmann::json& profile,
                                                                     const std::string& filter, int group) {
    std::vector<SideRow> rows;
    const std::vector<nlohmann::json>& all = Achievements::all();
    rows.push_back({"heading", "Show", "", -1.0, false, -1});
    for (const Filter& f : FILTERS) {
        int64_t n = 0;
        // The group is passed as -1 on purpose: the number beside a filter covers the whole table
        // and does not change with the chosen group.
        for (const nlohmann::json& e : all) n += passes(e, profile, f.key, -1) ? 1 : 0;
        rows.push_back({"filter", f.label, std::to_string(n), -1.0, filter == f.key, -1});
    }
    rows.push_back({"heading", "Groups", "", -1.0, false, -1});
    rows.push_back({"group", "Every group", "", -1.0, group < 0, -1});
    const auto earned = earned_of(profile);
    for (size_t g = 0; g < GROUPS.size(); ++g) {
        int64_t won = 0, total = 0;
        for (const nlohmann::json& e : all) {
            // An entry whose order lies in no group is counted in none, so the group totals can
            // add up to less than the table.
            if (group_of(Achievements::whole(e, "order", -1)) != static_cast<int>(g)) continue;
            ++total;
            won += is_won(e, earned) ? 1 : 0;
        }
        // With 3 won of 12 the row reads "3 / 12" with a bar of 0.25. An empty group gets 0.0
        // instead of a division by zero.
        rows.push_back({"group", GROUPS[g].name, std::to_string(won) + " / " + std::to_string(total),
                        total > 0 ? static_cast<double>(won) / static_cast<double>(total) : 0.0,
                        group == static_cast<int>(g), -1});
    }
    std::vector<std::pair<int64_t, std::string>> latest;
    // Earned ids without a table entry are left out here, since they would have no name to show.
    for (const auto& [id, date] : earned)
        if (!Achievements::by_id(id).empty()) latest.push_back({id, date});
    if (!latest.empty()) {
        // Dates are compared as text, which gives newest first only when they are written year
        // first. Equal dates keep the order of earned_of, and empty dates sink to the end.
        std::stable_sort(latest.begin(), latest.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        rows.push_back({"heading", "Latest", "", -1.0, false, -1});
        for (size_t i = 0; i < latest.size() && i < 4; ++i)
            rows.push_back({"latest", text_of(Achievements::by_id(latest[i].first), "name"), latest[i].second, -1.0,
                            false, latest[i].first});
    }
    return rows;
}

// Every position in the view derives from these sizes, so drawing and hit tests must both take
// them from here. The lower clamps win over the window: in one narrower than 640 units the card is
// wider than the screen.
AchievementsView::Layout AchievementsView::layout_for(double view_w, double view_h) {
    Layout l;
    l.card_w = std::clamp(view_w * 0.94, 640.0, 1600.0);
    l.card_h = std::clamp(view_h * 0.92, 420.0, 980.0);
    l.room = l.card_w - 56 - SIDE - 22 - 16;
    // Each column takes its tile and a gap of 10, but the last needs no gap, hence the + 10. With
    // a room of 890 that is 900 / 150 = 6 columns, and tiles of 900 / 6 - 10 = 140: six tiles and
    // five gaps fill the 890 again.
    l.columns = std::max(2, static_cast<int>(std::floor((l.room + 10) / 150.0)));
    l.tile_w = static_cast<int>(std::floor((l.room + 10) / l.columns - 10));
    return l;
}

std::string AchievementsView::points_text(const nlohmann::json& entry) {
    return std::to_string(Achievements::whole(entry, "points", 0)) + " pts";
}

// Either flag hides the description until the entry is won; the name and points are not hidden by
// it.
std::string AchievementsView::description_text(const nlohmann::json& entry, bool won) {
    if (!won && (flag_of(entry, "secret") || flag_of(entry, "hidden"))) return SECRET_TEXT;
    return text_of(entry, "description");
}

// A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before the 2
// and one before the 5, giving 1,234,567. Starting after the sign, and never putting a comma at
// the first digit, keeps -123 from becoming -,123.
std::string AchievementsView::with_commas(int64_t n) {
    const std::string digits = std::to_string(n);
    const size_t lead = n < 0 ? 1 : 0;
    std::string out(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); ++i) {
        if (i > lead && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// A returned goal is always above zero, so callers may divide by it. The value is capped at the
// goal, so 70 of 50 comes back as 50 of 50; it is not raised from below, which is why the drawing
// code clamps the share again.
std::optional<std::pair<int64_t, int64_t>> AchievementsView::bar_of(const nlohmann::json& entry,
                                                                    const nlohmann::json& profile) {
    const nlohmann::json p = Achievements::progress(entry, profile);
    if (!p.is_array() || p.size() != 2 || p[1].get<int64_t>() <= 0) return std::nullopt;
    return std::make_pair(std::min(p[0].get<int64_t>(), p[1].get<int64_t>()), p[1].get<int64_t>());
}

// The checks are in order of weight: a win hides everything else, and an entry without "by" gets
// only the untracked notice, never a progress line. A needed rating and the progress can both
// appear, on two lines. The result is empty when neither applies.
std::string AchievementsView::state_line(const nlohmann::json& entry, const nlohmann::json& profile) {
    const int64_t id = Achievements::whole(entry, "id", -1);
    for (const auto& [eid, date] : earned_of(profile))
        if (eid == id) return "Won " + date;
    if (text_of(entry, "by").empty()) return "Not tracked in this version yet.";
    std::string line;
    if (entry.contains("rating"))
        line = "Needs a rating of " + std::to_string(Achievements::whole(entry, "rating", 0)) + ".";
    const nlohmann::json p = Achievements::progress(entry, profile);
    if (p.is_array() && p.size() == 2) {
        const std::string rule = text_of(entry, "rule");
        const bool profile_rule =
            std::find(PROFILE_RULE_LINES.begin(), PROFILE_RULE_LINES.end(), rule) != PROFILE_RULE_LINES.end();
        if (!line.empty()) line += "\n";
        // The raw value is shown, not the capped one of bar_of, so the text can read 1,500 / 1,000
        // beside a full bar.
        line += (profile_rule ? "" : "Best in one game: ") + with_commas(p[0].get<int64_t>()) + " / " +
                with_commas(p[1].get<int64_t>());
    }
    return line;
}

// The tooltip goes right of its tile and flips to the left when it would come within 8 units of
// the edge. For a tile at 1000, 140 wide, a tip of 300 in a view of 1280 would end at 1450, so it
// moves to 1000 - 10 - 300 = 690.
std::pair<double, double> AchievementsView::tooltip_at(double tile_x, double tile_y, double tile_w, double tip_w,
                                                       double tip_h, double view_w, double view_h) {
    double x = tile_x + tile_w + 10;
    if (x + tip_w > view_w - 8) x = tile_x - 10 - tip_w;
    // The inner max keeps the upper bound from falling below 8 when the tip is taller than the
    // view; std::clamp is undefined for crossed bounds.
    const double y = std::clamp(tile_y, 8.0, std::max(8.0, view_h - 8 - tip_h));
    return {x, y};
}

// Whole steps only, so that each picture pixel is enlarged evenly. A view 720 high gives 440 / 128
// = 3.4, so 3; one of 600 gives 2. Very small views still get 1.
int AchievementsView::large_scale(double view_h) {
    return std::clamp(static_cast<int>(std::floor((view_h - 280) / 128)), 1, 3);
}

// Takes the weighted brightness of each pixel, halves it and adds a faint bluish tint, so unearned
// icons look dark but never fully black. White becomes 135, 133, 143 and black 8, 5, 15. Alpha is
// kept, so the outline of the icon stays.
Image AchievementsView::greyed(const Image& icon) {
    Image out(icon.width(), icon.height());
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const Color8 c = icon.get_pixel(x, y);
            const double g = (0.3 * c.r + 0.59 * c.g + 0.11 * c.b) / 255.0;
            const auto channel = [&](double tint) {
                return static_cast<uint8_t>(std::clamp(std::lround((g * 0.5 + tint) * 255.0), 0L, 255L));
            };
            out.set_pixel(x, y, Color8{channel(0.03), channel(0.02), channel(0.06), c.a});
        }
    return out;
}

// --- the view -------------------------------------------------------------------------

std::vector<std::string> AchievementsView::name_lines(FontHandle font, int size, const std::string& name,
                                                      double width) {
    // Gives at most two lines, because the tile has room for no more.
    FontLibrary& fl = FontLibrary::shared();
    const float w = static_cast<float>(std::max(width, 1.0));
    std::vector<std::string> lines = fl.wrap(font, size, name, w);
    if (lines.size() <= 2) return lines;
    // Whatever the second line cannot hold is cut, the cut shown.
    std::string rest;
    // All lines after the first are joined again with spaces, so that the cut falls at the end of
    // what the second line can hold and not at the wrap's own break.
    for (size_t i = 1; i < lines.size(); ++i) rest += (i > 1 ? " " : "") + lines[i];
    // (The rest is wider than one line, or the wrap would have kept it on one.)
    lines.resize(1);
    lines.push_back(fl.ellipsize(font, size, rest, w));
    return lines;
}

// Lays the tooltip out from top to bottom, with y as the running foot of what is placed so far.
// The stored positions are relative to the tooltip's top, and _draw_tooltip must draw with the
// same text size and line height or the blocks overlap.
AchievementsView::Tooltip AchievementsView::tooltip_for(FontHandle font, const nlohmann::json& entry,
                                                        const nlohmann::json& profile) {
    Tooltip t;
    FontLibrary& fl = FontLibrary::shared();
    const bool won = state_of(entry, profile) == "won";
    const float inner = static_cast<float>(t.w - 16);
    // Icon row (40 units and its margins), then the text blocks.
    double y = 56;
    t.description = fl.wrap(font, TOOLTIP_TEXT, description_text(entry, won), inner);
    t.description_y = y + 12;
    y += static_cast<double>(t.description.size()) * TOOLTIP_LINE + 8;
    t.state = fl.wrap(font, TOOLTIP_TEXT, state_line(entry, profile), inner);
    t.state_y = y + 12;
    y += static_cast<double>(t.state.size()) * TOOLTIP_LINE;
    // Room for the bar is only made for entries not yet won; _draw_tooltip reads bar_y to tell
    // whether there is one.
    if (bar_of(entry, profile) && !won) {
        t.bar_y = y + 4;
        y += 10;
    }
    t.h = y + 8;
    return t;
}

// Gives the place and layout of the tooltip, or nothing while the large view is open or when the
// hovered index no longer fits the list. The list can shrink under the index when the profile is
// updated.
std::optional<std::pair<Vector2, AchievementsView::Tooltip>> AchievementsView::shown_tooltip() const {
    const std::vector<nlohmann::json> shown = visible_entries();
    if (_hovered < 0 || _hovered >= static_cast<int>(shown.size()) || _large >= 0) return std::nullopt;
    const Tooltip tip = tooltip_for(get_theme_default_font(), shown[static_cast<size_t>(_hovered)], _profile);
    const TileBox tile = _tile_box(_hovered);
    const auto [x, y] = tooltip_at(tile.x, tile.y, tile.w, tip.w, tip.h, size().x, size().y);
    return std::make_pair(Vector2{static_cast<float>(x), static_cast<float>(y)}, tip);
}

double AchievementsView::max_grid_scroll() const {
    const Layout l = layout_for(size().x, size().y);
    const size_t n = visible_entries().size();
    // Rounds up so that a part-filled last row counts: 13 tiles in 6 columns are (13 + 5) / 6 = 3
    // rows.
    const size_t rows = (n + static_cast<size_t>(l.columns) - 1) / static_cast<size_t>(l.columns);
    const auto [top, foot] = _grid_band();
    // The last row has no gap under it, hence the - 10. When the content fits the band the
    // difference is negative, and the result is held at 0.
    const double content = rows == 0 ? 0.0 : static_cast<double>(rows) * (TILE_H + 10) - 10;
    return std::max(0.0, content - (foot - top));
}

// A positive step moves further down the list.
void AchievementsView::scroll_grid(double by) {
    // NaN would pass through std::clamp unchanged, stick in _scroll and spoil every tile position
    // after that.
    if (!std::isfinite(by)) return;
    const double next = std::clamp(_scroll + by, 0.0, max_grid_scroll());
    if (next == _scroll) return;
    _scroll = next;
    // The tile under the pointer is another one now; the next move finds it.
    _hovered = -1;
    queue_redraw();
}

// Top and foot of the visible part of the grid in view coordinates, taken from the same centred
// card as the tiles. Clipping, hit tests and the scroll limit all use it.
std::pair<double, double> AchievementsView::_grid_band() const {
    const Layout l = layout_for(size().x, size().y);
    const double cy = (size().y - l.card_h) / 2;
    return {cy + GRID_TOP, cy + l.card_h - GRID_FOOT};
}

// The position is worked from the right edge, so the size is set first and read back: the button
// then ends 28 units inside the card whatever its width.
void AchievementsView::_place_close() {
    if (!_close) return;
    const Layout l = layout_for(size().x, size().y);
    const double cx = (size().x - l.card_w) / 2, cy = (size().y - l.card_h) / 2;
    _close->set_size({0.0f, 0.0f});
    const Vector2 s = _close->size();
    _close->set_position({static_cast<float>(cx + l.card_w - 28) - s.x, static_cast<float>(cy + 18)});
}

// Fade and scroll start anew, while the filter and group keep their last choice. Anything but an
// object is replaced by an empty one, which shows every entry as not won.
void AchievementsView::show_for(const nlohmann::json& profile) {
    _profile = profile.is_object() ? profile : nlohmann::json::object();
    _showing = true;
    _opacity = 0.0;
    _scroll = 0;
    _place_close();
    set_visible(true);
    queue_redraw();
}

// Takes fresh data only for the player on screen; the names are compared without regard to case.
// The scroll, filter and hovered tile stay, so the view does not jump while it is being read.
void AchievementsView::update_profile(const nlohmann::json& profile) {
    if (!_showing || !profile.is_object()) return;
    if (lower(text_of(profile, "name")) != lower(text_of(_profile, "name"))) return;
    _profile = profile;
    queue_redraw();
}

// A second call does nothing, so closed is emitted once per showing. The state is cleared before
// the signal goes out, so a listener already finds the view closed and may show it again.
void AchievementsView::close() {
    if (!_showing) return;
    _showing = false;
    _hovered = _large = -1;
    set_visible(false);
    closed.emit();
}

// An unknown key leaves the filter as it was. Scroll and hover are reset because both refer to the
// list that the old filter gave.
void AchievementsView::set_filter(const std::string& key) {
    for (const Filter& f : FILTERS)
        if (key == f.key) _filter = key;
    _scroll = 0;
    _hovered = -1;
    queue_redraw();
}

// Any number that is no group index, not just -1, means every group.
void AchievementsView::set_group(int group) {
    _group = group >= 0 && group < static_cast<int>(GROUPS.size()) ? group : -1;
    _scroll = 0;
    _hovered = -1;
    queue_redraw();
}

// The order of the table is kept, and positions in this list are what _hovered, _large, tile_at
// and _tile_box mean by an index. Callers get copies, so they may hold them across a change of the
// filter.
std::vector<nlohmann::json> AchievementsView::visible_entries() const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : Achievements::all())
        if (passes(e, _profile, _filter, _group)) out.push_back(e);
    return out;
}

// Returns early once the shade is full, so an open view does not ask for a redraw on every frame.
void AchievementsView::advance_fade(double seconds) {
    if (!_showing || _opacity >= 1.0) return;
    _opacity = std::min(1.0, _opacity + seconds / FADE_SECONDS);
    queue_redraw();
}

void AchievementsView::on_process(double delta) {
    advance_fade(delta);
    // Placed anew with each call so that the button follows the card when the window changes size.
    _place_close();
}

// Tiles fill row by row: with 6 columns, index 7 is column 1 of row 1. The scroll is already taken
// off, so a box can lie outside the visible band; callers have to test for that themselves.
AchievementsView::TileBox AchievementsView::_tile_box(int index) const {
    const Layout l = layout_for(size().x, size().y);
    const double cx = (size().x - l.card_w) / 2, cy = (size().y - l.card_h) / 2;
    const double gx = cx + 28 + SIDE + 22, gy = cy + 90;
    const int col = index % l.columns, row = index / l.columns;
    return {gx + col * (l.tile_w + 10), gy + row * (TILE_H + 10) - _scroll, static_cast<double>(l.tile_w), TILE_H};
}

// The side column does not scroll, so its rows depend on the card alone.
AchievementsView::TileBox AchievementsView::_side_box(int index) const {
    const Layout l = layout_for(size().x, size().y);
    const double cx = (size().x - l.card_w) / 2, cy = (size().y - l.card_h) / 2;
    return {cx + 28, cy + 100 + index * SIDE_ROW_H, SIDE - 10, SIDE_ROW_H};
}

int AchievementsView::side_row_at(double x, double y) const {
    const size_t n = side_column(_profile, _filter, _group).size();
    for (size_t i = 0; i < n; ++i) {
        const TileBox b = _side_box(static_cast<int>(i));
        // Boxes include their top and left edges but not the bottom and right ones, so a point on
        // the border of two rows belongs to just one. Headings are found as well; _press_side_row
        // ignores them.
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return static_cast<int>(i);
    }
    return -1;
}

// A row carries only its label, so the choice is found again by comparing texts. Labels must
// therefore differ from each other. "Every group" matches no group name and leaves g at -1, which
// set_group reads as all groups. Headings and latest wins do nothing.
void AchievementsView::_press_side_row(int index) {
    const std::vector<SideRow> rows = side_column(_profile, _filter, _group);
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    const SideRow& r = rows[static_cast<size_t>(index)];
    if (r.kind == "filter") {
        for (const Filter& f : FILTERS)
            if (r.text == f.label) set_filter(f.key);
    } else if (r.kind == "group") {
        int g = -1;
        for (size_t k = 0; k < GROUPS.size(); ++k)
            if (r.text == GROUPS[k].name) g = static_cast<int>(k);
        set_group(g);
    }
}

// Points in the gaps between tiles give -1, like points outside the grid.
int AchievementsView::tile_at(double x, double y) const {
    const int n = static_cast<int>(visible_entries().size());
    // Only the band the grid shows: a tile scrolled out of it is not there.
    const auto [top, foot] = _grid_band();
    if (y < top || y >= foot) return -1;
    for (int i = 0; i < n; ++i) {
        const TileBox b = _tile_box(i);
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return i;
    }
    return -1;
}

void AchievementsView::hover(int index) {
    _hovered = index >= 0 && index < static_cast<int>(visible_entries().size()) ? index : -1;
    queue_redraw();
}

// Any index outside the list, normally -1, closes the large view.
void AchievementsView::show_large(int index) {
    _large = index >= 0 && index < static_cast<int>(visible_entries().size()) ? index : -1;
    queue_redraw();
}

// Returns true when the event is used up. The order of the tests matters: the large view takes a
// press before anything under it, so Escape first closes the picture and only a second Escape
// closes the whole view.
bool AchievementsView::_gui_input(const UiEvent& event) {
    if (!_showing) return false;
    // Motion only updates the hovered tile and is never used up. The test for a change avoids a
    // redraw on each small move.
    if (event.kind == UiEvent::Kind::POINTER_MOTION) {
        const int at = tile_at(event.position.x, event.position.y);
        if (at != _hovered) hover(at);
        return false;
    }
    // Any press removes the large view first.
    if (_large >= 0 && event.pressed &&
        (event.kind == UiEvent::Kind::POINTER_BUTTON || event.kind == UiEvent::Kind::KEY)) {
        show_large(-1);
        return true;
    }
    if (event.kind == UiEvent::Kind::POINTER_BUTTON && event.pressed && event.button == PointerButton::LEFT) {
        const int at = tile_at(event.position.x, event.position.y);
        if (at >= 0) {
            show_large(at);
            return true;
        }
        if (const int row = side_row_at(event.position.x, event.position.y); row >= 0) {
            _press_side_row(row);
            return true;
        }
    }
    // The wheel's sign is turned because a positive scroll_grid step moves down the list. No
    // motion event need follow a scroll, so the tile now under a resting pointer is looked up at
    // once. The wheel does nothing here while the large view is open.
    if (event.kind == UiEvent::Kind::WHEEL && _large < 0) {
        scroll_grid(-static_cast<double>(event.wheel.y) * WHEEL_STEP);
        const int at = tile_at(event.position.x, event.position.y);
        if (at != _hovered) hover(at);
        return true;
    }
    if (event.kind == UiEvent::Kind::KEY && event.pressed && event.key == UiKey::ESCAPE) {
        close();
        return true;
    }
    // Reached by presses that hit no tile or row, and by buttons other than the left. Outside the
    // card they close the view; on its empty parts they are left unhandled.
    if (event.kind == UiEvent::Kind::POINTER_BUTTON && event.pressed) {
        const Layout l = layout_for(size().x, size().y);
        const double cx = (size().x - l.card_w) / 2, cy = (size().y - l.card_h) / 2;
        const bool on_card = event.position.x >= cx && event.position.x < cx + l.card_w && event.position.y >= cy &&
                             event.position.y < cy + l.card_h;
        if (!on_card) {
            close();
            return true;
        }
    }
    return false;
}

// Later parts cover earlier ones, so the order is shade, card, header, side column, grid, tooltip
// and large view.
void AchievementsView::_draw(CanvasCommandList& canvas) {
    if (!_showing) return;
    // Only the shade fades in: the card stands whole from its first frame, so
    // the screen under it never shows through its tiles and texts.
    canvas.draw_rect(Rect2(0, 0, size().x, size().y), Color(DIM.r, DIM.g, DIM.b, DIM.a * static_cast<float>(_opacity)));
    const Layout l = layout_for(size().x, size().y);
    const float cx = static_cast<float>((size().x - l.card_w) / 2), cy = static_cast<float>((size().y - l.card_h) / 2);
    canvas.draw_rect(Rect2(cx, cy, static_cast<float>(l.card_w), static_cast<float>(l.card_h)), CARD);
    const FontHandle font = get_theme_default_font();
    TextStyle title;
    title.size = 22;
    title.color = GOLD;
    const Header h = header(_profile);
    canvas.draw_text(font, Vector2(cx + 28, cy + 40), h.title, title);
    TextStyle plain;
    plain.size = 14;
    plain.color = Color(0.9f, 0.88f, 0.95f);
    canvas.draw_text(font, Vector2(cx + 28, cy + 62), h.line, plain);
    TextStyle count = title;
    count.align = TextAlign::RIGHT;
    count.max_width = 200;
    // Left of the "Close" button.
    const float close_w = _close ? _close->size().x + 16 : 0.0f;
    // The box is 200 wide and right-aligned, so the count ends 28 units inside the card, less the
    // room for the button.
    canvas.draw_text(font, Vector2(cx + static_cast<float>(l.card_w) - 228 - close_w, cy + 40), h.count, count);
    canvas.draw_rect(Rect2(cx + 28, cy + 72, static_cast<float>(l.card_w) - 56, 3), Color(0.25f, 0.22f, 0.3f));
    canvas.draw_rect(Rect2(cx + 28, cy + 72, (static_cast<float>(l.card_w) - 56) * static_cast<float>(h.bar), 3), GOLD);
    // The side column.
    const std::vector<SideRow> side = side_column(_profile, _filter, _group);
    for (size_t i = 0; i < side.size(); ++i) {
        const TileBox b = _side_box(static_cast<int>(i));
        const SideRow& r = side[i];
        // Rows run downwards, so once one would cross the card's foot all later ones would too.
        if (b.y + b.h > cy + l.card_h) break;
        TextStyle st = plain;
        if (r.kind == "heading") {
            st.color = GOLD;
            st.size = 15;
        } else if (r.chosen) {
            canvas.draw_rect(Rect2(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w),
                                   static_cast<float>(b.h) - 2),
                             Color(0.3f, 0.24f, 0.4f));
        }
        st.max_width = static_cast<float>(b.w) - 70;
        canvas.draw_text(font, Vector2(static_cast<float>(b.x) + 6, static_cast<float>(b.y) + 17), r.text, st);
        TextStyle detail = plain;
        detail.size = 12;
        detail.align = TextAlign::RIGHT;
        detail.max_width = 80;
        canvas.draw_text(font, Vector2(static_cast<float>(b.x + b.w) - 86, static_cast<float>(b.y) + 17), r.detail,
                         detail);
        // Rows without a bar carry -1.0 and are skipped. A full group is drawn in solid gold, the
        // others in a paler one.
        if (r.bar >= 0) {
            const float bw = static_cast<float>(b.w) - 12;
            canvas.draw_rect(Rect2(static_cast<float>(b.x) + 6, static_cast<float>(b.y + b.h) - 4,
                                   bw * static_cast<float>(r.bar), 2),
                             r.bar >= 1.0 ? GOLD : Color(GOLD.r, GOLD.g, GOLD.b, 0.45f));
        }
    }
    // The grid: tiles in table order.
    const std::vector<nlohmann::json> shown = visible_entries();
    const float gx = cx + 28 + SIDE + 22, gy = cy + 90;
    if (shown.empty()) canvas.draw_text(font, Vector2(gx, gy + 20), EMPTY_TEXT, plain);
    const auto earned = earned_of(_profile);
    const auto [band_top, band_foot] = _grid_band();
    // Tiles scrolled past the band's edges are cut at them.
    canvas.set_clip_rect(Rect2(gx, static_cast<float>(band_top), static_cast<float>(l.card_w) - (gx - cx),
                               static_cast<float>(band_foot - band_top)));
    for (size_t i = 0; i < shown.size(); ++i) {
        const TileBox box = _tile_box(static_cast<int>(i));
        const float tx = static_cast<float>(box.x), ty = static_cast<float>(box.y);
        // Rows above the band are skipped one by one, but the first tile below it ends the loop,
        // since the tiles after it lie no higher.
        if (ty + TILE_H <= band_top) continue;
        if (ty >= band_foot) break;
        const bool won = is_won(shown[i], earned);
        canvas.draw_rect(Rect2(tx, ty, static_cast<float>(l.tile_w), TILE_H), TILE);
        // The frame lights while the pointer is on the tile.
        const bool lit = static_cast<int>(i) == _hovered;
        if (won)
            canvas.draw_rect(Rect2(tx, ty, static_cast<float>(l.tile_w), TILE_H),
                             lit ? Color(1.0f, 0.92f, 0.55f, 1.0f) : GOLD, false, 2.0f);
        const int64_t id = Achievements::whole(shown[i], "id", -1);
        if (const auto picture = Achievements::icon(id)) {
            // The coloured and the grey picture need separate keys, or winning an entry could
            // leave the grey one on screen. _draw_tooltip and _draw_large build the same keys, so
            // a change here must be made there too.
            const std::string key = "achievement|" + std::to_string(id) + (won ? "" : "|grey");
            const TextureHandle t = UiPictures::keyed(key, won ? *picture : greyed(*picture));
            canvas.draw_texture_rect(t, Rect2(tx + (static_cast<float>(l.tile_w) - ICON) / 2, ty + 26, ICON, ICON));
        }
        TextStyle name = plain;
        name.size = NAME_SIZE;
        name.align = TextAlign::CENTER;
        name.max_width = static_cast<float>(l.tile_w - 8);
        // The lines are measured and drawn with the same font; bold text wrapped by the plain
        // font's widths could run over the tile.
        const FontHandle name_font = won ? UiKit::bold_font() : font;
        float line_y = ty + 26 + ICON + 18;
        for (const std::string& line : name_lines(name_font, NAME_SIZE, text_of(shown[i], "name"), l.tile_w - 8)) {
            canvas.draw_text(name_font, Vector2(tx + 4, line_y), line, name);
            line_y += 17;
        }
        TextStyle pts = plain;
        pts.size = 11;
        canvas.draw_text(font, Vector2(tx + static_cast<float>(l.tile_w) - 44, ty + 14), points_text(shown[i]), pts);
        if (won) {
            for (const auto& [eid, date] : earned)
                if (eid == Achievements::whole(shown[i], "id", -1))
                    canvas.draw_text(font, Vector2(tx + 4, ty + TILE_H - 8), date, pts);
        } else if (const auto bar = bar_of(shown[i], _profile); bar && state_of(shown[i], _profile) == "progress") {
            // The state test before this leaves out entries at zero, for which bar_of still gives
            // a pair. The division is sound because bar_of never returns a goal of zero.
            const float share =
                std::clamp(static_cast<float>(bar->first) / static_cast<float>(bar->second), 0.0f, 1.0f);
            canvas.draw_rect(Rect2(tx + 6, ty + TILE_H - 10, (static_cast<float>(l.tile_w) - 12) * share, 3), GOLD);
        }
    }
    // The clip must go before the tooltip and large view are drawn, as both reach outside the
    // grid.
    canvas.clear_clip_rect();
    if (_hovered >= 0 && _hovered < static_cast<int>(shown.size()) && _large < 0)
        _draw_tooltip(canvas, shown[static_cast<size_t>(_hovered)], _tile_box(_hovered));
    if (_large >= 0 && _large < static_cast<int>(shown.size())) _draw_large(canvas, shown[static_cast<size_t>(_large)]);
}

// The place comes from shown_tooltip, which works from _hovered, so the entry passed in must be
// the hovered one or the texts would not match the layout.
void AchievementsView::_draw_tooltip(CanvasCommandList& canvas, const nlohmann::json& entry,
                                     const TileBox& tile) const {
    (void)tile;
    const FontHandle font = get_theme_default_font();
    const auto placed = shown_tooltip();
    if (!placed) return;
    const Tooltip& tip = placed->second;
    const double W = tip.w, H = tip.h;
    const double x = placed->first.x, y = placed->first.y;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    canvas.draw_rect(Rect2(fx, fy, W, H), Color(0.05f, 0.04f, 0.08f, 0.96f));
    canvas.draw_rect(Rect2(fx, fy, W, H), Color(0.5f, 0.42f, 0.65f, 1.0f), false, 1.0f);
    const bool won = state_of(entry, _profile) == "won";
    const int64_t id = Achievements::whole(entry, "id", -1);
    if (const auto picture = Achievements::icon(id)) {
        const std::string key = "achievement|" + std::to_string(id) + (won ? "" : "|grey");
        canvas.draw_texture_rect(UiPictures::keyed(key, won ? *picture : greyed(*picture)),
                                 Rect2(fx + 8, fy + 8, 40, 40));
    }
    TextStyle name;
    name.size = 15;
    name.color = won ? GOLD : Color(0.95f, 0.93f, 1.0f, 1.0f);
    name.max_width = static_cast<float>(W - 64);
    canvas.draw_text(font, Vector2(fx + 56, fy + 24),
                     FontLibrary::shared().ellipsize(font, 15, text_of(entry, "name"), static_cast<float>(W - 64)),
                     name);
    TextStyle small;
    small.size = TOOLTIP_TEXT;
    small.color = Color(0.8f, 0.78f, 0.88f, 1.0f);
    canvas.draw_text(font, Vector2(fx + 56, fy + 42), points_text(entry), small);
    // Draws a block of wrapped lines; top counts from the tooltip's own top, as tooltip_for stores
    // it.
    const auto lines = [&](const std::vector<std::string>& text, double top, const TextStyle& st) {
        float ly = fy + static_cast<float>(top);
        for (const std::string& line : text) {
            canvas.draw_text(font, Vector2(fx + 8, ly), line, st);
            ly += static_cast<float>(TOOLTIP_LINE);
        }
    };
    lines(tip.description, tip.description_y, small);
    TextStyle state = small;
    if (won) state.color = Color(0.45f, 0.85f, 0.5f, 1.0f);
    lines(tip.state, tip.state_y, state);
    // bar_of also answers for won entries, but tooltip_for makes no room for a bar on those, so
    // bar_y has to be checked too.
    if (const auto bar = bar_of(entry, _profile); bar && tip.bar_y >= 0) {
        const float share = std::clamp(static_cast<float>(bar->first) / static_cast<float>(bar->second), 0.0f, 1.0f);
        const float by = fy + static_cast<float>(tip.bar_y);
        canvas.draw_rect(Rect2(fx + 8, by, static_cast<float>(W - 16), 4), Color(0.25f, 0.22f, 0.3f, 1.0f));
        canvas.draw_rect(Rect2(fx + 8, by, static_cast<float>(W - 16) * share, 4), GOLD);
    }
}

// Covers the card with the full shade and shows one entry enlarged. It only draws; _gui_input
// removes it on the next press.
void AchievementsView::_draw_large(CanvasCommandList& canvas, const nlohmann::json& entry) const {
    canvas.draw_rect(Rect2(0, 0, size().x, size().y), DIM);
    const int k = large_scale(size().y);
    const float side = 128.0f * static_cast<float>(k);
    // With a scale of at most 3 the picture is at most 384 wide, so 520 is always the larger
    // width. The height does follow the scale: 278 at 1 and 534 at 3.
    const float w = std::max(side + 80.0f, 520.0f), h = side + 150.0f;
    const float x = (size().x - w) / 2, y = (size().y - h) / 2;
    canvas.draw_rect(Rect2(x, y, w, h), CARD);
    const bool won = state_of(entry, _profile) == "won";
    const int64_t id = Achievements::whole(entry, "id", -1);
    if (const auto picture = Achievements::icon(id)) {
        const std::string key = "achievement|" + std::to_string(id) + (won ? "" : "|grey");
        TextureDrawOptions sharp;
        // Nearest filtering keeps the enlarged pixels hard-edged instead of blurring them.
        sharp.filter = TextureFilter::NEAREST;
        canvas.draw_texture_rect(UiPictures::keyed(key, won ? *picture : greyed(*picture)),
                                 Rect2(x + (w - side) / 2, y + 20, side, side), sharp);
    }
    const FontHandle font = get_theme_default_font();
    TextStyle name;
    name.size = 22;
    name.color = won ? GOLD : Color(0.95f, 0.93f, 1.0f, 1.0f);
    name.align = TextAlign::CENTER;
    name.max_width = w - 20;
    canvas.draw_text(font, Vector2(x + 10, y + side + 52), text_of(entry, "name"), name);
    TextStyle line = name;
    line.size = 14;
    line.color = Color(0.85f, 0.83f, 0.92f, 1.0f);
    // Uses description_text as the tooltip does, so enlarging a secret entry that is not won does
    // not reveal it.
    canvas.draw_text(font, Vector2(x + 10, y + side + 82), points_text(entry) + "  -  " + description_text(entry, won),
                     line);
    TextStyle hint = line;
    hint.size = 12;
    canvas.draw_text(font, Vector2(x + 10, y + h - 14), "Click anywhere to close", hint);
}

}  // namespace qel

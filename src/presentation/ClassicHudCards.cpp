// The classic HUD's seat cards, status lines, health numbers over units, the
// selection bubble and the damage numbers.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "match/Game.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/ClassicHud.h"
#include "presentation/DecoyLook.h"
#include "ui/UiPictures.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

namespace {

Color rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f); }

// dynamic_cast on a null pointer gives null, so this cast and the next one take null nodes, and
// the helpers below need no null check of their own.
const Player* as_player(const Node* n) { return dynamic_cast<const Player*>(n); }
const Creature* as_minion(const Node* n) { return dynamic_cast<const Creature*>(n); }

// A node that is neither a creature nor a player counts as 32 units high, so label and splat
// offsets still have a size to work from.
double unit_size(const Node* n) {
    if (const Creature* c = as_minion(n)) return c->creature_size();
    if (const Player* p = as_player(n)) return p->CHARACTER_SIZE;
    return 32.0;
}

// Empty for null and for nodes that are neither creature nor player. _bubble_step and
// _track_splats dereference the result unchecked because the units they pass are one or the other.
std::optional<Vector2> unit_pos(const Node* n) {
    if (const Creature* c = as_minion(n)) return Vector2{c->position.x, c->position.y};
    if (const Player* p = as_player(n)) return Vector2{p->position.x, p->position.y};
    return std::nullopt;
}

}  // namespace

// A selected creature wins over the current seat's player. The result is null without a game, so a
// non-null result also tells callers that game is set.
Node* ClassicHud::_unit() const {
    if (!game) return nullptr;
    if (Creature* m = game->unit_control().selected()) return m;
    return game->player(game->current_player_index());
}

// A creature takes the colour of its owner's seat, read from player_color directly, so an owner in
// arcane form does not recolour its creatures. When the owner index is outside the seats or the
// seat has no player, the creature's own colour is used. Red is the fallback for everything else.
Color ClassicHud::_team_color(const Node* unit) const {
    if (!unit) return Color(1, 0, 0);
    if (const Player* p = as_player(unit)) return p->arcane_form ? ARCANE_COLOUR : p->player_color;
    if (const Creature* c = as_minion(unit)) {
        if (game && c->owner_player_index >= 0 && c->owner_player_index < game->seat_count())
            if (const Player* o = game->player(c->owner_player_index)) return o->player_color;
        return c->player_color;
    }
    return Color(1, 0, 0);
}

std::string ClassicHud::_unit_name(const Node* unit) const {
    if (!unit) return "";
    if (const Creature* c = as_minion(unit)) return c->get_creature_name();
    if (const Player* p = as_player(unit)) {
        if (!p->display_name.empty()) return p->display_name;
        // Indices start at 0, so the player with index 0 and no display name reads "Player 1".
        return "Player " + std::to_string(p->player_index() + 1);
    }
    return "";
}

// Returns current and maximum health. The maximum is raised to at least 1, and an unknown node
// gives {0, 1}, so the pair can be used as a fraction without dividing by zero.
std::pair<int64_t, int64_t> ClassicHud::_unit_health(const Node* unit) const {
    // A decoy shows its seat's wendrel's health: its own would give it away.
    if (const Creature* c = as_minion(unit); c && game && c->has_tag(DecoyLook::TAG)) {
        // The tag holds a seat number. It is range-checked as a 64-bit value before being narrowed
        // to int, so a huge number cannot wrap round into a real seat. A tag that fails the check
        // falls through to the creature's own display health.
        const nlohmann::json& seat = c->get_tag(DecoyLook::TAG);
        if (seat.is_number_integer() && seat.get<int64_t>() >= 0 && seat.get<int64_t>() < game->seat_count())
            if (const Player* owner = game->player(seat.get<int>())) return _unit_health(owner);
    }
    if (const Creature* c = as_minion(unit)) return {c->display_hp(), std::max<int64_t>(1, c->display_max_hp())};
    if (const Player* p = as_player(unit)) {
        int64_t hp = p->hp, max = p->MAX_HP;
        // Inside a tower both pools are added up: 180 of 250 with a tower at 60 of 100 gives {240,
        // 350}.
        if (p->is_in_tower) {
            hp += p->tower_hp;
            max += p->tower_max_hp;
        }
        return {hp, std::max<int64_t>(1, max)};
    }
    return {0, 1};
}

// Returns a key that _status_lines turns into a sentence. An empty string means the seat is still
// taking part, which is what _is_out tests for.
std::string ClassicHud::_gone(int seat) const {
    if (!game || seat < 0) return "";
    // The resigned list may be shorter than the seat count, and a seat past its end counts as not
    // resigned.
    const bool resigned =
        static_cast<size_t>(seat) < game->state().resigned.size() && game->state().resigned[static_cast<size_t>(seat)];
    const bool left = game->seating().has_left(seat);
    if (resigned && left) return "resigned_left";
    if (resigned) return "resigned";
    return left ? "left" : "";
}

// The null test has to come first, since the calls after it go through game. Without a game each
// seat counts as out.
bool ClassicHud::_is_out(int seat) const { return !game || game->player_dead(seat) || !_gone(seat).empty(); }

// Gives the widest bar that still fits a 192-unit line beside the longest name of any seat, a
// three-digit health number and, if the seat has minions, their count. With a name width of 60 and
// "350" at 20, 112 units remain. The result is cut off at 0, so long names cannot make a bar
// negative.
int ClassicHud::_bar_room(int seat) const {
    float names = 0;
    for (int s = 0; s < game->seat_count(); ++s) names = std::max(names, _w(_unit_name(game->player(s))));
    float room = 192 - _w("350") - names;
    if (game->cast_rules().minion_count(seat) > 0) room -= _w("5/5") + 1;
    return std::max(0, static_cast<int>(room));
}

// A seat that _card_steps has not reached yet has no entry and reads as an empty bar. The lookup
// uses find so that reading does not add one.
int ClassicHud::bar_width(int seat) const {
    const auto it = _bar_w.find(seat);
    return it == _bar_w.end() ? 0 : it->second;
}

int ClassicHud::card_height(int seat) const {
    const auto it = _bar_h.find(seat);
    return it == _bar_h.end() ? CARD_LOW : it->second;
}

// Animates by one unit per call, so its speed follows how often it is called. Needs a game. Seats
// that are out or at zero health are skipped and keep their last width and height.
void ClassicHud::_card_steps() {
    for (int s = 0; s < game->seat_count(); ++s) {
        Player* p = game->player(s);
        if (!p || _is_out(s)) continue;
        const int64_t hp = _unit_health(p).first;
        if (hp <= 0) continue;
        // 250 health maps to BAR_FULL and 125 to half of it, rounded down. Health above 250, as in
        // a tower, makes the bar longer until _bar_room caps it.
        const int want = static_cast<int>(std::min<int64_t>(hp * BAR_FULL / 250, _bar_room(s)));
        int& w = _bar_w[s];
        // A new entry starts at 0, so bars grow in from empty. After the first step w is at most
        // want, so the second test cannot undo it.
        if (w < want) ++w;
        if (w > want) --w;
        int& h = _bar_h.try_emplace(s, CARD_LOW).first->second;
        // The current seat's card grows towards CARD_HIGH while the others shrink back to
        // CARD_LOW, which portrait_box also uses to fade the large portrait in.
        if (s == game->current_player_index()) h = std::min(CARD_HIGH, h + 1);
        else h = std::max(CARD_LOW, h - 1);
    }
}

// Places the cards from top to bottom and stores them in _rows, which the portrait and drawing
// methods read, so it has to run before them. It takes heights from card_height, so _card_steps
// should have run for the current state. A _rows_end of -1 marks that there is no layout.
void ClassicHud::_layout_cards() {
    _rows.clear();
    _rows_end = -1;
    _vs_y = -1;
    if (!game) return;
    int y = CARDS_Y;
    const int n = game->seat_count();
    const bool duel = n <= 2 && !game->state().team_mode;
    std::vector<int> order;
    // Team order is used only when the team list has one entry per seat. This also keeps the
    // indexing below within bounds; otherwise the cards follow seat order.
    const bool teams = game->state().team_mode && static_cast<int>(game->state().player_teams.size()) == n;
    if (teams) {
        // Team 0 comes first, then team 1, each in seat order. A seat with any other team number
        // gets no card.
        for (int team = 0; team < 2; ++team)
            for (int s = 0; s < n; ++s)
                if (game->state().player_teams[static_cast<size_t>(s)] == team) order.push_back(s);
    } else {
        for (int s = 0; s < n; ++s) order.push_back(s);
    }
    bool gap_done = false;
    for (int s : order) {
        // The gap opens at the first seat of team 1, before the test for seats that are out, so it
        // appears even if that seat has no card. With y at 100, _vs_y becomes 108 and the next
        // card starts at 120.
        if (teams && !gap_done && game->state().player_teams[static_cast<size_t>(s)] == 1) {
            gap_done = true;
            _vs_y = y + 8;
            y += 20;
        }
        Player* p = game->player(s);
        if (!p || _is_out(s)) continue;
        const int h = card_height(s);
        _rows.push_back({s, p, y, h});
        // A duel gets 20 extra units below each card, which leaves room for the "vs" that
        // _draw_top puts above the second one.
        y += h + 3 + (duel ? 20 : 0);
    }
    _rows_end = y;
}

// Draws the card bodies and the shaded bars, and queues one star job per bar for _draw_stars. It
// sets no transform, so its unscaled coordinates rely on the one already on the canvas.
void ClassicHud::_draw_cards(CanvasCommandList& c) {
    _star_jobs.clear();
    float names = 0;
    for (int s = 0; s < game->seat_count(); ++s) names = std::max(names, _w(_unit_name(game->player(s))));
    const float w = names;
    _cards_right = 0.0f;
    for (const CardRow& r : _rows) {
        const Color col = _team_color(r.unit);
        // L is the full frame width. The fill is L - 6, so a bar of width 0 still shows a stub 11
        // units wide. _draw_top repeats the sums for L and x, and they must stay equal or the
        // frame comes off its fill.
        const float L = 17.0f + static_cast<float>(bar_width(r.seat));
        float x = w + 48;
        if (game->cast_rules().minion_count(r.seat) > 0) x += _w("5/4") + 1;
        // The health value and the familiar badge follow the bar.
        const float badge = 24.0f;
        _cards_right = std::max(_cards_right, x + L + 2 + _w(std::to_string(_unit_health(r.unit).first)) + 5 + badge);
        const float y = static_cast<float>(r.y), h = static_cast<float>(r.h);
        const float m = static_cast<float>(r.y + r.h / 2);
        c.draw_rect(Rect2{8, y + 2, w + 36, h - 4}, Color(0, 0, 0, 0.75f));
        _round_rect(c, 6, y, w + 40, h, 6, Color::black());
        _round_rect(c, 7, y + 1, w + 38, h - 2, 6, Color::white());
        const Color dark = _dark(col);
        // Eleven one-unit lines shade from the team colour towards the dark one. At k = 5 the
        // shift gives 116, so t is about 0.45; at k = 10 it gives 232, about 0.91, so the last
        // line stops short of the full dark colour.
        for (int k = 0; k <= 10; ++k) {
            const float t = static_cast<float>((k * 5957) >> 8) / 256.0f;
            const Color line(col.r + (dark.r - col.r) * t, col.g + (dark.g - col.g) * t, col.b + (dark.b - col.b) * t);
            c.draw_rect(Rect2{x + 3, m - 5 + static_cast<float>(k), L - 6, 1}, line);
        }
        // The right end of the star tiles, counted from the fill's left edge. Each seat is 5
        // stripe steps ahead of the one before, so the bars do not scroll in step. With a height
        // of 34 and _stripe at 10, seat 0 starts at L + 10 and seat 1 at L + 15. Taller cards
        // scroll faster.
        const int start = static_cast<int>(L) + (_stripe + 5 * r.seat) * r.h / 17 / 2;
        _star_jobs.push_back({Rect2{x + 3, m - 5, L - 6, 11}, start, m - 17});
    }
}

// A card at its low height has a small, opaque portrait. As soon as it grows, the box switches to
// double size, centred on the card, and its opacity follows the growth: 0.5 when the card is half
// of CARD_LOW taller, and 1 from twice CARD_LOW on.
std::pair<Rect2, float> ClassicHud::portrait_box(const CardRow& row) {
    if (row.h != CARD_LOW) {
        const float y = static_cast<float>(row.y + row.h / 2 - 24);
        return {Rect2{8, y, 32, 48}, std::clamp(static_cast<float>(row.h - CARD_LOW) / CARD_LOW, 0.0f, 1.0f)};
    }
    return {Rect2{8, static_cast<float>(row.y - 4), 16, 24}, 1.0f};
}

// Keeps one held portrait per unit and marks those that have a card now, so _layout_cards must
// have filled _rows. Portraits without a card stay held but hidden and are reused if the card
// returns. Classic ones are remade on each call, the others are made once.
void ClassicHud::_update_portraits() {
    std::erase_if(_portraits, [](const HeldPortrait& h) { return h.unit.get() == nullptr; });
    for (HeldPortrait& h : _portraits) h.shown = false;
    if (!game || !seams.portrait) return;
    for (const CardRow& r : _rows) {
        auto held = std::find_if(_portraits.begin(), _portraits.end(),
                                 [&](const HeldPortrait& h) { return h.unit.get() == r.unit; });
        if (held == _portraits.end()) {
            std::optional<Portrait> made = seams.portrait(*r.unit);
            // Nothing is stored when no portrait could be made, so the next call tries again.
            if (!made) continue;
            _portraits.push_back({ObjectRef<Node>(r.unit), std::move(*made), false});
            // held still stood for the end of the list, and push_back may have invalidated it, so
            // it is taken afresh.
            held = std::prev(_portraits.end());
        } else if (held->holder.classic) {
            // The face as the figure shows it now (its frame, its seat's colours).
            std::optional<Portrait> now = seams.portrait(*r.unit);
            if (!now) {
                // The erase invalidates held, so the loop must move on without touching it again.
                _portraits.erase(held);
                continue;
            }
            held->holder = std::move(*now);
        }
        held->shown = true;
    }
}

// The pointer leads into _portraits, so it holds only until _update_portraits next changes the
// list. Null means that the unit has no portrait or that it is hidden.
const ClassicHud::Portrait* ClassicHud::shown_portrait(const Node* unit) const {
    for (const HeldPortrait& h : _portraits)
        if (h.shown && h.unit.get() == unit) return &h.holder;
    return nullptr;
}

void ClassicHud::_draw_portraits(CanvasCommandList& c) const {
    if (!game) return;
    const float s = static_cast<float>(ui_scale);
    c.set_transform(Transform2D::scaling({s, s}));
    const TextureRegistry& textures = TextureRegistry::shared();
    for (const CardRow& r : _rows) {
        const Portrait* p = shown_portrait(r.unit);
        if (!p) continue;
        const auto [box, alpha] = portrait_box(r);
        // Classic: 64 units across the box from its corner. Otherwise the
        // bounds fitted into the box, kept in proportion, about its centre.
        float k = box.size.x / Portrait::CLASSIC_WIDTH;
        Vector2 origin = box.position;
        if (!p->classic) {
            // The lower limit of 1 keeps empty bounds from dividing by zero. Bounds of 64 by 64 in
            // a box of 32 by 48 give the smaller factor, 0.5, and the picture sits 8 units below
            // the box's top.
            k = std::min(box.size.x / std::max(1.0f, p->bounds.size.x), box.size.y / std::max(1.0f, p->bounds.size.y));
            const Vector2 centre = p->bounds.position + p->bounds.size * 0.5f;
            origin = box.position + box.size * 0.5f - centre * k;
        }
        for (const Portrait::Piece& piece : p->pieces) {
            if (!textures.is_valid(piece.texture)) continue;
            if (piece.material) c.set_material(*piece.material);
            TextureDrawOptions o;
            o.filter = p->classic ? TextureFilter::NEAREST : piece.filter;
            o.modulate = Color(1, 1, 1, alpha);
            c.draw_texture_rect(piece.texture, Rect2{origin + piece.rect.position * k, piece.rect.size * k}, o);
            // The material is cleared after each piece that set one, or it would carry over to the
            // next piece.
            if (piece.material) c.clear_material();
        }
    }
    // Back to the identity, so that this scale does not apply to whatever is drawn next.
    c.set_transform(Transform2D());
}

// Works through the jobs queued by _draw_cards. Tiles are clipped by hand: the part that overlaps
// the bar is cut out, and the same part of the picture is taken as its source.
void ClassicHud::_draw_stars(CanvasCommandList& c) const {
    if (!game) return;
    const TextureHandle stars = _pic("stars.png");
    if (!TextureRegistry::shared().is_valid(stars)) return;
    const float s = static_cast<float>(ui_scale);
    c.set_transform(Transform2D::scaling({s, s}));
    TextureDrawOptions o;
    o.modulate = Color(0.25f, 0.25f, 0.25f);
    o.filter = TextureFilter::NEAREST;
    for (const StarJob& j : _star_jobs) {
        // Tiles run leftwards from the start in steps of 25. A start of 60 gives offsets 35, 10
        // and -15. A tile at -25 would end exactly at the bar's left edge, so the loop stops
        // before it.
        for (int n = j.start - 25; n > -25; n -= 25) {
            const Rect2 tile{j.clip.position.x + static_cast<float>(n), j.top, 25, 25};
            const float x0 = std::max(tile.position.x, j.clip.position.x);
            const float y0 = std::max(tile.position.y, j.clip.position.y);
            const float x1 = std::min(tile.position.x + 25, j.clip.position.x + j.clip.size.x);
            const float y1 = std::min(tile.position.y + 25, j.clip.position.y + j.clip.size.y);
            if (x1 <= x0 || y1 <= y0) continue;
            // The tile's top lies 12 units above the fill, so rows 12 to 22 of the star picture
            // are the ones that show.
            c.draw_texture_rect_region(stars, Rect2{x0, y0, x1 - x0, y1 - y0},
                                       Rect2{x0 - tile.position.x, y0 - tile.position.y, x1 - x0, y1 - y0}, o);
        }
    }
    c.set_transform(Transform2D());
}

// Draws the bar frames, the health value, the badge, the minion count and the name for each row.
// Positions come from the same sums as in _draw_cards.
void ClassicHud::_draw_top(CanvasCommandList& c) const {
    if (!game) return;
    const float s = static_cast<float>(ui_scale);
    c.set_transform(Transform2D::scaling({s, s}));
    float names = 0;
    for (int seat = 0; seat < game->seat_count(); ++seat) names = std::max(names, _w(_unit_name(game->player(seat))));
    const float w = names;
    int all_minions = 0;
    for (int seat = 0; seat < game->seat_count(); ++seat) all_minions += game->cast_rules().minion_count(seat);
    for (const CardRow& r : _rows) {
        const Color col = _team_color(r.unit);
        const float L = 17.0f + static_cast<float>(bar_width(r.seat));
        const int minions = game->cast_rules().minion_count(r.seat);
        float x = w + 48;
        if (minions > 0) x += _w("5/4") + 1;
        const float y = static_cast<float>(r.y), h = static_cast<float>(r.h);
        const float m = static_cast<float>(r.y + r.h / 2);
        _round_rect(c, x, m - 8, L, 17, 6, Color::black());
        _round_rect(c, x + 2, m - 6, L - 4, 13, 4, Color::black());
        _round_rect(c, x + 1, m - 7, L - 2, 15, 6, Color::white());
        _round_rect(c, x + 2, m - 6, L - 4, 13, 6, Color::black());
        const std::string hp = std::to_string(_unit_health(r.unit).first);
        _edged(c, hp, x + L + 2, m + 5, col);
        _draw_badge(c, r.seat, x + L + 2 + _w(hp) + 5, m, col);
        if (minions > 0) {
            // The seats share a pool of 4 minions each, and one seat can use at most 4. With two
            // seats and 7 minions in all, a seat that owns 2 has room for 8 - 7 + 2 = 3 and shows
            // "2/3". Above 4 the count stands alone.
            const int room = std::min(4, 4 * game->seat_count() - all_minions + minions);
            const float mx = x - (_w("5/5") + 1);
            const std::string text =
                minions > 4 ? std::to_string(minions) : std::to_string(minions) + "/" + std::to_string(room);
            _edged(c, text, mx, y + h - 3, col, 0, Color::black());
        }
        _edged(c, _unit_name(r.unit), 38 + w / 2, m + 5, col, 1);
    }
    // With two seats and both cards present, the "vs" goes just above the second card. If one seat
    // is out, only a team layout still has a place for it, since _vs_y is otherwise -1.
    if (game->seat_count() == 2 && _rows.size() == 2)
        _edged(c, "vs", 36 + w / 2, static_cast<float>(_rows[1].y - 6), Color::white(), 1);
    else if (_vs_y >= 0) _edged(c, "vs", 36 + w / 2, static_cast<float>(_vs_y + 4), Color::white(), 1);
    c.set_transform(Transform2D());
}

void ClassicHud::_draw_badge(CanvasCommandList& c, int seat, float x, float m, Color col) const {
    Familiars* fam = game->familiars();
    if (!fam || !fam->enabled) return;
    const int key = fam->key_of_index(seat);
    const Familiars::SeatState* st = fam->state_of(key);
    // A seat without a familiar book gets no badge, and neither does a book without a frame number
    // or a valid picture.
    if (!st || st->book == Familiars::NONE) return;
    const int n = _familiar_frame(st->book);
    if (n < 0) return;
    const std::string path = std::string(DIR) + "spellbooks/" + std::to_string(n) + ".png";
    const TextureHandle t = UiPictures::texture(path);
    if (!TextureRegistry::shared().is_valid(t)) return;
    auto crop = _badge_crop.find(n);
    if (crop == _badge_crop.end()) {
        // The rectangle of the picture's non-transparent pixels, found once.
        const Image& img = UiPictures::image(path);
        // The bounds start inside out, so the first visible pixel sets all four. If x1 is still -1
        // the picture is fully transparent, and an empty rectangle is cached so the scan is not
        // repeated.
        int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int xx = 0; xx < img.width(); ++xx)
                if (img.get_pixel(xx, y).a > 0) {
                    x0 = std::min(x0, xx), y0 = std::min(y0, y), x1 = std::max(x1, xx), y1 = std::max(y1, y);
                }
        const Rect2 r = x1 < 0 ? Rect2{}
                               : Rect2{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                                       static_cast<float>(y1 - y0 + 1)};
        crop = _badge_crop.emplace(n, r).first;
    }
    const Rect2 r = crop->second;
    // An empty crop has to stop here, as its height is the divisor below.
    if (r.size.y <= 0) return;
    // The crop is scaled to 16 units high in proportion: 20 by 32 becomes 10 by 16, and the level
    // text starts 12 units to the right of x.
    const float k = 16.0f / r.size.y;
    const float w = r.size.x * k;
    c.draw_texture_rect_region(t, Rect2{x, m - 8, w, 16}, r);
    _edged(c, "Lv " + std::to_string(_familiar_level(st->charge, fam->cap(key))), x + w + 2, m + 5, col);
}

// Gives at most one line per seat, in seat order. Having resigned or left takes precedence over
// being dead, so a defeated seat that has left reads "has left."
std::vector<std::string> ClassicHud::_status_lines() const {
    std::vector<std::string> out;
    if (!game) return out;
    for (int s = 0; s < game->seat_count(); ++s) {
        const std::string gone = _gone(s);
        const std::string name = game->player_name(s);
        if (gone == "resigned_left") out.push_back(name + " has resigned and left.");
        else if (gone == "resigned") out.push_back(name + " has resigned.");
        else if (gone == "left") out.push_back(name + " has left.");
        else if (game->player_dead(s)) out.push_back(name + " has been defeated.");
    }
    return out;
}

void ClassicHud::_draw_status_lines(CanvasCommandList& c) const {
    if (_rows_end < 0) return;
    float y = static_cast<float>(_rows_end);
    for (const std::string& line : _status_lines()) {
        // Clear of the window's frame, which would cut the first letter.
        _edged(c, line, FRAME_W + 3, y + 14, Color::white(), 0, rgb(15, 15, 15));
        y += STATUS_LINE;
    }
}

// Counts the same STATUS_LINE steps as _draw_status_lines, then applies ui_scale, so unlike
// _rows_end the result is in scaled coordinates. It is 0 until there is a layout.
float ClassicHud::top_left_bottom() const {
    if (!game || _rows_end < 0) return 0.0f;
    const size_t lines = _status_lines().size();
    return static_cast<float>((_rows_end + STATUS_LINE * static_cast<double>(lines)) * ui_scale);
}

// Without the seam set, no unit counts as unseen.
bool ClassicHud::_unseen(const Node* unit) const { return unit && seams.unseen && seams.unseen(*unit); }

// Positions are unit centres and y grows downwards, so a unit at y 100 with size 32 has its top at
// 84.
std::optional<Vector2> ClassicHud::_unit_top(const Node* unit) const {
    const auto p = unit_pos(unit);
    if (!p) return std::nullopt;
    return Vector2{p->x, p->y - static_cast<float>(unit_size(unit) / 2.0)};
}

// Needs a game. Living players come first, then creatures, so creature numbers are drawn over
// player numbers where they overlap.
void ClassicHud::_draw_unit_labels(CanvasCommandList& c) const {
    std::vector<const Node*> units;
    for (int s = 0; s < game->seat_count(); ++s)
        if (!game->player_dead(s) && game->player(s)) units.push_back(game->player(s));
    for (const Creature* m : game->state().creatures)
        if (m) units.push_back(m);
    const Water* water = game->water();
    const float k = _world_scale();
    for (const Node* u : units) {
        if (u->is_being_freed() || _unseen(u)) continue;
        const int64_t hp = _unit_health(u).first;
        if (hp <= 0) continue;
        if (const Creature* m = as_minion(u))
            if (m->creature_type_id == PRACTICE_TARGET || m->creature_type_id == PLANTED_TREE) continue;
        const auto top = _unit_top(u);
        if (!top) continue;
        // Hides the number once the unit's top is more than 18 units below the water line: with
        // water at 500, a top at 518 still shows and one at 519 does not.
        if (water && top->y - 18 > static_cast<float>(water->water_y_position)) continue;
        const Vector2 at = _world_to_screen(*top);
        const std::string text = std::to_string(hp);
        const float w = _w(text);
        c.set_transform(Transform2D::from_parts(at, 0, {k, k}));
        // Centres the text in a 24-unit slot around the unit. A width of 17 gives floor(3.5) = 3,
        // so the text starts at -9. Wider text makes the term negative and stays centred.
        _edged(c, text, -12 + std::floor((24 - w) / 2), -9, _team_color(u));
    }
    c.set_transform(Transform2D());
}

// Moves the bubble height by one step. It jumps to BUBBLE_AWAY while the seat may not act, the
// unit moves or the player charges, and otherwise sinks back towards 0.
void ClassicHud::_bubble_step() {
    Node* u = _unit();
    bool away = !_may_act() || !u;
    if (!away) {
        const Vector2 pos = *unit_pos(u);
        const Player* p = as_player(u);
        // The stored position is compared only if it belongs to the same unit; otherwise switching
        // units would look like a move. The limit is squared, so 0.01 stands for a distance of
        // 0.1.
        if (_last_unit.get() == u) {
            const float dx = pos.x - _last_unit_pos.x, dy = pos.y - _last_unit_pos.y;
            if (dx * dx + dy * dy > 0.01f || (p && p->ui_charging)) away = true;
        }
        _last_unit = u;
        _last_unit_pos = pos;
    }
    // Each step keeps 15/16 of the height, rounded down: 1600, 1500, 1406 and so on. The rounding
    // takes 1 to 0, so the bubble does come to rest.
    _bubble = away ? BUBBLE_AWAY : (15 * _bubble) >> 4;
}

void ClassicHud::_draw_selection(CanvasCommandList& c) const {
    Node* u = _unit();
    // The test for a null unit comes first because it also covers a missing game, which is used
    // further along. Heights above 1500 are not drawn, so the bubble appears part of the way
    // through its descent.
    if (!u || !_may_act() || _bubble > 1500 || game->is_bot(game->current_player_index()) || _unseen(u)) return;
    const auto top = _unit_top(u);
    if (!top) return;
    const Vector2 at = _world_to_screen(*top);
    const float k = _world_scale();
    c.set_transform(Transform2D::from_parts(at, 0, {k, k}));
    const int picked = _picked();
    const float lift = static_cast<float>(_bubble);
    // A negative index means that no spell is picked, and the panel is not touched in that case.
    const Spell* sp = picked >= 0 ? _panel()->spells[static_cast<size_t>(picked)].get() : nullptr;
    if (sp) {
        c.draw_circle({0, -48 - lift}, 20, Color::black());
        c.draw_circle({0, -48 - lift}, 19, Color::white());
        if (!sp->icon.empty()) {
            const TextureHandle t = UiPictures::texture(sp->icon.path);
            if (TextureRegistry::shared().is_valid(t)) c.draw_texture_rect(t, Rect2{-20, -68 - lift, 40, 40});
        }
    } else {
        // The arrow swings on a sine of 32 units, cut to whole units; a full cycle takes about 64
        // phases. At phase 8 the offset is 22, which puts a settled arrow's centre at -86.
        const float bob = std::trunc(std::sin(3.14f * static_cast<float>(_phase) / 32.0f) * 32.0f);
        const TextureHandle bank = UiPictures::texture(BANK32);
        const float cy = -64 - lift - bob;
        if (TextureRegistry::shared().is_valid(bank)) {
            TextureDrawOptions o;
            o.modulate = _turn_color();
            o.filter = TextureFilter::NEAREST;
            c.draw_texture_rect_region(bank, Rect2{-16, cy - 16, 32, 32},
                                       Rect2{static_cast<float>(ARROW_FRAME * 32), 0, 32, 32}, o);
        } else {
            // Without the arrow strip, a plain arrow in the seat's colour.
            c.draw_colored_polygon({{-10, cy - 8}, {10, cy - 8}, {0, cy + 10}}, _turn_color());
        }
    }
    c.set_transform(Transform2D());
}

// Adds a change to a recent number of the same unit and kind, so quick hits build one sum. Merging
// restarts its age but keeps its place. Damage and healing are separate kinds and do not cancel
// out.
void ClassicHud::_splat(Node* unit, Vector2 place, int64_t amount, const std::string& kind) {
    if (_unseen(unit)) return;
    for (Splat& s : _splats)
        if (s.unit == unit && s.kind == kind && s.age < SPLAT_MERGE) {
            s.amount += amount;
            s.age = 0;
            return;
        }
    // The side alternates with the number of splats on show, which keeps neighbouring numbers
    // apart.
    const float dx = _splats.size() % 2 == 0 ? 10.0f : -10.0f;
    _splats.push_back({ObjectRef<Node>(unit), {place.x + dx, place.y}, amount, kind, 0.0});
}

// Finds damage and healing by comparing each unit's health and shield with the snapshot from the
// previous run. Needs a game.
void ClassicHud::_track_splats(double delta) {
    // A negative or non-finite delta counts as 0; a NaN added to an age would stop that number
    // from ever expiring.
    const double d = std::isfinite(delta) ? std::max(0.0, delta) : 0.0;
    for (Splat& s : _splats) s.age += d;
    _splats.erase(std::remove_if(_splats.begin(), _splats.end(), [](const Splat& s) { return s.age >= SPLAT_LIFE; }),
                  _splats.end());
    // Ageing is done before this test, so numbers already on show still run out after splats are
    // switched off.
    if (!splats_on) return;
    std::vector<Node*> units;
    // Dead players stay in the list, unlike in _draw_unit_labels, so the hit that takes a player
    // to 0 still shows as damage.
    for (int s = 0; s < game->seat_count(); ++s)
        if (Player* p = game->player(s)) units.push_back(p);
    for (Creature* m : game->state().creatures)
        if (m && m->creature_type_id != PRACTICE_TARGET) units.push_back(m);
    std::vector<SeenUnit> now;
    for (Node* u : units) {
        if (u->is_being_freed()) continue;
        const int64_t hp = _unit_health(u).first;
        int64_t shield = 0;
        if (const Player* p = as_player(u)) shield = p->shield_hp;
        if (const Creature* m = as_minion(u)) shield = m->shield_hp;
        const Vector2 pos = *unit_pos(u);
        const Vector2 place{pos.x, pos.y - static_cast<float>(unit_size(u) / 2.0 + 14.0)};
        const auto was =
            std::find_if(_splat_seen.begin(), _splat_seen.end(), [&](const SeenUnit& e) { return e.unit == u; });
        // A unit seen for the first time only sets its baseline. After that, a fall from 250 to
        // 230 gives -20 as damage. A shield shows its losses but not its gains, and one hit may
        // produce both numbers.
        if (was != _splat_seen.end()) {
            if (hp != was->hp) _splat(u, place, hp - was->hp, hp < was->hp ? "damage" : "heal");
            if (shield < was->shield) _splat(u, place, shield - was->shield, "shield");
        }
        now.push_back({ObjectRef<Node>(u), hp, shield, place});
    }
    // Units gone since the last frame show the health they took with them.
    for (const SeenUnit& e : _splat_seen) {
        const bool still = std::any_of(now.begin(), now.end(), [&](const SeenUnit& n) { return n.unit == e.unit; });
        // A unit that was last seen at 0 has already shown its final loss. For the others the
        // stored place is used, as the unit itself may no longer exist.
        if (still || e.hp <= 0) continue;
        const float dx = _splats.size() % 2 == 0 ? 10.0f : -10.0f;
        _splats.push_back({e.unit, {e.place.x + dx, e.place.y}, -e.hp, "damage", 0.0});
    }
    // The snapshot is replaced last, because the loop above still needs the old one.
    _splat_seen = std::move(now);
}

void ClassicHud::_draw_splats(CanvasCommandList& c) const {
    const float k = _world_scale();
    for (const Splat& s : _splats) {
        const double t = s.age / SPLAT_LIFE;
        // The rise starts fast and slows down: halfway through its life a number has covered 75
        // percent of SPLAT_RISE.
        const float rise = static_cast<float>(SPLAT_RISE * (1.0 - (1.0 - t) * (1.0 - t)));
        const Vector2 at = _world_to_screen({s.at.x, s.at.y - rise});
        // A new number starts at 1.6 times its size and shrinks to normal by age 0.1; at 0.05 the
        // factor is 1.3.
        const float pop = k * static_cast<float>(1.0 + 0.6 * std::max(0.0, 1.0 - s.age / 0.1));
        // Opaque for the first 67 percent of its life, then fading evenly: at t = 0.835 the
        // opacity is 0.5.
        const float alpha = static_cast<float>(std::clamp((1.0 - t) / 0.33, 0.0, 1.0));
        const std::string text = s.amount > 0 ? "+" + std::to_string(s.amount) : "-" + std::to_string(-s.amount);
        Color col = s.kind == "heal" ? SPLAT_HEAL : s.kind == "shield" ? SPLAT_SHIELD : SPLAT_DAMAGE;
        col.a = alpha;
        const Color black(0, 0, 0, alpha);
        c.set_transform(Transform2D::from_parts(at, 0, {pop, pop}));
        const float x = -std::floor(_w(text, true) / 2);
        // The shadow and the four outline copies go down first, so that the coloured text ends up
        // on top of them.
        _str(c, true, text, x + 1, 1, black);
        for (const Vector2 d : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, -1}, Vector2{0, 1}})
            _str(c, true, text, x + d.x, d.y, black);
        _str(c, true, text, x, 0, col);
    }
    c.set_transform(Transform2D());
}

}  // namespace qel

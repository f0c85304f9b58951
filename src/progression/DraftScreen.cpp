/*
 * Turns the state of a draft source into a screen and sends the local player's choice back. Each
 * change notification runs a rebuild, which remakes the cards, book rows and text lines from the
 * source and queues a flight for each newly visible pick. The step then moves flights, flashes and
 * the closing countdown on, and drawing reads what those two left behind. A click only calls the
 * source; the cards change when the source notifies again. A source has to be set first, since
 * rebuilding, clicking and drawing return early without one.
 */
#include "progression/DraftScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/ContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/ui/TextMeasurer.h"
#include "presentation/OriginalSounds.h"
#include "progression/Draft.h"
#include "progression/DraftSource.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

constexpr float MARGIN_X = 60.0f;
constexpr float MARGIN_TOP = 40.0f;
constexpr float SPACING = 14.0f;
constexpr float CARD_GAP = 24.0f;
constexpr float TIMER_W = 520.0f;
constexpr float TIMER_H = 6.0f;
constexpr double PI = 3.14159265358979323846;

// The right and bottom edges are left out, so a point on the border between two neighbouring slots
// belongs to one of them only.
bool inside(Rect2 r, Vector2 p) {
    return p.x >= r.position.x && p.y >= r.position.y && p.x < r.position.x + r.size.x && p.y < r.position.y + r.size.y;
}

Vector2 centre_of(Rect2 r) { return {r.position.x + r.size.x / 2, r.position.y + r.size.y / 2}; }

// The unsigned char parameter matters: std::toupper has undefined behaviour for negative char
// values.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string spell_name(int id) {
    const SpellPtr s = Loadout::by_id(id);
    return s ? s->spell_name : "Spell " + std::to_string(id);
}

// A width of 0 means the text is measured and centred on its own size. A given width also limits
// the text: cx 400 with width 210 makes a box from 295 to 505. Positions are rounded to whole
// pixels.
void centred_text(CanvasCommandList& canvas, FontHandle font, float cx, float baseline, const std::string& text,
                  int size, Color colour, float width = 0.0f) {
    if (text.empty()) return;
    TextStyle style;
    style.size = size;
    style.color = colour;
    style.align = TextAlign::CENTER;
    const float w = width > 0 ? width : TextMeasurer::current().width(font, size, text);
    style.max_width = w;
    canvas.draw_text(font, {std::round(cx - w / 2), std::round(baseline)}, text, style);
}

}  // namespace

// The order is the book number that _draw gets from UiKit::book_of_spell, so entries can't be
// moved or removed alone; the 0 to 11 check there depends on this length.
const std::vector<std::string>& DraftScreen::book_names() {
    static const std::vector<std::string> NAMES = {"Arcane",    "Flame",  "Stone", "Storm", "Frost", "Underdark",
                                                   "Overlight", "Nature", "Seas",  "Cogs",  "Void",  "Smoke"};
    return NAMES;
}

Color DraftScreen::rarity_colour(const std::string& rarity) {
    if (rarity == "rare") return {0.35f, 0.62f, 1.0f};
    if (rarity == "epic") return {0.72f, 0.38f, 1.0f};
    if (rarity == "legendary") return {1.0f, 0.62f, 0.15f};
    return UiKit::TEXT;
}

DraftScreen::DraftScreen() {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

// The callback holds a raw pointer to this screen, so it is withdrawn before the screen goes. The
// source is not owned and has to outlive the screen. Listener ids start at 1, which leaves 0 for
// "none".
DraftScreen::~DraftScreen() {
    if (_draft && _listener) _draft->forget_changed(_listener);
}

// Does nothing when the match draft is not a Draft, because only that type is handed on to setup
// here.
void DraftScreen::show_in_match(Game& game, MatchDraft& match_draft) {
    auto* draft = dynamic_cast<Draft*>(&match_draft);
    if (!draft) return;
    auto* layer = game.make_child<CanvasLayer>(LAYER, "DraftLayer");
    layer->set_process_mode(ProcessMode::ALWAYS);
    auto* screen = layer->add(std::make_unique<DraftScreen>());
    screen->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    screen->play_select = [screen](int id) {
        const SpellPtr s = Loadout::by_id(id);
        OriginalSounds::play(screen, OriginalSounds::select_spell(s.get()));
    };
    screen->setup(*draft);
}

// May be called again with another source: the old listener is dropped first. The present pick
// counts go into _seen before the first rebuild, so spells already in the books appear in place
// instead of flying in.
void DraftScreen::setup(DraftSource& draft) {
    if (_draft && _listener) _draft->forget_changed(_listener);
    _draft = &draft;
    _seen.clear();
    for (const auto& p : draft.picks) _seen.push_back(p.size());
    _listener = draft.listen_changed([this]() { rebuild(); });
    rebuild();
}

// The seat this machine acts for now, or -1 for none. Offline the answer moves: in clash it
// follows the chooser, otherwise it is the first non-bot seat whose book is below ROUNDS, so
// players sharing a machine draft one after the other. Callers must ask again after each change
// and not keep the value.
int DraftScreen::_my_seat() const {
    if (!_draft) return -1;
    if (_draft->online()) return _draft->local_player_id();
    if (_draft->mode == "clash") return _draft->chooser;
    const std::map<int, int> bots = _draft->bots();
    for (int s = 0; s < static_cast<int>(_draft->picks.size()); ++s)
        if (!bots.count(s) && static_cast<int>(_draft->picks[static_cast<size_t>(s)].size()) < DraftSource::ROUNDS)
            return s;
    return -1;
}

// The parsed file is kept for the life of the program, and so is a failed read: it is stored as an
// empty object and not tried again. Keys are decimal ids, so spell 22 is looked up as "22".
std::string DraftScreen::_text_of(int id) {
    static std::optional<nlohmann::json> texts;
    if (!texts) {
        const ContentDir* content = SpellLoader::content();
        const std::optional<std::string> raw =
            content ? content->read("Spells/classic_descriptions.json", size_t{4} << 20) : std::nullopt;
        // The false argument turns exceptions off; broken JSON gives a discarded value, which then
        // fails the is_object test.
        nlohmann::json parsed = raw ? nlohmann::json::parse(*raw, nullptr, false) : nlohmann::json();
        // Missing or unreadable: no texts.
        texts = parsed.is_object() ? parsed : nlohmann::json::object();
    }
    const auto it = texts->find(std::to_string(id));
    if (it == texts->end() || !it->is_object()) return "";
    const auto d = it->find("description");
    return d != it->end() && d->is_string() ? d->get<std::string>() : "";
}

std::string DraftScreen::tooltip_at(Vector2 local) const {
    for (const Card& c : _cards)
        if (c.id >= 0 && inside(c.rect, local)) return _text_of(c.id);
    for (const Row& row : _rows)
        for (const Slot& s : row.slots)
            if (inside(s.rect, local)) return s.tooltip;
    return "";
}

// Remakes everything shown except the flights, which carry on across rebuilds. The old card
// rectangles must be saved before the cards are cleared, because by the time a pick arrives the
// source may already hold the next offer.
void DraftScreen::rebuild() {
    if (!_draft) return;
    // Where each spell was shown, for the flights.
    _last_cards.clear();
    for (const Card& c : _cards)
        if (c.id >= 0) _last_cards[c.id] = c.rect;
    _cards.clear();
    _rows.clear();
    const DraftSource& d = *_draft;
    const Vector2 area = size();
    const float cx = area.x / 2;
    float y = MARGIN_TOP + 34;
    const int me = _my_seat();
    // With no seat to act for, seat 0's book is shown so that the screen still has a row.
    const int shown = me >= 0 ? me : 0;
    const bool clash = d.mode == "clash";
    _round.clear();
    _kind.clear();
    _status.clear();
    if (d.done) {
        _title = "The books are drafted!";
        // Set only on the first rebuild after the end; a later notification must not restart the
        // closing countdown.
        if (_done_for < 0) _done_for = 0.0;
    } else {
        _title = clash ? "CLASH DRAFT" : "ARENA DRAFT";
        const size_t held = shown < static_cast<int>(d.picks.size()) ? d.picks[static_cast<size_t>(shown)].size() : 0;
        // A book of 1 reads "Round 1 / 15", and a book of 16 stays at 15.
        _round = "Round " + std::to_string(std::min<size_t>(held, 15)) + " / 15";
        const int kind_seat = clash ? d.chooser : me;
        if (kind_seat >= 0 && kind_seat < static_cast<int>(d.kinds.size()))
            _kind = d.kinds[static_cast<size_t>(kind_seat)];
        // Clash has seats 0 and 1, so the rival is found by subtracting from 1.
        const int other = clash && d.chooser >= 0 ? 1 - d.chooser : -1;
        if (clash) {
            if (d.chooser < 0) {
                _status.clear();
            } else if (d.chooser == me) {
                _status = d.online()
                              ? "Pick one - your rival gets the other."
                              : d.player_name(d.chooser) + ", pick one - " + d.player_name(other) + " gets the other.";
            } else {
                _status = d.player_name(d.chooser) + " is choosing - the spell they leave is yours.";
            }
        } else if (me < 0) {
            _status = "The players are drafting their books.";
        } else if (static_cast<int>(d.picks[static_cast<size_t>(me)].size()) >= DraftSource::ROUNDS) {
            _status = "Your book is full - waiting for the others.";
        } else {
            _status = d.online() ? "Keep one - the other two are gone."
                                 : d.player_name(me) + ", keep one - the other two are gone.";
        }
        // These steps must keep pace with the baselines in _draw. Without a kind line the timer
        // lands at 74 + 30 + 14 + 20 + 14 = 152, under a status baseline of 118; a kind line moves
        // both down by 26.
        y += 30 + SPACING + (_kind.empty() ? 0 : 26) + 20 + SPACING;
        _timer_y = y;
        y += TIMER_H + SPACING;
        // The card row: the chooser's offer in clash, else the local seat's.
        int offer_seat = clash && d.chooser >= 0 ? d.chooser : me;
        if (offer_seat >= 0 && offer_seat < static_cast<int>(d.offers.size())) {
            const std::vector<int>& offer = d.offers[static_cast<size_t>(offer_seat)];
            // Three cards take 3 * 230 + 2 * 24 = 738 pixels. The max keeps the unsigned count
            // from wrapping below zero when the offer is empty.
            const float total = static_cast<float>(offer.size()) * CARD_W +
                                static_cast<float>(std::max<size_t>(1, offer.size()) - 1) * CARD_GAP;
            float x = cx - total / 2;
            for (size_t i = 0; i < offer.size(); ++i) {
                // A card is takeable only when it lies in the acting seat's offer and its id is
                // known. In clash the waiting player therefore sees the chooser's cards but can't
                // click them.
                _cards.push_back(Card{static_cast<int>(i), offer[i], Rect2{x, y, CARD_W, CARD_H},
                                      offer_seat == me && offer[i] >= 0});
                x += CARD_W + CARD_GAP;
            }
            // The fallback start for picks that had no card of their own. It isn't touched once
            // the draft is done, so the last picks still have a row to fly from.
            _last_row = Rect2{cx - total / 2, y, total, CARD_H};
        }
        // The space is taken even when no cards are shown, which keeps the books from jumping
        // between turns.
        y += CARD_H + SPACING;
    }
    if (d.done) y += 30 + SPACING;
    // The rows must exist before the loop below, which marks slots in them as held.
    _add_books(y);
    // New picks fly from their card into their slot.
    for (size_t s = 0; s < d.picks.size(); ++s) {
        // A seat that turns up after setup starts with its current picks counted as seen, so they
        // don't fly.
        if (_seen.size() <= s) _seen.push_back(d.picks[s].size());
        const std::vector<int>& p = d.picks[s];
        int order = 0;
        // Within a seat, new spells leave one after another: three of them wait 0, 0.08 and 0.16
        // s. Hidden picks get no flight and take no place in that order, yet they count as seen
        // afterwards.
        for (size_t n = _seen[s]; n < p.size(); ++n) {
            if (p[n] < 0) continue;
            Vector2 from = centre_of(_last_row.size.x > 0 ? _last_row : Rect2{{0, 0}, area});
            // The start is the middle of the card's ring: 14 pixels of padding plus half of the 76
            // pixel ring. Both numbers must match the card layout in _draw.
            if (auto it = _last_cards.find(p[n]); it != _last_cards.end())
                from = {centre_of(it->second).x, it->second.position.y + 14 + 38};
            for (Row& row : _rows)
                if (row.seat == static_cast<int>(s) && n < row.slots.size()) row.slots[n].look.held = true;
            _flights.push_back(Flight{static_cast<int>(s), n, p[n], from, FLIGHT_GAP * order++, 0.0, false});
        }
        // The count never goes down, so a list that shrinks and grows back doesn't send the same
        // slots flying twice.
        _seen[s] = std::max(_seen[s], p.size());
    }
    _layout_pending = true;
    queue_redraw();
}

// Lays out the shown seat's book from y downwards and, in a two-seat clash, the rival's beneath
// it. Each row takes 24 + 50 + 15 + 14 = 103 pixels.
void DraftScreen::_add_books(float y) {
    const DraftSource& d = *_draft;
    const int me = _my_seat();
    const int shown = me >= 0 ? me : 0;
    std::vector<int> seats = {shown};
    if (d.mode == "clash" && d.seats == 2) seats.push_back(1 - shown);
    for (int s : seats) {
        if (s < 0 || s >= static_cast<int>(d.picks.size())) continue;
        Row row;
        row.seat = s;
        const std::vector<int>& picks = d.picks[static_cast<size_t>(s)];
        const std::vector<int> free_spells =
            s < static_cast<int>(d.bonus.size()) ? d.bonus[static_cast<size_t>(s)] : std::vector<int>{};
        const std::string owner = d.online() && s == me ? "Your book" : d.player_name(s) + "'s book";
        row.heading = owner + "  (" + std::to_string(picks.size()) + " / 16" +
                      (free_spells.empty() ? "" : "  +" + std::to_string(free_spells.size()) + " free") + ")";
        // Free spells come after the full book, not straight after the last pick. With 3 picks and
        // 1 free spell there are 17 slots: 0 to 2 are filled, 3 to 15 are empty and 16 is the free
        // one.
        const size_t n_slots = std::max<size_t>(16, picks.size()) + free_spells.size();
        const float width = SLOT * static_cast<float>(n_slots);
        // A row too wide to centre starts at the margin rather than beyond the left edge.
        row.at = {std::max(MARGIN_X, size().x / 2 - width / 2), y};
        for (size_t n = 0; n < n_slots; ++n) {
            Slot slot;
            // Even slots sit 15 pixels lower than odd ones, which gives the row its zigzag.
            slot.rect =
                Rect2{row.at.x + SLOT * static_cast<float>(n), y + 24 + (n % 2 == 0 ? STAGGER : 0.0f), SLOT, SLOT};
            if (n < picks.size()) {
                const int id = picks[n];
                // A negative id is hidden from this machine, so the slot gets a mark and a neutral
                // tooltip and no spell is looked up.
                if (id < 0) {
                    slot.look.unknown = true;
                    slot.tooltip = "Their own pick";
                } else {
                    slot.look.spell_id = id;
                    const SpellPtr sp = Loadout::by_id(id);
                    slot.look.icon = sp ? sp->icon.path : "";
                    slot.tooltip = spell_name(id);
                }
            } else if (n >= std::max<size_t>(16, picks.size())) {
                const int id = free_spells[n - std::max<size_t>(16, picks.size())];
                if (id < 0) {
                    slot.look.unknown = true;
                    slot.tooltip = "Free with their own pick";
                } else {
                    slot.look.spell_id = id;
                    const SpellPtr sp = Loadout::by_id(id);
                    slot.look.icon = sp ? sp->icon.path : "";
                    slot.tooltip = spell_name(id) + " - free";
                }
            }
            row.slots.push_back(slot);
        }
        // Slots still waiting for a flight stay held.
        for (const Flight& f : _flights)
            if (f.seat == s && f.slot < row.slots.size()) row.slots[f.slot].look.held = true;
        _rows.push_back(std::move(row));
        y += 24 + SLOT + STAGGER + SPACING;
    }
}

// In clash this is the chooser's clock, also for the player who waits. Time that has run out gives
// -1 like a missing timer, so callers see either a fraction above 0 or "no fill".
double DraftScreen::timer_fraction() const {
    if (!_draft || _draft->done) return -1.0;
    const int seat = _draft->mode == "clash" ? _draft->chooser : _my_seat();
    if (seat < 0) return -1.0;
    const double left = _draft->seconds_left(seat), total = _draft->pick_seconds();
    if (left <= 0.0 || total <= 0.0) return -1.0;
    return std::clamp(left / total, 0.0, 1.0);
}

bool DraftScreen::press_at(Vector2 at) {
    if (!_draft || _draft->done) return false;
    for (const Card& c : _cards) {
        if (!c.takeable || !inside(c.rect, at)) continue;
        if (play_select) play_select(c.id);
        // Choosing may bring a rebuild that clears _cards before the call returns, so neither c
        // nor the loop may be used afterwards. That is why the sound comes first and the return
        // follows at once.
        _draft->choose(_my_seat(), c.index);
        return true;
    }
    return false;
}

// Moves all animation on by dt seconds. A landed flight frees its slot and starts its flash, and
// the flash then begins to fade within the same step.
void DraftScreen::step(double dt) {
    _time += dt;
    if (_layout_pending) {
        // One frame after a rebuild the layout is known and the flights may start.
        _layout_pending = false;
    } else {
        for (Flight& f : _flights) {
            // The step that uses up the wait doesn't move the flight; it starts on the next one.
            if (f.wait > 0) {
                f.wait -= dt;
                continue;
            }
            f.started = true;
            // Progress runs from 0 to 1, so a step of 0.1 s adds 0.2.
            f.t += dt / FLIGHT_SECONDS;
        }
        for (auto it = _flights.begin(); it != _flights.end();) {
            if (it->t < 1.0) {
                ++it;
                continue;
            }
            // The slot is looked up by seat and number, not by pointer, because a rebuild during
            // the flight replaces all rows.
            for (Row& row : _rows)
                if (row.seat == it->seat && it->slot < row.slots.size()) {
                    row.slots[it->slot].look.held = false;
                    row.slots[it->slot].look.flash = 1.0;
                }
            it = _flights.erase(it);
        }
    }
    for (Row& row : _rows)
        for (Slot& s : row.slots) s.look.flash = std::max(0.0, s.look.flash - dt / SpellRing::FLASH_SECONDS);
    // _closed makes the closing happen once, after 2.3 s in total. A set on_closed replaces the
    // default, so its owner must then remove the layer.
    if (_draft && _draft->done && _done_for >= 0 && !_closed) {
        _done_for += dt;
        if (_done_for >= DONE_HOLD + FADE) {
            _closed = true;
            if (on_closed) {
                on_closed();
            } else if (Node* layer = parent()) {
                // The removal is queued because this step still goes on to use the screen.
                layer->queue_free();
            }
        }
    }
    queue_redraw();
}

void DraftScreen::on_process(double delta) { step(delta); }

bool DraftScreen::_gui_input(const UiEvent& event) {
    // The position is kept for the hover highlight in _draw. Returning false leaves the motion
    // unclaimed.
    if (event.kind == UiEvent::Kind::POINTER_MOTION) {
        _mouse = event.position;
        queue_redraw();
        return false;
    }
    if (event.kind == UiEvent::Kind::POINTER_BUTTON && event.button == PointerButton::LEFT && event.pressed)
        return press_at(event.position);
    return false;
}

void DraftScreen::_draw(CanvasCommandList& canvas) {
    if (!_draft) return;
    const Vector2 area = size();
    float alpha = 1.0f;
    // While the draft runs _done_for is -1 and nothing fades. At 2.15 s the result is 1 - 0.15 /
    // 0.3 = 0.5.
    if (_done_for > DONE_HOLD) alpha = static_cast<float>(std::max(0.0, 1.0 - (_done_for - DONE_HOLD) / FADE));
    canvas.draw_rect(Rect2{{0, 0}, area}, Color{0.02f, 0.0f, 0.05f, 0.72f * alpha});
    const float cx = area.x / 2;
    const FontHandle display = UiKit::display_font();
    const FontHandle bold = UiKit::bold_font();
    const FontHandle body = UiKit::body_font();
    // Every colour drawn here has to pass through this to fade with the screen; the rings take
    // alpha as an argument instead.
    auto a = [alpha](Color c) {
        c.a *= alpha;
        return c;
    };
    float y = MARGIN_TOP + 30;
    centred_text(canvas, display, cx, y, _title, 30, a(UiKit::GOLD));
    if (!_draft->done) {
        y += 26;
        centred_text(canvas, body, cx, y, _round, 16, a(UiKit::TEXT));
        if (!_kind.empty()) {
            y += 26;
            centred_text(canvas, display, cx, y, _kind, 22, a(UiKit::GOLD));
        }
        y += 22;
        centred_text(canvas, body, cx, y, _status, 16, a(UiKit::MUTED));
        const Rect2 bar{cx - TIMER_W / 2, _timer_y, TIMER_W, TIMER_H};
        canvas.draw_rect(bar, a(Color{1, 1, 1, 0.08f}));
        const double f = timer_fraction();
        if (f > 0.0) {
            // The fill turns red at three tenths, for example with 9 of 30 seconds left.
            const Color fill = f > 0.3 ? UiKit::GOLD : Color{1.0f, 0.35f, 0.2f};
            canvas.draw_rect(Rect2{bar.position, {static_cast<float>(TIMER_W * f), TIMER_H}}, a(fill));
        }
    }
    for (const Card& c : _cards) {
        if (c.id < 0) {
            canvas.draw_rect(c.rect, a(Color{0.13f, 0.08f, 0.22f, 0.95f}));
            centred_text(canvas, bold, centre_of(c.rect).x, centre_of(c.rect).y + 22, "?", 64,
                         a(Color{1, 1, 1, 0.25f}));
            continue;
        }
        const int book = UiKit::book_of_spell(c.id);
        const Color colour = UiKit::book_colour(book);
        const std::string rarity = Draft::rarity_of(c.id);
        if (rarity != "common") {
            const double half = rarity == "legendary" ? 0.9 : 1.3;
            // The sine is mapped to 0.55 to 1.0, so the glow never goes out. A full beat takes
            // twice half: 1.8 s for legendary, 2.6 s for the others.
            const float pulse = static_cast<float>(0.55 + 0.45 * (0.5 + 0.5 * std::sin(_time * PI / half)));
            Color glow = rarity_colour(rarity);
            const float spread = rarity == "legendary" ? 26.0f : 16.0f;
            glow.a = (rarity == "legendary" ? 0.75f : 0.55f) * pulse * 0.35f;
            // Drawn before the card, so mainly a rim shows around it: 13 pixels for legendary, 8
            // for the others.
            canvas.draw_rect(Rect2{c.rect.position.x - spread / 2, c.rect.position.y - spread / 2,
                                   c.rect.size.x + spread, c.rect.size.y + spread},
                             a(glow));
            Color edge = rarity_colour(rarity);
            edge.a = pulse;
            canvas.draw_rect(Rect2{c.rect.position.x - 3, c.rect.position.y - 3, c.rect.size.x + 6, c.rect.size.y + 6},
                             a(edge), false, 2.0f);
        }
        Color fill = UiKit::darken(colour, 1.0f - 0.22f);
        fill.a = 0.95f;
        // Hover uses the same test as press_at and skips cards that can't be taken, so a card
        // lights up only where a click would take it.
        if (!c.takeable) fill = UiKit::darken(fill, 0.15f);
        else if (inside(c.rect, _mouse)) fill = UiKit::lighten(fill, 0.18f);
        canvas.draw_rect(c.rect, a(fill));
        if (book == 0)
            canvas.draw_rect(
                Rect2{c.rect.position.x + 5, c.rect.position.y + 5, c.rect.size.x - 10, c.rect.size.y - 10},
                a(Color{0.27f, 0.11f, 0.42f, 0.78f}));
        const float ccx = centre_of(c.rect).x;
        float cy = c.rect.position.y + 14;
        SpellRing::paint(
            canvas, Rect2{ccx - 38, cy, 76, 76},
            SpellRing::Look{c.id, Loadout::by_id(c.id) ? Loadout::by_id(c.id)->icon.path : "", false, false, 0.0},
            alpha);
        cy += 76 + 24;
        centred_text(canvas, bold, ccx, cy, spell_name(c.id), 19, a(UiKit::TEXT), CARD_W - 20);
        cy += 20;
        // A book number outside the list gives an empty line, which centred_text skips.
        const std::string book_line =
            book >= 0 && book < 12 ? "Book of " + book_names()[static_cast<size_t>(book)] : "";
        centred_text(canvas, body, ccx, cy, book_line, 13, a(UiKit::lighten(colour, 0.25f)));
        cy += 18;
        if (rarity != "common") {
            centred_text(canvas, bold, ccx, cy, upper(rarity), 13, a(rarity_colour(rarity)));
            cy += 18;
        }
        // cy is a running baseline: a common card has no rarity line, so this one moves up by 18
        // pixels.
        if (const int partner = DraftTables::partner_of(c.id); partner >= 0) {
            const SpellPtr p = Loadout::by_id(partner);
            centred_text(canvas, bold, ccx, cy, "+ " + (p ? p->spell_name : std::string("a spell")) + " free", 13,
                         a(UiKit::GOLD));
        }
    }
    for (const Row& row : _rows) {
        TextStyle heading;
        heading.size = 15;
        heading.color = a(UiKit::TEXT);
        canvas.draw_text(bold, {row.at.x, row.at.y + 14}, row.heading, heading);
        for (const Slot& s : row.slots) SpellRing::paint(canvas, s.rect, s.look, alpha);
    }
    // Flights come last so that they pass over cards and books.
    for (const Flight& f : _flights) {
        if (!f.started) continue;
        // The target is read from the current rows on each draw, so a flight follows a slot that a
        // rebuild has moved. Without a matching row it stays at its start.
        Vector2 to = f.from;
        float end_size = SLOT;
        for (const Row& row : _rows)
            if (row.seat == f.seat && f.slot < row.slots.size()) {
                to = centre_of(row.slots[f.slot].rect);
                end_size = row.slots[f.slot].rect.size.x;
            }
        // Eases both ends: a quarter of the time covers about 15 % of the way, half the time
        // covers half.
        const double t = 0.5 - 0.5 * std::cos(PI * std::clamp(f.t, 0.0, 1.0));
        const float dist = std::hypot(to.x - f.from.x, to.y - f.from.y);
        // The control point of a quadratic curve, raised by 35 % of the distance up to 160 pixels.
        // A flight of 400 pixels lifts it by 140, and the path itself rises half of that, 70, at
        // the middle.
        const Vector2 mid{(f.from.x + to.x) / 2, (f.from.y + to.y) / 2 - std::min(160.0f, 0.35f * dist)};
        const float k = static_cast<float>(t);
        const Vector2 p{(1 - k) * (1 - k) * f.from.x + 2 * (1 - k) * k * mid.x + k * k * to.x,
                        (1 - k) * (1 - k) * f.from.y + 2 * (1 - k) * k * mid.y + k * k * to.y};
        // The ring shrinks from 76 to the slot's size and swells by a quarter on the way: with a
        // 50 pixel slot it is 63 * 1.25 = 78.75 at the middle.
        const float side = (76 + (end_size - 76) * k) * static_cast<float>(1 + 0.25 * std::sin(PI * t));
        const SpellPtr sp = Loadout::by_id(f.id);
        SpellRing::paint(canvas, Rect2{p.x - side / 2, p.y - side / 2, side, side},
                         SpellRing::Look{f.id, sp ? sp->icon.path : "", false, false, 0.0}, alpha);
    }
}

}  // namespace qel

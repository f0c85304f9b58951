// The classic HUD's spell bar: what it shows, where, and its pointer input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/LocalInput.h"
#include "match/Game.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/input/MouseButton.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "presentation/ClassicHud.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"
#include "units/Familiars.h"

namespace qel {

namespace {

Color rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f); }

// Only 1 stays singular, so 0 gives "0 turns". A result longer than 63 characters is cut by
// snprintf, not overrun.
std::string plural(int n, const char* word) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %s%s", n, word, n == 1 ? "" : "s");
    return buf;
}

float dist(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Gives the number of the picture under spellbooks/ for a familiar's book. The two special books
// are tested first because they do not follow the f + 1 rule. NONE, negative values and anything
// that would pass 12 give -1, which _draw_familiar takes as no picture.
int ClassicHud::_familiar_frame(int f) {
    if (f == Familiars::RAVEN) return 12;
    if (f == Familiars::VOID_ORB) return 11;
    const int n = f + 1;
    return f >= 0 && n <= 12 && f != Familiars::NONE ? n : -1;
}

// With a cap of 100 or more, each 20 points make a level, so 60 gives 3. Below that the level runs
// 1 to 5 and starts again: 7 gives 2, while 10 gives 5 and not 0, since an exact multiple of five
// is a full step. _draw_familiar works out its label by the same rule, so the two must change
// together.
int ClassicHud::_familiar_level(int charge, int cap) {
    if (charge <= 0) return 0;
    if (cap >= 100) return charge / 20;
    return charge % 5 == 0 ? 5 : charge % 5;
}

// True when the locked bar shows the local seat's own spells during a private turn. It needs a
// living, non-bot local seat. _bar_player, _panel, _castable and _bar_shown all branch on it, so
// the colour, the spells and the cooldowns switch seats together.
bool ClassicHud::_ghost() const {
    if (!game || !bar_locked) return false;
    const int me = game->local_seat();
    // The seat is range-checked before it is used to look up a bot or a player.
    if (me < 0 || me >= game->seat_count()) return false;
    if (!game->turn_is_private() || game->is_bot(me)) return false;
    const Player* p = game->player(me);
    return p && !game->player_dead(me);
}

// The seat whose spells and colour the bar shows, which is not always the one whose turn it is.
// Without a game it is -1.
int ClassicHud::_bar_player() const {
    if (!game) return -1;
    return _ghost() ? game->local_seat() : game->current_player_index();
}

Color ClassicHud::_bar_color() const {
    const Player* p = game ? game->player(_bar_player()) : nullptr;
    return p ? p->player_color : Color(1, 0, 0);
}

// Null is a normal answer here: there may be no game, no current panel, or fewer panels than
// seats. Callers either test it or hold an index that came from a non-null panel.
SpellbookPanel* ClassicHud::_panel() const {
    if (!game) return nullptr;
    if (_ghost()) {
        const size_t me = static_cast<size_t>(game->local_seat());
        return me < game->state().spellbook_panels.size() ? game->state().spellbook_panels[me] : nullptr;
    }
    return game->state().spell_panel;
}

// Index of the familiar's charge spell in the shown panel, or -1 if the seat has none. A spell
// matches by being the same object or by carrying the charge id, so a separate copy in the panel
// is still found.
int ClassicHud::_familiar_index() const {
    SpellbookPanel* panel = _panel();
    Familiars* fam = game ? game->familiars() : nullptr;
    if (!panel || !fam) return -1;
    const SpellPtr charge = fam->charge_spell_for(_bar_player());
    if (!charge) return -1;
    for (size_t i = 0; i < panel->spells.size(); ++i)
        if (panel->spells[i] == charge || (panel->spells[i] && panel->spells[i]->spell_id == Game::FAMILIAR_CHARGE_ID))
            return static_cast<int>(i);
    return -1;
}

// Maps slots to panel indices, leaving out the familiar, which has its own place on the bar. With
// five spells and the familiar at index 2 the row is 0, 1, 3, 4, so slot 2 shows spell 3.
// Positions take a slot, while spell queries, _hover and _picked take a panel index; the two must
// not be mixed.
std::vector<int> ClassicHud::_row() const {
    std::vector<int> out;
    const SpellbookPanel* panel = _panel();
    if (!panel) return out;
    const int fam = _familiar_index();
    for (int i = 0; i < static_cast<int>(panel->spells.size()); ++i)
        if (i != fam) out.push_back(i);
    return out;
}

// Turns left for the shown seat, never negative. Zero means ready, and is also the answer for a
// bad index, an empty entry or an unset cooldown_left seam.
int ClassicHud::_cooldown(int index) const {
    const SpellbookPanel* panel = _panel();
    if (!panel || index < 0 || index >= static_cast<int>(panel->spells.size()) || !seams.cooldown_left) return 0;
    const SpellPtr& sp = panel->spells[static_cast<size_t>(index)];
    return sp ? std::max(0, seams.cooldown_left(_bar_player(), *sp)) : 0;
}

// Returns -1 when the panel holds no count for this index. Callers treat only 0 as used up, so a
// spell with -1 stays castable and gets no number on its icon.
int ClassicHud::_charges(int index) const {
    const SpellbookPanel* panel = _panel();
    if (!panel || index < 0 || index >= static_cast<int>(panel->charges_remaining.size())) return -1;
    return panel->charges_remaining[static_cast<size_t>(index)];
}

bool ClassicHud::_castable(int index) const {
    const SpellbookPanel* panel = _panel();
    if (!panel || index < 0 || index >= static_cast<int>(panel->spells.size())) return false;
    const Spell* sp = panel->spells[static_cast<size_t>(index)].get();
    if (!sp) return false;
    // A ghost bar is judged by cooldown and charges alone. The exception below is asked for the
    // current player, who need not be the seat the ghost bar shows.
    if (_ghost()) return _cooldown(index) == 0 && _charges(index) != 0;
    // A cooldown blocks the spell unless the rules grant this player an exception; the charges and
    // the general refusal are still checked after that.
    if (_cooldown(index) > 0 && !game->cast_rules().cooldown_cast_allowed(game->current_player_index(), sp))
        return false;
    return _charges(index) != 0 && game->cast_rules().refusal(sp).empty();
}

// The panel's selected index counts only while that entry is also the game's current spell. A
// selection left behind by an earlier choice therefore gets no highlight and no large name.
int ClassicHud::_picked() const {
    if (!game || game->turn_is_private()) return -1;
    const SpellbookPanel* panel = _panel();
    if (!panel) return -1;
    const int i = panel->selected_index;
    if (i < 0 || i >= static_cast<int>(panel->spells.size())) return -1;
    return panel->spells[static_cast<size_t>(i)].get() == game->current_spell() ? i : -1;
}

bool ClassicHud::_bar_shown() const {
    if (!game) return false;
    // The ghost case has to come before the private-turn test, which would otherwise hide the bar
    // that the lock keeps up.
    if (_ghost()) return true;
    if (game->is_bot(game->current_player_index())) return false;
    if (game->turn_is_private()) return false;
    // The lock skips the phase test, so the bar stays up through FIRE and RESOLVE. Unlocked, it
    // slides away in those two phases.
    if (bar_locked) return true;
    const TurnPhase p = game->turn_phase();
    return p != TurnPhase::FIRE && p != TurnPhase::RESOLVE;
}

// The bar's lower edge in bar units, which are window pixels divided by _bs(). The slide offset is
// added here, so everything placed from this value, drawn or hit-tested, moves down together as
// _bar_q grows.
float ClassicHud::_bottom() const { return pixel_size.y / static_cast<float>(_bs()) + static_cast<float>(_bar_q); }

// Text is drawn at a whole-number scale of at least 1. The 0.01 lets a bar scale just short of a
// whole number count as that number: 2.995 gives 3, while 1.5 gives 1.
int ClassicHud::_text_scale() const { return std::max(1, static_cast<int>(std::floor(_bs() + 0.01))); }

float ClassicHud::_cap() const { return 9.0f * static_cast<float>(_text_scale()) / static_cast<float>(_bs()); }

// Slots zigzag: even ones sit 22 units above the bottom, odd ones 30.
Vector2 ClassicHud::slot_centre(int slot) const {
    const float b = _bottom();
    return {static_cast<float>(ICON_X0 + ICON_STEP * slot), b - (slot % 2 == 0 ? 22.0f : 30.0f)};
}

// Where a fully raised icon ends up, 8 units above its slot_centre. _draw_bar moves the icon
// between the two points.
Vector2 ClassicHud::hover_centre(int slot) const {
    const float b = _bottom();
    return {static_cast<float>(ICON_X0 + ICON_STEP * slot), b - (slot % 2 == 0 ? 30.0f : 38.0f)};
}

// Moves the slide offset one step per call, so the speed depends on how often it is called. A
// shown bar keeps 120/128 of the offset each time and eases towards 0. A hidden one heads for 200,
// where the formula would come to rest, but stops once it reaches 185: from 100 the next value is
// about 106.
void ClassicHud::_bar_slide() {
    if (_bar_shown()) {
        _bar_q = 120 * _bar_q / 128;
    } else if (_bar_q < 185) {
        _bar_q = (1600 + 120 * _bar_q) / 128;
    }
}

// Restarts the raise whenever the pointer moves to another target, then runs _hover_t up to 1. A
// step of 0.05 adds 0.45. Negative or non-finite deltas count as 0, so a bad frame time cannot
// push the value backwards or turn it into NaN.
void ClassicHud::_hover_step(double delta) {
    if (_hover != _hover_was) {
        _hover_was = _hover;
        _hover_t = 0.0;
    }
    _hover_t = std::min(1.0, _hover_t + 9.0 * std::max(0.0, std::isfinite(delta) ? delta : 0.0));
}

// Decides whether spells on the bar react to the pointer. A ghost bar never does, as it is only
// there to be looked at. An open pick can stand in for the visible panel, but charging, another
// seat's turn or a hidden bar still rule it out. Where a seam is set, it replaces the game's own
// answer.
bool ClassicHud::bar_open_for_picks() const {
    if (!game || !_panel() || _ghost()) return false;
    const bool local_turn = seams.local_input ? seams.local_input() : !game->is_bot(game->current_player_index());
    // The match shows the current panel while the seat may pick.
    const bool visible = _panel() == game->state().spell_panel && _may_act();
    const bool charging = seams.local_charge ? seams.local_charge() : game->local_charge().charging();
    return (visible || game->picks().pick_is_open()) && !charging && local_turn && _bar_shown();
}

// Returns a panel index for a spell, HOVER_LOCK or HOVER_BOOK for the two fixed parts, and -1 for
// nothing. The point comes in window pixels and is first divided down to bar units.
int ClassicHud::_hit(Vector2 p) const {
    if (!game) return -1;
    const float bs = static_cast<float>(_bs());
    const Vector2 q{p.x / bs, p.y / bs};
    const float b = _bottom();
    // The lock is tested first and outside the pick condition, so it can be toggled when no spell
    // may be picked.
    if (dist(q, {LOCK_X, b - LOCK_UP}) <= 9.6f * LOCK_K) return HOVER_LOCK;
    // Spells answer only once the bar has slid far enough up, so a click cannot land on icons that
    // are still mostly out of place.
    if (bar_open_for_picks() && _bar_q < BAR_PICKS_BELOW) {
        const int fam = _familiar_index();
        if (fam >= 0 && dist(q, {FAMILIAR_X, b - FAMILIAR_UP - 24}) < FAMILIAR_HIT) return fam;
        const std::vector<int> row = _row();
        // Slots are searched from last to first because later icons are drawn over earlier ones;
        // where two squares overlap, the one on top wins.
        for (int slot = static_cast<int>(row.size()) - 1; slot >= 0; --slot) {
            const Vector2 c = slot_centre(slot);
            if (c.x - 12 <= q.x && q.x < c.x + 14 && c.y - 12 <= q.y && q.y < c.y + 14)
                return row[static_cast<size_t>(slot)];
        }
    }
    const Vector2 book = _pic_size(_pic("spellbook_button.png"));
    if (book.x > 0 && q.x >= 0 && q.x < book.x && q.y >= b - book.y && q.y < b) return HOVER_BOOK;
    return -1;
}

// Returns true when the bar has used the event. It acts on the press of the left button, and
// _hover is updated by motion alone.
bool ClassicHud::handle_pointer(const InputEvent& event) {
    if (!game) return false;
    const auto at = event.position();
    if (!at) return false;
    const int hit = _hit(*at);
    if (event.as_mouse_motion()) {
        _hover = hit;
        // Motion is never consumed, so whatever else follows the pointer still receives it.
        return false;
    }
    const MouseButtonInput* b = event.as_mouse_button();
    if (!b || hit == -1) return false;
    if (b->button != MouseButton::LEFT) return false;
    // A release over the bar is consumed without acting, so it does not pass on as half a click to
    // what lies behind.
    if (!b->pressed) return true;
    // The world click is swallowed before the action runs, so that pressing a button on the bar is
    // not also taken as a click in the world.
    if (local) local->world_click.swallow();
    if (hit == HOVER_LOCK) {
        _toggle_lock();
    } else if (hit >= 0) {
        if (SpellbookPanel* panel = _panel()) panel->_on_button_pressed(hit);
    }
    return true;
}

// The flag changes in memory first, so the lock works for this session even if there is no user
// path or the save fails; a failed save only logs a warning.
void ClassicHud::_toggle_lock() {
    bar_locked = !bar_locked;
    const auto path = UserPaths::user_path("settings.cfg");
    if (path.empty()) return;
    const bool locked = bar_locked;
    if (!ConfigFile::edit(path, [locked](ConfigFile& cfg) { cfg.set_bool("ui", "spellbar_locked", locked); }))
        Log::warn("HUD ", "the spell bar lock could not be saved");
}

// Returns the text and the width to wrap it at. Blank text means no tooltip, and _draw_tooltip
// then draws nothing.
std::pair<std::string, float> ClassicHud::_tooltip() const {
    const SpellbookPanel* panel = _panel();
    const bool touch = seams.touch && seams.touch();
    if (_hover == HOVER_LOCK) {
        char buf[160];
        if (bar_locked)
            std::snprintf(buf, sizeof buf, "Spell bar locked: it stays up while your spells fly. %s to unlock.",
                          touch ? "Tap" : "Click");
        else
            std::snprintf(buf, sizeof buf, "%s to lock the spell bar, so it stays up while your spells fly.",
                          touch ? "Tap" : "Click");
        return {buf, TIP_W};
    }
    if (_hover == HOVER_BOOK) return {touch ? "Tap a spell below." : "Click a spell below, or press 1-0.", TIP_W};
    if (!panel || _hover < 0 || _hover >= static_cast<int>(panel->spells.size())) return {"", 0};
    const Spell* sp = panel->spells[static_cast<size_t>(_hover)].get();
    if (!sp) return {"", 0};
    std::string text;
    const std::string key = std::to_string(sp->spell_id);
    // The key is checked with contains first, because reading a missing key from a const JSON
    // object through [] is undefined.
    if (_descriptions.contains(key) && _descriptions[key].is_object()) {
        const nlohmann::json& d = _descriptions[key];
        // The stored description is used only if its name equals the spell's own, so an entry
        // whose id now belongs to a different spell is passed over and the fallback below applies.
        if (d.value("name", nlohmann::json()).is_string() && d["name"].get<std::string>() == sp->spell_name &&
            d.contains("description") && d["description"].is_string())
            text = d["description"].get<std::string>();
    }
    const int mover = game->current_player_index();
    // The familiar's charge spell returns early with its own notes, so the cooldown and refusal
    // texts below never join it.
    if (sp->spell_id == Game::FAMILIAR_CHARGE_ID) {
        text = sp->description;
        Familiars* fam = game->familiars();
        const Player* p = game->player(mover);
        if (fam && p) {
            const int k = fam->key_of_index(mover);
            const Familiars::SeatState* st = fam->state_of(k);
            // The ARCANE book differs in two ways: reaching the cap brings no "maximum power"
            // note, and health is measured against NEUTRALITY_COST. For both costs, health exactly
            // equal to the cost is already too little.
            const bool arcane = st && st->book == Familiars::ARCANE;
            if (st && st->charge >= fam->cap(k) && !arcane) text += "\n\nAlready at maximum power.";
            else if (p->hp <= (arcane ? Familiars::NEUTRALITY_COST : Familiars::CHARGE_COST))
                text += "\n\nNot enough health.";
        }
        return {text, TIP_SPELL_W};
    }
    // Without a stored text, the spell's own description is used: its first line, then its second
    // as a separate paragraph if it is not blank. Further lines are left out.
    if (text.empty()) {
        std::istringstream lines(sp->description);
        std::string first, second;
        std::getline(lines, first);
        text = first;
        if (std::getline(lines, second) && second.find_first_not_of(" \t\r") != std::string::npos)
            text += "\n\n" + second;
    }
    const int cd = _cooldown(_hover);
    if (cd > 0) {
        text += "\n\nRecharging: " + plural(cd, "turn") + ".";
        // The under-water case is asked first because it is the more specific one; the general
        // exception would otherwise hide its wording.
        if (game->cast_rules().gate_from_below(mover, sp))
            text += " From under the water it can still be cast - for a third of your health.";
        else if (game->cast_rules().cooldown_cast_allowed(mover, sp))
            text += " It can still be cast - for a third of your health.";
    } else if (game->cast_rules().gate_costs_health(mover, sp)) {
        text +=
            "\n\nYou did not take the Gate, but from under the water you may cast it - for a third of your "
            "health.";
    }
    std::string why = game->cast_rules().refusal(sp);
    // The empty check also guards why[0]. The cast to unsigned char is needed because toupper is
    // undefined for negative char values.
    if (!why.empty()) {
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        text += "\n\n" + why + ".";
    }
    return {text, TIP_SPELL_W};
}

// Greedy word wrap, paragraph by paragraph. Each line takes words while _w stays within width. A
// single word wider than that gets a line to itself and is not split. An empty paragraph still
// yields an empty line, so "a\n\nb" gives three entries, and runs of spaces shrink to one.
std::vector<std::string> ClassicHud::_wrap(const std::string& text, float width) {
    std::vector<std::string> out;
    std::istringstream paras(text);
    std::string para;
    while (std::getline(paras, para)) {
        std::string line;
        size_t at = 0;
        while (at <= para.size()) {
            const size_t sp = para.find(' ', at);
            const std::string word = para.substr(at, sp == std::string::npos ? std::string::npos : sp - at);
            // Going one past the end stops the loop after the last word. A paragraph that ends in
            // a space makes one more round with an empty word, which is skipped.
            at = sp == std::string::npos ? para.size() + 1 : sp + 1;
            if (word.empty()) continue;
            const std::string grown = line.empty() ? word : line + " " + word;
            if (!line.empty() && _w(grown) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = grown;
            }
        }
        out.push_back(line);
    }
    // getline does not report the empty line after a final newline, so it is added here: "a\n"
    // gives two entries.
    if (!text.empty() && text.back() == '\n') out.emplace_back();
    return out;
}

// Height in window pixels: the taller of the two pictures plus 8 units, scaled. If either picture
// has no height, the fixed fallback is returned as it is, without scaling.
float ClassicHud::bar_height() const {
    const Vector2 cloud = _pic_size(_pic("cloud.png"));
    const Vector2 book = _pic_size(_pic("spellbook_button.png"));
    if (cloud.y <= 0 || book.y <= 0) return FALLBACK_BAR_HEIGHT;
    return (std::max(cloud.y, book.y) + 8.0f) * static_cast<float>(_bs());
}

// Centre x, centre y and radius in window pixels. It uses the same centre and radius as the
// familiar test in _hit, so changes to one belong in the other. All zeros mean there is no
// familiar to point at.
std::array<float, 3> ClassicHud::familiar_circle() const {
    if (!game || _familiar_index() < 0 || !_bar_shown()) return {0, 0, 0};
    const float bs = static_cast<float>(_bs());
    return {FAMILIAR_X * bs, (_bottom() - FAMILIAR_UP - 24) * bs, FAMILIAR_HIT * bs};
}

// --- drawing ---------------------------------------------------------------------------------

void ClassicHud::_bar_text(const std::string& text, Vector2 at_bar, Color colour, bool big, int align) {
    if (text.empty()) return;
    const float ts = static_cast<float>(_text_scale());
    const float k = static_cast<float>(_bs()) / ts;
    Vector2 at{at_bar.x * k, at_bar.y * k};
    const float w = _w(text, big);
    if (align == 1) at.x -= w / 2.0f;
    if (align == 2) at.x -= w;
    // Rounding to whole text pixels keeps the glyphs sharp.
    at = {std::round(at.x), std::round(at.y)};
    const float hi = std::floor(pixel_size.x / ts) - w - 3.0f;
    // Keeps 3 text pixels free on both sides. The max is applied last, so a label too wide for the
    // window starts at the left margin and runs off the right.
    at.x = std::max(3.0f, std::min(at.x, hi));
    _txt_jobs.push_back({text, at, colour, big});
}

// Draws the labels queued by _draw_bar, which must have run before it in the same frame. They end
// up above all the bar's pictures.
void ClassicHud::_draw_bar_text(CanvasCommandList& c) const {
    const float ts = static_cast<float>(_text_scale());
    c.set_transform(Transform2D::scaling({ts, ts}));
    for (const TextJob& j : _txt_jobs) {
        const bool white = j.colour.r >= 0.999f && j.colour.g >= 0.999f && j.colour.b >= 0.999f;
        // Big coloured text is drawn in eight black copies around the glyph, then a soft shadow,
        // then the colour on top. The order matters, as each layer covers the one before.
        if (j.big && !white) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy) _str(c, true, j.text, j.at.x + dx, j.at.y + dy, Color::black());
            _str(c, true, j.text, j.at.x + 2, j.at.y + 2, Color(0, 0, 0, 0.6f));
            _str(c, true, j.text, j.at.x, j.at.y, j.colour);
        } else if (j.big) {
            _str(c, true, j.text, j.at.x, j.at.y, j.colour, Color::black());
        } else {
            // Small text gets four black copies, one on each side, which is enough of an outline
            // at this size.
            for (const Vector2 d : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, -1}, Vector2{0, 1}})
                _str(c, false, j.text, j.at.x + d.x, j.at.y + d.y, Color::black(), Color::black());
            _str(c, false, j.text, j.at.x, j.at.y, j.colour);
        }
    }
    c.set_transform(Transform2D());
}

void ClassicHud::_draw_lock(CanvasCommandList& c, Vector2 h) const {
    const bool hovered = _hover == HOVER_LOCK;
    const float k = LOCK_K;
    // The rings are full discs laid over one another from large to small, so each radius
    // difference shows as a band: black, white, black, then the seat colour.
    c.draw_circle(h, 9.6f * k, Color::black(), true, -1.0f, true);
    c.draw_circle(h, 8.6f * k, Color::white(), true, -1.0f, true);
    c.draw_circle(h, 7.4f * k, Color::black(), true, -1.0f, true);
    const Color bar = _bar_color();
    c.draw_circle(h, 6.6f * k, hovered ? UiKit::lighten(bar, 0.25f) : bar, true, -1.0f, true);
    // An open lock lifts the shackle by 2 and moves it 2.2 to the side; a closed one sits centred
    // on the body.
    const float raise = bar_locked ? 0.0f : 2.0f, shift = bar_locked ? 0.0f : 2.2f;
    const auto P = [&](float x, float y) { return Vector2{h.x + x * k, h.y + y * k}; };
    // The black pass is wider and goes first, and the white pass on top leaves its edge as an
    // outline.
    for (int pass = 0; pass < 2; ++pass) {
        const Color col = pass == 0 ? Color::black() : Color::white();
        const float w = (pass == 0 ? 2.4f : 1.1f) * k;
        std::vector<Vector2> shackle;
        shackle.push_back(P(shift - 2.3f, -1.4f - raise + 1.8f));
        for (int i = 0; i <= 12; ++i) {
            // Angles run from pi to two pi. With y pointing down, that half of the circle bulges
            // upwards, and the points pushed before and after the loop add the two legs.
            const float a = 3.14159265f + 3.14159265f * static_cast<float>(i) / 12.0f;
            shackle.push_back(P(shift + 2.3f * std::cos(a), -1.4f - raise + 2.3f * std::sin(a)));
        }
        shackle.push_back(P(shift + 2.3f, -1.4f - raise + 1.8f));
        c.draw_polyline(shackle, col, w, true);
        const float g = pass == 0 ? 0.7f : 0.0f;
        c.draw_rect(Rect2{P(-3.6f - g, -0.6f - g), Vector2{(7.2f + 2 * g) * k, (5.4f + 2 * g) * k}}, col, true, -1.0f,
                    true);
    }
    c.draw_circle(P(0, 1.5f), 0.9f * k, Color::black(), true, -1.0f, true);
}

// Draws one spell icon at the given centre and radius. The index must be valid for the shown
// panel, since it is read without a range check. _hover_ring must be set beforehand, because the
// labels depend on it.
void ClassicHud::_icon_body(CanvasCommandList& c, int index, Vector2 centre, float r) {
    const SpellbookPanel* panel = _panel();
    const Spell* sp = panel ? panel->spells[static_cast<size_t>(index)].get() : nullptr;
    if (!sp) return;
    const bool picked = _picked() == index;
    // The picture's measures are given for a radius of 13, so at that size the square is 20 units
    // wide and it grows with a raised icon.
    const float k = r / 13.0f;
    if (picked) c.draw_circle(centre, r + 4, Color(1, 0.85f, 0.3f, 0.55f), true, -1.0f, true);
    const bool has_book = sp->spell_id >= 0 && UiKit::book_of_spell(sp->spell_id) >= 0;
    Color rim = has_book ? UiKit::element_colour(sp->spell_id) : rgb(208, 190, 128);
    if (picked) rim = UiKit::lighten(rim, 0.45f);
    c.draw_circle({centre.x + 1.5f, centre.y + 2}, r + 0.5f, Color(0, 0, 0, 0.45f), true, -1.0f, true);
    c.draw_circle(centre, r + 0.6f, Color::black(), true, -1.0f, true);
    c.draw_circle(centre, r - 0.4f, rim, true, -1.0f, true);
    c.draw_circle(centre, r - 2.6f, Color::black(), true, -1.0f, true);
    c.draw_circle(centre, r - 3.4f, Color::white(), true, -1.0f, true);
    const Rect2 square{centre.x - 10 * k, centre.y - 10 * k, 20 * k, 20 * k};
    if (!sp->icon.empty()) {
        const TextureHandle t = UiPictures::texture(sp->icon.path);
        if (TextureRegistry::shared().is_valid(t)) c.draw_texture_rect(t, square);
    }
    const Vector2 at{centre.x + 0.86f * r, centre.y + 0.92f * r};
    const float cap = _cap();
    bool covered = false;
    // A raised neighbour would cover this icon's label, but labels are drawn after all icons and
    // would show through it. The label is therefore dropped when its estimated centre lies within
    // the raised ring plus 5.
    if (_hover_ring[2] > 0 && _hover != index) {
        const Vector2 q{at.x - 4, at.y - cap / 2};
        covered = dist(q, {_hover_ring[0], _hover_ring[1]}) < _hover_ring[2] + 5;
    }
    if (!_castable(index)) {
        c.draw_circle(centre, r + 0.6f, Color(0, 0, 0, 0.75f), true, -1.0f, true);
        // While the zero shield holds a spell back, a lock picture replaces the status text. The
        // shield spell itself is only darkened.
        if (game->cast_rules().zero_shield_active() && !game->cast_rules().allowed_under_zero_shield(sp)) {
            if (sp->spell_id != Game::ARCANE_ZERO_SHIELD_ID) {
                const TextureHandle strip = UiPictures::texture(ICON_STRIP);
                if (TextureRegistry::shared().is_valid(strip))
                    c.draw_texture_rect_region(strip, square,
                                               Rect2{static_cast<float>(LOCK_ICON * ICON_FRAME), 0,
                                                     static_cast<float>(ICON_FRAME), static_cast<float>(ICON_FRAME)});
            }
        } else if (!covered) {
            // The status is the cooldown if that is what blocks the spell, otherwise the rounds
            // still to wait, otherwise an X. With a first round of 5, round 3 shows "2".
            std::string status = "X";
            const int cd = _cooldown(index);
            if (cd > 0 && !game->cast_rules().cooldown_cast_allowed(game->current_player_index(), sp))
                status = std::to_string(cd);
            else if (game->cast_rules().round_blocks(sp))
                status = std::to_string(game->cast_rules().first_round(sp) - game->turns().round());
            _bar_text(status, {centre.x, centre.y + cap}, rgb(255, 60, 50), true, 1);
        }
    } else {
        const int left = _charges(index);
        if (left > 0 && !covered) _bar_text(std::to_string(left), at, Color::white(), false, 2);
    }
}

// Draws the raised icon with its name and waiting time. _draw_bar calls it after the other icons
// so that it lies over its neighbours, and only with an index from _row, so the panel exists.
void ClassicHud::_draw_hovered(CanvasCommandList& c, int index, Vector2 centre, float r) {
    _icon_body(c, index, centre, r);
    const SpellbookPanel* panel = _panel();
    const Spell* sp = panel->spells[static_cast<size_t>(index)].get();
    if (!sp) return;
    // The picked spell's name already stands large beside its picture.
    const bool named_large = index == _picked() && index != _familiar_index();
    if (!named_large) _bar_text(sp->spell_name, {centre.x, centre.y - r - 5}, Color::white(), false, 1);
    if (!_castable(index)) {
        std::string why;
        // Only cooldowns and round limits have a time to show. For other refusals the text stays
        // empty, and _bar_text ignores empty text.
        if (const int cd = _cooldown(index); cd > 0) why = plural(cd, "turn");
        else if (game->cast_rules().round_blocks(sp))
            why = plural(game->cast_rules().first_round(sp) - game->turns().round(), "round");
        _bar_text(why, {centre.x + r + 5, centre.y + _cap() / 2}, rgb(255, 190, 170), false, 0);
    }
}

void ClassicHud::_draw_familiar(CanvasCommandList& c, Vector2 centre, int index) {
    const bool live = _hover == index && _castable(index);
    // A 32-point polygon whose height is two thirds of its width, which makes the stand look like
    // a disc seen at an angle.
    const auto oval = [&](Vector2 at, float r, Color col) {
        std::vector<Vector2> pts;
        for (int i = 0; i < 32; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
            pts.push_back({at.x + r * std::cos(a), at.y + r * std::sin(a) * 2.0f / 3.0f});
        }
        c.draw_colored_polygon(pts, col);
    };
    oval({centre.x, centre.y + 2}, 20.5f, Color::black());
    oval({centre.x, centre.y + 1}, 20.0f, live ? rgb(199, 201, 200) : rgb(113, 110, 103));
    oval(centre, 16.5f, Color::black());
    oval({centre.x, centre.y - 1}, 16.0f, live ? Color::white() : rgb(199, 201, 200));
    Familiars* fam = game->familiars();
    const Familiars::SeatState* st = fam ? fam->state_of(fam->key_of_index(_bar_player())) : nullptr;
    // The sine is shifted by its own amplitude, so the book floats between 0 and 8 units above its
    // rest and never sinks into the stand.
    const float bob = live ? 4.0f * std::sin(0.15f * static_cast<float>(_ticks)) + 4.0f : 0.0f;
    TextureHandle book;
    if (st) {
        const int n = _familiar_frame(st->book);
        if (n >= 0 && n <= 12) book = _pic("spellbooks/" + std::to_string(n) + ".png");
    }
    // If there is no seat state, no frame or no loadable picture, the charge spell's own icon is
    // used instead.
    if (!TextureRegistry::shared().is_valid(book)) {
        const Spell* sp = _panel()->spells[static_cast<size_t>(index)].get();
        if (sp && !sp->icon.empty()) book = UiPictures::texture(sp->icon.path);
    }
    if (TextureRegistry::shared().is_valid(book)) {
        const Vector2 s = _pic_size(book);
        // The picture is drawn at half size; the 32 units to the left centre one that is 128 wide.
        c.draw_texture_rect(book, Rect2{centre.x - 32, centre.y - 48 - bob, s.x / 2, s.y / 2});
    }
    if (st && st->charge > 0) {
        const int k = fam->key_of_index(_bar_player());
        int level = 0;
        if (fam->cap(k) >= 100) level = st->charge / 20;
        else level = st->charge % 5 == 0 ? 5 : st->charge % 5;
        _bar_text("Level " + std::to_string(level), {centre.x, centre.y + 15 + _cap()}, Color::white(), false, 1);
    }
}

// Paints from back to front and fills the label queue for _draw_bar_text. Clearing the queue and
// the hover ring comes before the game check, so nothing from an earlier frame remains once the
// game is gone.
void ClassicHud::_draw_bar(CanvasCommandList& c) {
    _txt_jobs.clear();
    _hover_ring = {0, 0, 0};
    if (!game) return;
    const float bs = static_cast<float>(_bs());
    c.set_transform(Transform2D::scaling({bs, bs}));
    const float b = _bottom();
    const int fam = _familiar_index();
    // The familiar is painted first, so the bar and the cloud cover whatever part of it reaches
    // down behind them.
    if (fam >= 0) _draw_familiar(c, {FAMILIAR_X, b - FAMILIAR_UP}, fam);
    const Color bar = _bar_color();
    const TextureHandle bars = _pic("game_bars.png");
    if (TextureRegistry::shared().is_valid(bars)) {
        TextureDrawOptions o;
        o.modulate = bar;
        const Vector2 s = _pic_size(bars);
        c.draw_texture_rect(bars, Rect2{0, b - 68, s.x, s.y}, o);
    } else {
        // Without the painted bar, a plain band in the seat colour.
        const float w = pixel_size.x / bs;
        c.draw_rect(Rect2{0, b - 56, w, 56}, Color(0.06f, 0.05f, 0.1f, 0.8f));
        c.draw_rect(Rect2{0, b - 56, w, 3}, bar);
    }
    const TextureHandle cloud = _pic("cloud.png");
    if (TextureRegistry::shared().is_valid(cloud)) {
        TextureDrawOptions o;
        o.modulate = Color(1, 1, 1, 0.5f);
        const Vector2 s = _pic_size(cloud);
        c.draw_texture_rect(cloud, Rect2{0, b - s.y, s.x, s.y}, o);
    }
    const TextureHandle book = _pic("spellbook_button.png");
    if (TextureRegistry::shared().is_valid(book)) {
        TextureDrawOptions o;
        if (_hover == HOVER_BOOK) o.modulate = Color(1.15f, 1.15f, 1.15f);
        const Vector2 s = _pic_size(book);
        c.draw_texture_rect(book, Rect2{0, b - s.y, s.x, s.y}, o);
    }
    _draw_lock(c, {LOCK_X, b - LOCK_UP});
    const std::vector<int> row = _row();
    // Cubic ease-out: the icon rises fast and settles slowly. Halfway through, at 0.5, it has
    // covered 0.875 of the way.
    const float eased = static_cast<float>(1.0 - std::pow(1.0 - _hover_t, 3.0));
    // Stays -1 when the pointer is on the lock, the book or the familiar, since none of these is
    // in the row.
    int hovered_slot = -1;
    for (size_t s = 0; s < row.size(); ++s)
        if (row[s] == _hover) hovered_slot = static_cast<int>(s);
    Vector2 hc;
    float hr = ICON_R;
    if (hovered_slot >= 0) {
        const Vector2 a = slot_centre(hovered_slot), z = hover_centre(hovered_slot);
        hc = {a.x + (z.x - a.x) * eased, a.y + (z.y - a.y) * eased};
        hr = ICON_R + (HOVER_R - ICON_R) * eased;
        // Has to be set before the loop below, where _icon_body reads it to drop labels that the
        // raised icon would cover.
        _hover_ring = {hc.x, hc.y, hr};
    }
    for (size_t s = 0; s < row.size(); ++s)
        if (static_cast<int>(s) != hovered_slot) _icon_body(c, row[s], slot_centre(static_cast<int>(s)), ICON_R);
    const int picked = _picked();
    // The picked spell is shown large at the left. The familiar is left out because it already has
    // its own picture.
    if (picked >= 0 && picked != fam) {
        const Spell* sp = _panel()->spells[static_cast<size_t>(picked)].get();
        if (sp && !sp->icon.empty()) {
            const TextureHandle t = UiPictures::texture(sp->icon.path);
            if (TextureRegistry::shared().is_valid(t)) c.draw_texture_rect(t, Rect2{22, b - 93, 40, 40});
        }
        if (sp) _bar_text(sp->spell_name, {75, b - 50}, Color::white(), true, 0);
    }
    if (hovered_slot >= 0) _draw_hovered(c, _hover, hc, hr);
    c.set_transform(Transform2D());
}

// Finds the tooltip's corner in window pixels and its scale, in three attempts: the usual place at
// full scale, the same place made smaller, then scale 1 moved left and down. The own rectangles
// matter only in the last attempt, as the usual place already starts beside the timer.
ClassicHud::TipSpot ClassicHud::tip_spot(Vector2 window, Vector2 box, float scale, const std::vector<Rect2>& keep_clear,
                                         const std::vector<Rect2>& own) {
    // The box with its rings, at a scale.
    const auto ringed = [&](Vector2 at, float t) {
        return Rect2{at.x - 4 * t, at.y - 4 * t, (box.x + 8) * t, (box.y + 8) * t};
    };
    const auto clashes = [](const std::vector<Rect2>& with, const Rect2& r) {
        return std::any_of(with.begin(), with.end(), [&](const Rect2& k) { return k.intersects(r); });
    };
    // Right of the timer, which keeps the HUD's scale.
    const auto ruled = [&](float t) {
        // The 54 is the timer's half width of 52, as given in _draw_tooltip, plus 2. It is
        // multiplied by scale and not by t, because the timer does not shrink with the tooltip. A
        // wide box is pulled left so that it ends at the window's edge.
        return Vector2{std::min(window.x - box.x * t, window.x / 2 + 54 * scale), 0.0f};
    };
    if (!clashes(keep_clear, ringed(ruled(scale), scale))) return {ruled(scale), scale};
    // Smaller in its own place: its right edge (rings and a gap) left of what it ran into.
    float right = window.x;
    for (const Rect2& k : keep_clear)
        if (k.intersects(ringed(ruled(scale), scale))) right = std::min(right, k.position.x - TIP_GAP);
    // The 4 makes room for the rings on the right. With a window 1000 wide, scale 2, a box of 200
    // and an obstacle limit of 820, the fit is (820 - 500 - 108) / 204, about 1.04, which is
    // accepted. Below 1 the text would become too small, so the last attempt follows.
    const float fit = std::min(scale, (right - window.x / 2 - 54 * scale) / (box.x + 4));
    if (fit >= 1.0f && !clashes(keep_clear, ringed(ruled(fit), fit))) return {ruled(fit), fit};
    // At scale 1, left of what runs down the right side, under what stands at the top over it.
    float x = ruled(1.0f).x;
    // A rectangle that reaches into the lower half of the window counts as a side column and
    // pushes the box left. Those that end in the upper half push it down further below.
    for (const Rect2& k : keep_clear)
        if (k.position.y + k.size.y > window.y / 2) x = std::min(x, k.position.x - TIP_GAP - box.x - 4);
    // The 4 keeps the left rings inside the window.
    Vector2 at{std::max(4.0f, x), 0.0f};
    // The test strip runs from the top to half the window's height, so each top rectangle over the
    // box's width counts, whatever its height, and the lowest of them decides.
    for (const std::vector<Rect2>* with : {&keep_clear, &own})
        for (const Rect2& k : *with)
            if (k.position.y + k.size.y <= window.y / 2 && k.intersects(Rect2{at.x - 4, 0, box.x + 8, window.y / 2}))
                at.y = std::max(at.y, k.position.y + k.size.y + TIP_GAP + 4);
    return {at, 1.0f};
}

void ClassicHud::_draw_tooltip(CanvasCommandList& c) const {
    const auto [text, width] = _tooltip();
    if (text.find_first_not_of(" \n\t") == std::string::npos) return;
    const std::vector<std::string> lines = _wrap(text, width - 32);
    float widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, _w(l));
    // The box shrinks to its widest line. The 32 matches the margin taken off the width before
    // wrapping, and each line adds 12, so three lines make a height of 68.
    const float bw = widest + 32, bh = 32.0f + 12.0f * static_cast<float>(lines.size());
    const float s = static_cast<float>(ui_scale);
    std::vector<Rect2> keep_clear = seams.tip_keep_clear ? seams.tip_keep_clear() : std::vector<Rect2>{};
    // Empty rectangles must go, because tip_spot moves the box left by position alone and would
    // make room for something that takes up none.
    std::erase_if(keep_clear, [](const Rect2& r) { return !(r.size.x > 0 && r.size.y > 0); });
    std::vector<Rect2> own;
    if (_rows_end > 0) own.push_back({0, 0, _cards_right * s, top_left_bottom()});
    if (timer_shown()) own.push_back({std::floor(_size().x / 2.0f) * s - 52 * s, 0, 104 * s, 48 * s});
    const TipSpot spot = tip_spot(pixel_size, {bw, bh}, s, keep_clear, own);
    // Drawn in its own units: the spot's scale about the window's corner.
    c.set_transform(Transform2D::scaling({spot.scale, spot.scale}));
    // The transform multiplies by the scale again, so the window position is divided by it first:
    // 600 at scale 1.5 becomes 400.
    const float x = spot.at.x / spot.scale, top = spot.at.y / spot.scale;
    c.draw_rect(Rect2{x, top, bw, bh}, Color(1, 1, 1, 0.75f));
    // Four outlines, each one unit further out, which is why tip_spot reserves 4 units around the
    // box. The half-unit offsets put a one-unit line in the middle of its pixel row.
    for (int k = 0; k < 4; ++k) {
        const float g = static_cast<float>(k + 1);
        c.draw_rect(Rect2{x - g + 0.5f, top - g + 0.5f, bw + 2 * g - 1, bh + 2 * g - 1},
                    TIP_RINGS[static_cast<size_t>(k)], false);
    }
    float y = top + 26;
    for (const std::string& l : lines) {
        _str(c, false, l, x + bw / 2, y, Color::black(), std::nullopt, 1);
        y += 12;
    }
    // Leaves the ui_scale transform in place for whatever is drawn next, unlike _draw_bar, which
    // goes back to the identity.
    c.set_transform(Transform2D::scaling({s, s}));
}

}  // namespace qel

/*
 * Draws and runs the two full-screen stages around a match: the get-ready stage with its
 * countdown, and the results stage with its rolling lines and buttons. The factories check the
 * source, then `_build` fixes seats, colours, textures and text, and what the match provides later
 * is read through the callbacks in `_src`. `advance` moves the clock `_t`, from which `_draw`
 * derives poses, countdown and roll. The get-ready stage goes from shown to fading to removed, by
 * a press or by running out of time, through `_finish`; the results stage stays until the screen's
 * owner takes it away.
 */
#include "presentation/MatchStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/input/InputEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/Utf8.h"
#include "presentation/ClassicHud.h"
#include "presentation/LookPictures.h"
#include "presentation/MatchBreakdown.h"
#include "presentation/StagePictures.h"
#include "ui/ClassicButton.h"
#include "ui/UiKit.h"
#include "units/Outfit.h"

namespace qel {

// Gives an invalid handle for a part the figure does not have, which `_draw_figure` skips.
TextureHandle StageFigure::piece(std::string_view part) const {
    for (const auto& [name, t] : pieces)
        if (name == part) return t;
    return {};
}

std::optional<Color> MatchStage::LEVEL3_DISC(int book) {
    switch (book) {
        case 1: return Color::from_rgba8(128, 64, 0);
        case 2: return Color::from_rgba8(136, 136, 0);
        case 3: return Color::from_rgba8(0, 136, 136);
        case 4: return Color::from_rgba8(136, 136, 136);
        case 5: return Color::from_rgba8(0, 255, 0);
        default: return std::nullopt;
    }
}

MatchStage::MatchStage(StageSource source, bool is_results, int win)
    : Control(is_results ? "ResultsStage" : "MatchStage"), results(is_results), winner(win), _src(std::move(source)) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    // The stage takes presses from the start; `_finish` turns this off when the fade begins.
    set_mouse_filter(MouseFilter::STOP);
    set_z_index(LAYER);
}

// Returns null for fewer than two seats, so the caller has to be ready to go on without a stage.
std::unique_ptr<MatchStage> MatchStage::intro(StageSource source) {
    if (source.seats < 2) {
        Log::warn("stage: no get-ready stage for ", source.seats, " seats");
        return nullptr;
    }
    std::unique_ptr<MatchStage> s(new MatchStage(std::move(source), false, -1));
    s->_build();
    return s;
}

std::unique_ptr<MatchStage> MatchStage::show_results(StageSource source, int win) {
    if (source.seats <= 0) {
        Log::warn("stage: no results stage without seats");
        return nullptr;
    }
    // A winner past the last seat is turned into a draw here, and the max below brings any other
    // negative number to -1. After this `winner` is either -1 or a real seat, which `_build`
    // relies on when it asks for the winner's name and colour.
    if (win >= source.seats) {
        Log::warn("stage: winner seat ", win, " out of range, shown as a draw");
        win = -1;
    }
    std::unique_ptr<MatchStage> s(new MatchStage(std::move(source), true, std::max(-1, win)));
    s->_build();
    return s;
}

// Tells whether a seat shares the win. With teams {0, 1, 0, 1} and winner 2, seats 0 and 2 do. In
// a draw nobody does, and a seat or winner missing from the team list counts only if it is the
// winner itself.
bool MatchStage::_same_side(int seat) const {
    if (winner < 0) return false;
    if (seat == winner) return true;
    if (!_src.team_mode) return false;
    const auto& t = _src.player_teams;
    if (seat < 0 || winner >= static_cast<int>(t.size()) || seat >= static_cast<int>(t.size())) return false;
    return t[static_cast<std::size_t>(seat)] == t[static_cast<std::size_t>(winner)];
}

void MatchStage::_build() {
    TextureRegistry& reg = TextureRegistry::shared();
    const auto form_of = [this](int seat) { return _src.form ? _src.form(seat) : 0; };
    const auto colour_of = [this](int seat, int form) {
        return _src.colour ? _src.colour(seat, form) : Color::white();
    };
    if (_src.seats > StageLayout::MAX_SEATS)
        Log::warn("stage: ", _src.seats, " seats, the first ", StageLayout::MAX_SEATS, " shown");
    const int shown = std::min(_src.seats, StageLayout::MAX_SEATS);

    if (results) {
        _oval_colour = winner >= 0 ? colour_of(winner, form_of(winner)) : DRAW_OVAL;
    } else {
        // Offline, the oval takes seat 0's colour. Online the player's id is clamped to a real
        // seat, so an id of -1 also gives seat 0.
        const int own = _src.online ? std::clamp(_src.local_player_id, 0, _src.seats - 1) : 0;
        _oval_colour = colour_of(own, form_of(own));
    }
    _oval = StagePictures::oval(_oval_colour);
    _oval_texture = reg.create(_oval);
    // The star pixels are copied before the seat loop because `_build_seat` paints every plaque
    // from them.
    if (const TextureHandle st = LookPictures::texture(reg, STARS); st.valid())
        if (const Image* px = reg.pixels(st)) _stars = *px;
    _title = LookPictures::texture(reg, results ? TITLE_RESULTS : TITLE_READY);

    for (int seat = 0; seat < shown; ++seat) {
        // Seats without a wendrel leave no gap in `_seats`, so a position in that list can differ
        // from the seat number. Use `Seat::index` for calls into `_src`.
        if (_src.has_wendrel && !_src.has_wendrel(seat)) continue;
        Seat s;
        s.index = seat;
        s.pos = StageLayout::seat_point(seat);
        s.uber = form_of(seat);
        if (results) {
            s.winner = _same_side(seat);
            // Up is smaller y, so this lifts the winners. `_draw` adds the same amount back for
            // their plaques.
            if (s.winner) s.pos.y -= StageLayout::RAISE;
        }
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Player %d", seat + 1);
        s.name = _src.name ? _src.name(seat) : std::string(fallback);
        _build_seat(s);
        _seats.push_back(std::move(s));
    }

    if (results) {
        std::string first = "DRAW GAME";
        if (winner >= 0) {
            std::string who;
            if (_src.team_mode) {
                const auto& t = _src.player_teams;
                const bool red = winner < static_cast<int>(t.size()) && t[static_cast<std::size_t>(winner)] == 0;
                who = red ? "Red Team" : "Blue Team";
            } else {
                who = _src.name ? _src.name(winner) : "Player " + std::to_string(winner + 1);
            }
            first = "WINNER - " + who;
        }
        _lines.push_back({first, Color::white()});
        // The empty line draws nothing but still takes up a place in the roll, which sets the
        // headline apart from the awards.
        _lines.push_back({"", Color::white()});
        for (const ResultsSource::AwardRow& r :
             _src.results ? _src.results->award_results() : std::vector<ResultsSource::AwardRow>{}) {
            if (r.seat < 0 || r.seat >= _src.seats) {
                Log::warn("stage: award row for seat ", r.seat, " left out (no such seat)");
                continue;
            }
            const std::string name = _src.name ? _src.name(r.seat) : "Player " + std::to_string(r.seat + 1);
            _lines.push_back({Utf8::to_upper(r.title) + " - " + name, Color::white()});
        }
        auto show = std::make_unique<ClassicButton>("Show Breakdown", 474);
        show->set_zoom(1.0f);
        _show_breakdown = static_cast<ClassicButton*>(add_child(std::move(show)));
        _show_breakdown->pressed.connect([this] { open_breakdown(); });
        auto leave = std::make_unique<ClassicButton>(_src.online ? "Return to Lobby" : "Return to Menu", 474);
        leave->set_zoom(1.0f);
        _leave = static_cast<ClassicButton*>(add_child(std::move(leave)));
        _leave->pressed.connect([this] {
            if (_src.return_to_hub) _src.return_to_hub();
        });
        // The logs button exists only when the lobby reports itself online at build time;
        // elsewhere `_logs` is tested for null before use.
        if (_src.lobby_online && _src.lobby_online()) {
            auto logs = UiKit::button("Send logs", 14);
            logs->set_tooltip_text("Sends this game's log to the developer, to look into anything that went wrong.");
            _logs = static_cast<Button*>(add_child(std::move(logs)));
            _logs->pressed.connect([this] { press_logs(); });
        }
        place_buttons();
    }
}

// Serves both the first build and later form changes. `s.uber` must be set before the call, since
// colour and figure are asked for by form. On a rebuild the texture is replaced under its existing
// handle, so repeated changes do not pile up textures.
void MatchStage::_build_seat(Seat& s) {
    const int form = s.uber;
    s.colour = _src.colour ? _src.colour(s.index, form) : Color::white();
    if (_src.figure) s.figure = _src.figure(s.index, form);
    s.plaque = StagePictures::plaque(s.colour, _stars);
    TextureRegistry& reg = TextureRegistry::shared();
    if (s.plaque_texture.valid()) reg.replace(s.plaque_texture, s.plaque);
    else s.plaque_texture = reg.create(s.plaque);
}

// Rebuilds only the seats whose form number changed, since each rebuild paints and uploads a
// plaque.
void MatchStage::_check_forms() {
    if (!_src.form) return;
    for (Seat& s : _seats) {
        const int now = _src.form(s.index);
        if (now == s.uber) continue;
        s.uber = now;
        _build_seat(s);
    }
}

float MatchStage::fade_alpha() const {
    if (_state == State::SHOWN) return 1.0f;
    if (_state == State::REMOVED) return 0.0f;
    return static_cast<float>(std::clamp(1.0 - _fade_t / FADE, 0.0, 1.0));
}

// Call once per frame with the time passed. A negative, infinite or NaN step counts as zero, so
// the clocks never run back or break, yet layout and redraw still happen.
void MatchStage::advance(double seconds) {
    if (_state == State::REMOVED) return;
    const double dt = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    _t += dt;
    if (!results && !_done && _t >= _next_form_check) {
        _check_forms();
        // Adding to the old deadline keeps the checks on a fixed beat. After a long frame the
        // missed ones are made up one per call.
        _next_form_check += FORM_CHECK;
    }
    // This comes before the fade step, so the call that ends the countdown already counts its time
    // towards the fade.
    if (!results && !_done && _t >= StageLayout::COUNTDOWN) _finish();
    if (_state == State::FADING) {
        _fade_t += dt;
        if (_fade_t >= FADE) {
            _state = State::REMOVED;
            hide();
            // Outside a tree the stage is only hidden, and whoever holds it stays in charge of
            // deleting it.
            if (is_inside_tree()) queue_free();
        }
    }
    set_modulate(Color(1, 1, 1, fade_alpha()));
    // The buttons are laid out again only when the screen differs from the size they were last
    // placed for.
    if (results && _screen() != _placed_for) place_buttons();
    // The get-ready stage covers the screen it takes every press on, so it
    // can be found and pressed where it shows.
    if (!results && size() != _screen()) {
        set_position({0, 0});
        set_size(_screen());
    }
    // Without a widget viewport nothing lays the breakdown's card out: do it here.
    for (const auto& child : children())
        if (auto* card = dynamic_cast<MatchBreakdown*>(child.get())) card->update_layout();
    queue_redraw();
}

// Runs at most once, whether a press or the clock gets here first; the guard keeps the entrances
// from being started twice. If `play_entrances` is set it is called in place of `release_hold`,
// not in addition to it.
void MatchStage::_finish() {
    if (_done || results) return;
    _done = true;
    if (_src.play_entrances) _src.play_entrances();
    else if (_src.release_hold) _src.release_hold();
    set_mouse_filter(MouseFilter::IGNORE);
    _state = State::FADING;
    _fade_t = 0.0;
}

// True only for the press that ends the get-ready stage. Later presses, and any on the results
// stage, give false.
bool MatchStage::pointer_pressed() {
    if (results || _done) return false;
    _finish();
    return true;
}

bool MatchStage::click(Vector2 at) {
    // During the fade `pointer_pressed` gives false, but the press is still reported as taken
    // until the stage is removed.
    if (!results) return pointer_pressed() || _state != State::REMOVED;
    // Button positions can be compared with the press directly because `place_buttons` puts the
    // stage itself at the origin. The right and bottom edges are left out, so a press on the
    // border shared by two stacked buttons hits just the lower one.
    const auto inside = [&](const Control* c) {
        if (!c || !c->is_visible()) return false;
        const Vector2 p = c->position(), s = c->size();
        return at.x >= p.x && at.y >= p.y && at.x < p.x + s.x && at.y < p.y + s.y;
    };
    // The card does not update while open: any press closes it.
    if (close_breakdown()) return true;
    for (Button* b : {static_cast<Button*>(_show_breakdown), static_cast<Button*>(_leave), _logs})
        if (inside(b) && !b->is_disabled()) {
            b->pressed.emit();
            return true;
        }
    // A press that hits no button is taken too, so nothing beneath the results stage receives it.
    return true;
}

bool MatchStage::close_breakdown() {
    for (const auto& child : children()) {
        auto* card = dynamic_cast<MatchBreakdown*>(child.get());
        // A closed card may still be among the children, so it is passed over; otherwise it would
        // swallow a press meant for a button.
        if (!card || card->closed()) continue;
        card->close();
        return true;
    }
    return false;
}

bool MatchStage::unhandled_key(const InputEvent& event) {
    const KeyInput* k = event.as_key();
    // Key releases and keys already used by something else do not skip the countdown.
    if (!k || !k->pressed || event.is_consumed()) return false;
    return pointer_pressed();
}

bool MatchStage::_gui_input(const UiEvent& event) {
    using K = UiEvent::Kind;
    // `pointer_pressed` is called for its effect; the press or wheel turn counts as handled
    // whatever it returns.
    if ((event.kind == K::POINTER_BUTTON && event.pressed) || event.kind == K::WHEEL) return pointer_pressed() || true;
    return event.kind == K::POINTER_BUTTON || event.kind == K::POINTER_MOTION;
}

Vector2 MatchStage::_screen() const {
    // Without a viewport the public `screen` field gives the size, so layout and drawing work
    // outside a widget tree as well.
    if (UiViewport* vp = viewport()) return vp->logical_size();
    return screen;
}

// The offset that centres the stage's fixed layout on the screen. It goes negative when the screen
// is smaller than the layout, which then overhangs evenly on both sides.
Vector2 MatchStage::corner(Vector2 s) { return {(s.x - StageLayout::W) / 2.0f, (s.y - StageLayout::H) / 2.0f}; }

// Rounds down to a whole pixel: a width of 75 centred on 320 starts at 282, not 282.5.
float MatchStage::text_left(float centre, float width) { return std::floor(centre - width / 2.0f); }

std::string MatchStage::first_line() const {
    int first = _src.first_turn_seat ? _src.first_turn_seat() : -1;
    // An unknown or out-of-range first seat is taken as seat 0, so the line always names somebody.
    if (first < 0 || first >= _src.seats) first = 0;
    const int own = std::clamp(_src.local_player_id, 0, std::max(0, _src.seats - 1));
    if (_src.online && first == own) return "You go first!";
    const std::string name = _src.name ? _src.name(first) : "Player " + std::to_string(first + 1);
    return name + " goes first";
}

void MatchStage::place_buttons() {
    const Vector2 s = _screen();
    _placed_for = s;
    set_position({0, 0});
    set_size(s);
    const Vector2 c = corner(s);
    const auto place = [&](Control* b, float y) {
        if (!b) return;
        b->set_size({474.0f, 32.0f});
        // Centres the button on x 320, and `y` is its middle. The middles 414 and 446 are exactly
        // one button height of 32 apart, so the two buttons touch without overlapping.
        b->set_position({c.x + 320.0f - 237.0f, c.y + y - 16.0f});
    };
    place(_show_breakdown, 414.0f);
    place(_leave, 446.0f);
    if (_logs) {
        const Vector2 m = _logs->combined_minimum_size();
        _logs->set_size(m);
        // This button hangs 16 pixels from the screen's own corner, not from the centred layout.
        // Its size follows its text, so a new text needs a new placement.
        _logs->set_position({s.x - 16.0f - m.x, s.y - 16.0f - m.y});
    }
}

// The columns come from `_seats`, so a seat that was left out of the stage gets none here either.
// Missing callbacks give an empty result set and zeros. The returned card belongs to the stage as
// its child.
MatchBreakdown* MatchStage::open_breakdown() {
    if (!results) return nullptr;
    std::vector<MatchBreakdown::Seat> cols;
    for (const Seat& s : _seats) cols.push_back({s.index, s.name, s.colour});
    auto card = std::make_unique<MatchBreakdown>();
    card->build(cols, winner, _src.results ? *_src.results : ResultsSource{}, _src.turn_number ? _src.turn_number() : 0,
                _src.sim_frame ? _src.sim_frame() : 0, _screen().y);
    auto* open = static_cast<MatchBreakdown*>(add_child(std::move(card)));
    open->update_layout();
    return open;
}

void MatchStage::press_logs() {
    if (!_logs || _logs->is_disabled()) return;
    char note[96];
    std::snprintf(note, sizeof note, "end of game: %lld, tick %lld", static_cast<long long>(_src.sim_seed),
                  static_cast<long long>(_src.sim_frame ? _src.sim_frame() : 0));
    const bool sent = _src.send_logs && _src.send_logs(note);
    _logs->set_text(sent ? LOGS_SENT : LOGS_REFUSED);
    // The button is spent after one press, even if sending was refused or no sender is set; the
    // text tells which it was.
    _logs->set_disabled(true);
    place_buttons();
}

// --- drawing ---------------------------------------------------------------------------------

void MatchStage::_text(CanvasCommandList& c, const std::string& text, float centre, float baseline, Color colour,
                       bool big) const {
    if (text.empty()) return;
    const FontHandle f = big ? ClassicHud::big_font() : ClassicHud::small_font();
    const int size = big ? BIG : SMALL;
    const float x = text_left(centre, FontLibrary::shared().line_width(f, size, text));
    TextStyle st;
    st.size = size;
    st.color = Color(0, 0, 0, colour.a);
    // Three shifted copies in black form the outline. They share the text's alpha, so outline and
    // letters fade together in the roll.
    for (const Vector2 o : {Vector2{1, 1}, Vector2{0, -1}, Vector2{-1, 0}})
        c.draw_text(f, {x + o.x, baseline + o.y}, text, st);
    st.color = colour;
    c.draw_text(f, {x, baseline}, text, st);
}

void MatchStage::_draw_figure(CanvasCommandList& c, const Seat& s, int k, int f) const {
    const StageFigure& fig = s.figure;
    // `k` is the place among the seats shown and `s.index` the seat number; the two differ once a
    // seat has been left out.
    const StageLayout::Pose pose = results ? StageLayout::results_pose(s.winner, s.index, f)
                                           : StageLayout::ready_pose(k, static_cast<int>(_seats.size()), s.index, f);
    const bool feet = !results || fig.robe_index != 46;
    const bool masks =
        std::find(Outfit::MASKS_MOUTH.begin(), Outfit::MASKS_MOUTH.end(), fig.beard_index) != Outfit::MASKS_MOUTH.end();
    const int x = static_cast<int>(s.pos.x - 32.0f);
    const int y = static_cast<int>(s.pos.y - 64.0f);
    TextureRegistry& reg = TextureRegistry::shared();
    for (const StageLayout::Piece& p : StageLayout::figure_pieces(x, y, pose, feet, results, masks)) {
        TextureHandle t;
        if (p.part == "mouth") {
            // A chosen mouth covers all pose mouths below 8; from 8 on the pose's own picture
            // shows even then. An index outside `mouths` leaves the handle invalid and the mouth
            // undrawn.
            if (pose.mouth < 8 && fig.mouth_chosen) t = fig.mouth;
            else if (pose.mouth >= 0 && pose.mouth < static_cast<int>(fig.mouths.size()))
                t = fig.mouths[static_cast<std::size_t>(pose.mouth)];
        } else {
            t = fig.piece(p.part);
        }
        if (!t.valid()) continue;
        c.draw_texture(t, p.at, {static_cast<float>(reg.width(t)), static_cast<float>(reg.height(t))});
    }
}

// Draws the last two spells of each block of twelve ids as small icons beside the figure. For id
// 22, (22 - 12) % 12 is slot 10 and (22 - 6) / 12 is book 1; id 34 gives slot 10 of book 2. A book
// without a disc colour still gets its icon and glow.
void MatchStage::_draw_level3(CanvasCommandList& c, const Seat& s) const {
    if (!_src.book) return;
    const Vector2 start{s.pos.x - 40.0f, s.pos.y - 14.0f};
    int k = 0;
    for (const auto& [id, icon] : _src.book(s.index)) {
        if (id < 12 || id > 119) continue;
        const int slot = (id - 12) % 12;
        if ((slot != 10 && slot != 11) || !icon.valid()) continue;
        // Two icons to a row, with rows growing upwards: the third sits 20 pixels above the first.
        // `k` counts only icons that were drawn, so skipped ids leave no holes.
        const Vector2 sq{start.x + 20.0f * static_cast<float>(k % 2), start.y - 20.0f * static_cast<float>(k / 2)};
        const Vector2 centre{sq.x + 10.0f, sq.y + 10.0f};
        if (const std::optional<Color> disc = LEVEL3_DISC((id - 6) / 12)) c.draw_circle(centre, 10.0f, *disc);
        // Ten stacked circles make a soft glow. The alpha runs from 0.02 at radius 10 to about
        // 0.18 at radius 1, and since the small circles lie on the larger ones the middle ends up
        // brightest.
        for (int r = 10; r >= 1; --r) {
            const float a = 0.16f * (1.0f - (r / 10.0f) * (r / 10.0f)) + 0.02f;
            c.draw_circle(centre, static_cast<float>(r), Color(1, 1, 1, a));
        }
        TextureDrawOptions o;
        c.draw_texture_rect(icon, Rect2{sq.x, sq.y, 20.0f, 20.0f}, o);
        ++k;
    }
}

void MatchStage::_draw(CanvasCommandList& c) {
    if (_state == State::REMOVED) return;
    const Vector2 s = _screen();
    // The dimming is drawn before the transform is set, so it covers the whole screen; everything
    // after it uses layout coordinates.
    c.draw_rect(Rect2{0, 0, s.x, s.y}, Color(0, 0, 0, 0.2f));
    c.set_transform(Transform2D::translation(corner(s)));
    c.draw_texture(_oval_texture, {80, 77}, {480, 320});
    const std::vector<Vector2> outer = StageLayout::ring(true);
    // Wide black first, then 14 pixels of colour on the same path, which leaves a black rim of 1.5
    // pixels on each side.
    c.draw_polyline(outer, Color::black(), 17.0f, true);
    c.draw_polyline(outer, RING_DARK, 14.0f, true);
    c.draw_polyline(StageLayout::ring(false), RING_LIGHT, 7.0f, true);
    if (_title.valid()) {
        TextureRegistry& reg = TextureRegistry::shared();
        c.draw_texture(_title, {0, 0}, {static_cast<float>(reg.width(_title)), static_cast<float>(reg.height(_title))});
    }
    for (const Seat& seat : _seats) {
        const Vector2 p = seat.pos;
        // Eight faint ellipses, shrinking from 88 by 60 to 32 by 25, add up to a light that is
        // strongest in the middle.
        if (seat.winner)
            for (int k = 0; k < 8; ++k)
                c.draw_colored_polygon(
                    StageLayout::ellipse({p.x, p.y - 6.0f}, 2.0f * (44.0f - 4.0f * k), 2.0f * (30.0f - 2.5f * k)),
                    Color(1, 1, 1, 0.06f));
        for (const auto& [centre, w, h, fill] : {std::tuple{Vector2{p.x, p.y + 2.0f}, 64.0f, 42.0f, RING_DARK},
                                                 std::tuple{Vector2{p.x, p.y - 2.0f}, 56.0f, 36.0f, PEDESTAL_TOP}}) {
            std::vector<Vector2> e = StageLayout::ellipse(centre, w, h);
            c.draw_colored_polygon(e, fill);
            // Repeating the first point closes the outline, which would otherwise lack its last
            // edge.
            e.push_back(e.front());
            c.draw_polyline(e, Color::black(), 1.5f, true);
        }
    }
    // One frame number serves all figures, so their poses stay in step within a draw.
    const int f = StageLayout::frame(_t);
    // A second pass over the seats, so that no pedestal is painted over a neighbour's figure or
    // plaque.
    for (std::size_t k = 0; k < _seats.size(); ++k) {
        const Seat& seat = _seats[k];
        _draw_figure(c, seat, static_cast<int>(k), f);
        // Adding the raise back keeps a winner's plaque where it would be without the lift, while
        // figure and pedestal stand higher.
        const Vector2 at{seat.pos.x - 75.0f, seat.pos.y + 8.0f + (seat.winner ? StageLayout::RAISE : 0.0f)};
        c.draw_texture(seat.plaque_texture, at, {150, 21});
        const FontHandle small = ClassicHud::small_font();
        TextStyle st;
        st.size = SMALL;
        st.color = Color::white();
        c.draw_text(small,
                    {text_left(seat.pos.x, FontLibrary::shared().line_width(small, SMALL, seat.name)), at.y + 15},
                    seat.name, st);
    }
    if (!results) {
        for (const Seat& seat : _seats) _draw_level3(c, seat);
        _text(c, first_line(), 320, 235, Color::white(), false);
        _text(c, std::to_string(StageLayout::countdown(_t)), 320, 299, Color::white(), true);
        _text(c, "click to skip", 320, 324, Color(1, 1, 1, 0.5f), false);
    } else {
        const int n = static_cast<int>(_lines.size());
        for (int k = 0; k < n; ++k) {
            // Each line's height follows from the clock and its place in the list, and its alpha
            // from that height; fully faded lines are skipped.
            const float y = StageLayout::roll_y(_t, n, k);
            const float a = StageLayout::roll_alpha(y);
            if (a <= 0.0f) continue;
            const Color col = _lines[static_cast<std::size_t>(k)].second;
            _text(c, _lines[static_cast<std::size_t>(k)].first, 320, y, col.with_alpha(col.a * a), false);
        }
    }
    // Puts the canvas back to the identity so that whatever is drawn next is not shifted by the
    // stage's corner.
    c.set_transform(Transform2D{});
}

}  // namespace qel

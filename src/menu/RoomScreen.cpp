/*
 * Shows a WaitingRoom and edits its options through a draft. Each frame compares a text signature
 * of the room with the last one shown and refreshes the view only on a difference. Opening the
 * dialog copies the settings into _draft, each step changes the draft and rebuilds the dialog, and
 * Apply hands the record to the room. Join requests come in through the room's callback and wait
 * in _request for an answer. The shade and the prompt depend on _options and _request, so
 * _update_overlay() must follow a change to either.
 */
#include "menu/RoomScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "menu/EscapeCloses.h"
#include "menu/HubLists.h"
#include "menu/WaitingRoomView.h"
#include "online/WaitingRoom.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/MenuColumn.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

constexpr int DIALOG_LAYER = 20;
constexpr int MAX_ROUNDS = 200;

// The card of a column, as tall as its content, placed by `v_flags`; answers
// the card's own column its content goes in.
VBoxContainer* shrunk_card(Node* parent, const char* name, int v_flags, Color fill = UiKit::CARD) {
    VBoxContainer* inside = MenuKit::card(parent, name, fill);
    static_cast<Control*>(inside->parent()->parent())->set_v_size_flags(v_flags);
    return inside;
}

// The content column sits two levels below its card. Hiding, moving or freeing a card must go
// through this, or the empty frame would stay behind.
Node* card_of(VBoxContainer* inside) { return inside->parent()->parent(); }

void clear(Node* box) {
    while (!box->children().empty()) box->children().back()->free_now();
}

// Goes through double, so a setting stored as 30 or 30.0 both give 30; a missing or non-numeric
// one gives `def`.
int whole_or(const nlohmann::json& s, const char* key, int def) {
    auto it = s.find(key);
    return it != s.end() && it->is_number() ? static_cast<int>(it->get<double>()) : def;
}

}  // namespace

RoomScreen::RoomScreen(WaitingRoom& room) : Control("RoomScreen"), _room(room) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    set_process(true);
    auto* column = add(std::make_unique<MenuColumn>(ROOM_WIDTH, "RoomColumn"));
    column->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    column->set_mouse_filter(MouseFilter::IGNORE);
    VBoxContainer* card = shrunk_card(column, "RoomCard", SizeFlags::SHRINK_CENTER);
    _view = card->add(std::make_unique<WaitingRoomView>(_room));
    auto* bar = card->add(std::make_unique<HBoxContainer>());
    bar->set_name("RoomBar");
    bar->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    _options_button = bar->add(UiKit::button("Game options", 16));
    _options_button->set_name("GameOptions");
    _options_button->pressed.connect(this, [this] { open_options(); });
    _update_options_button();
    // Escape cancels the options dialog; it does not leave the room.
    add(std::make_unique<EscapeCloses>([this] {
        if (!_options) return false;
        close_options();
        return true;
    }));
    // The callback is looked up at the press, so the owner may set `leave` after constructing the
    // screen.
    bar->add(UiKit::button("Leave", 16))->pressed.connect(this, [this] {
        if (leave) leave();
    });
    // The dialog and a join request stand over the dimmed room, which takes
    // no clicks meanwhile; both at once stack in the middle.
    _shade = add(std::make_unique<ColorRect>(Color{0.0f, 0.0f, 0.0f, 0.55f}, "RoomShade"));
    _shade->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // One layer under the dialogs, 19 against 20, so the shade covers the room but not the cards
    // above it.
    _shade->set_z_index(DIALOG_LAYER - 1);
    auto* over = add(std::make_unique<MenuColumn>(DIALOG_WIDTH, "RoomOverlayColumn"));
    over->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    over->set_mouse_filter(MouseFilter::IGNORE);
    over->set_z_index(DIALOG_LAYER);
    _overlay = over->add(std::make_unique<VBoxContainer>());
    _overlay->set_name("RoomOverlay");
    _overlay->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    _overlay->set_mouse_filter(MouseFilter::IGNORE);
    _overlay->add_theme_constant_override("separation", MenuKit::GAP);
    // Made once and kept for the screen's life; only its contents change per request. It must
    // exist before the _update_overlay() call below, which reaches for its card.
    _prompt_box = shrunk_card(_overlay, "JoinPrompt", SizeFlags::SHRINK_CENTER, UiKit::INK);
    _update_overlay();
    _room.on_join_request = [this](const json& request) { show_join_request(request); };
    // Records the state the view was just built from, so the first frame does not refresh it for
    // nothing.
    _shown = _signature();
}

void RoomScreen::_update_overlay() {
    // An empty object in _request means no request is waiting, so the prompt needs no flag of its
    // own.
    static_cast<Control*>(card_of(_prompt_box))->set_visible(!_request.empty());
    // Shared by both cards: closing the dialog while a request still waits leaves the room dimmed.
    _shade->set_visible(_options || !_request.empty());
}

// The room outlives its screen (the match runs on); its prompt must not call back here.
RoomScreen::~RoomScreen() { _room.on_join_request = nullptr; }

// Flattens the watched state into one string to compare. A ready player Ann on side 1 gives
// "Ann|1r;", a countdown at 3 adds "#3", and the last letter tells whether the match can start.
// Anything new the view should react to has to be added here, or it will not trigger a refresh.
std::string RoomScreen::_signature() const {
    std::string s;
    for (const WaitingRoom::Seat& seat : _room.seats())
        s += seat.name + "|" + std::to_string(seat.side) + (seat.ready ? "r" : "-") + ";";
    for (const std::string& w : _room.spectators()) s += w + ",";
    s += _room.settings().dump();
    if (auto c = _room.countdown()) s += "#" + std::to_string(*c);
    s += _room.can_start() ? "S" : "s";
    return s;
}

void RoomScreen::refresh_if_changed() {
    std::string now = _signature();
    if (now == _shown) return;
    // Stored before the refresh, so one change causes one rebuild and not one each frame.
    _shown = std::move(now);
    _view->refresh();
}

void RoomScreen::on_process(double) {
    refresh_if_changed();
    _update_options_button();
}

// The room learns that this machine hosts (or owns a server game) after the
// screen opened, so the button follows it.
void RoomScreen::_update_options_button() {
    // Enabled only when both hold: this player is host or owner, and the room is showing its
    // controls.
    _options_button->set_disabled(!(_room.is_host() || _room.is_owner()) || !_room.shows_controls());
}

void RoomScreen::open_options() {
    // A second call while the dialog is open does nothing, which keeps the choices already made in
    // the draft.
    if (_options || !(_room.is_host() || _room.is_owner())) return;
    const json& s = _room.settings();
    // The draft is a copy, so Cancel has nothing to undo in the room. Seats are forced into 2 to 6
    // at once: a stored 9 opens as 6. Absent settings open as 2 seats, 30 seconds, 60 rounds, no
    // teams and map events on.
    _draft = {{"players", std::clamp(whole_or(s, "players", 2), 2, 6)},
              {"turn_time", whole_or(s, "turn_time", 30)},
              {"round_limit", whole_or(s, "round_limit", 60)},
              {"teams", s.value("teams", false)},
              {"map_events", s.value("map_events", true)}};
    _options = shrunk_card(_overlay, "GameOptionsDialog", SizeFlags::SHRINK_CENTER, UiKit::INK);
    // Above a join request that came first.
    _overlay->move_child(card_of(_options), 0);
    _update_overlay();
    _build_options();
}

void RoomScreen::_build_options() {
    // Empties the card but keeps the card itself, so _options stays valid and the dialog holds its
    // place in the overlay through every rebuild.
    clear(_options);
    _options->add(UiKit::label("Game options", 20, UiKit::TEXT, true));
    const int seats = _draft["players"].get<int>();
    const int turn = _draft["turn_time"].get<int>();
    const int rounds = _draft["round_limit"].get<int>();
    const bool teams = _draft["teams"].get<bool>();
    // The arena leads the form, by its icon and name.
    auto* arena = _options->add(std::make_unique<HBoxContainer>());
    arena->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    arena->add(MenuKit::map_icon(_room.map_shown(), 24.0f));
    arena->add(UiKit::label(HubLists::plain(_room.map_shown(), 40), 16))->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    // One row a choice: what it is now, then the buttons that step it.
    auto row = [this](const std::string& now) {
        auto* r = _options->add(std::make_unique<HBoxContainer>());
        r->add_theme_constant_override("separation", MenuKit::ROW_GAP);
        auto* l = r->add(UiKit::label(now, 16));
        l->set_h_size_flags(SizeFlags::EXPAND_FILL);
        l->set_v_size_flags(SizeFlags::SHRINK_CENTER);
        return r;
    };
    // Pairs and single step buttons, widened together once all are made.
    std::vector<Button*> pairs, singles;
    // Adds a button that runs `act` and files it under `kind`, for the shared widths worked out
    // below.
    const auto step = [this](HBoxContainer* r, const std::string& text, std::vector<Button*>& kind,
                             std::function<void()> act) {
        Button* b = r->add(UiKit::button(text, 14));
        b->pressed.connect(this, std::move(act));
        kind.push_back(b);
    };
    auto* seat_row = row("Seats: " + std::to_string(seats));
    step(seat_row, "Seats -", pairs, [this] { set_seats(_draft["players"].get<int>() - 1); });
    step(seat_row, "Seats +", pairs, [this] { set_seats(_draft["players"].get<int>() + 1); });
    step(row("Turn: " + (turn > 0 ? std::to_string(turn) + " s" : std::string("untimed"))), "Turn time", singles,
         [this] {
             const int now = _draft["turn_time"].get<int>();
             // Steps to the next entry of TURN_TIMES and wraps: 30 goes to 45 and 90 to 0, which
             // is untimed. A value not in the table, such as 25, also goes to 0. The end tests
             // come first, so the entry past the last is never read.
             const auto* at = std::find(std::begin(TURN_TIMES), std::end(TURN_TIMES), now);
             set_turn_time(at == std::end(TURN_TIMES) || at + 1 == std::end(TURN_TIMES) ? TURN_TIMES[0] : *(at + 1));
         });
    step(row("Rounds: " + (rounds > 0 ? std::to_string(rounds) : std::string("no limit"))), "Rounds", singles, [this] {
        const int now = _draft["round_limit"].get<int>();
        // Cycles 0, 20, 40, 60 and back to 0, which means no limit. A value off the grid still
        // ends there: 50 goes to 70, then to 0.
        set_round_limit(now >= 60 ? 0 : now + 20);
    });
    step(row(std::string("Teams: ") + (teams ? "on" : "off")), "Teams", singles,
         [this] { set_teams(!_draft["teams"].get<bool>()); });
    // Makes a pair with its gap exactly as wide as a single button, so the right-hand column lines
    // up. With a gap of 8, a widest pair button of 60 and a widest single of 150, half is max(60,
    // (150 - 8) / 2) = 71, and singles become 2 * 71 + 8 = 150.
    float half = 0.0f;
    for (Button* b : pairs) half = std::max(half, b->combined_minimum_size().x);
    for (Button* b : singles) half = std::max(half, (b->combined_minimum_size().x - MenuKit::ROW_GAP) / 2.0f);
    // Rounded up, as rounding down could leave a button narrower than its text needs.
    half = std::ceil(half);
    for (Button* b : pairs) b->set_custom_minimum_size({half, 0});
    for (Button* b : singles) b->set_custom_minimum_size({2 * half + MenuKit::ROW_GAP, 0});
    row(std::string("Map events: ") + (_draft["map_events"].get<bool>() ? "on" : "off"));
    if (_room.is_host()) {
        // Only the host's room lists the game; the password stays in the room.
        _password = _options->add(UiKit::field("Password (empty: anyone may join)", true));
        _password->set_text(_room.password());
    } else {
        // Must be cleared here: clear() above freed any earlier field, and options_record() takes
        // a non-null pointer as a live one.
        _password = nullptr;
    }
    auto* end = _options->add(std::make_unique<HBoxContainer>());
    end->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    end->set_alignment(BoxAlignment::END);
    Button* cancel = end->add(UiKit::button("Cancel", 16));
    cancel->pressed.connect(this, [this] { close_options(); });
    Button* apply = end->add(UiKit::button("Apply", 16, true));
    apply->pressed.connect(this, [this] { apply_options(); });
    // Both buttons take the width of the wider one.
    const float wide = std::ceil(std::max(cancel->combined_minimum_size().x, apply->combined_minimum_size().x));
    for (Button* b : {cancel, apply}) b->set_custom_minimum_size({wide, 0});
}

void RoomScreen::close_options() {
    if (!_options) return;
    card_of(_options)->free_now();
    // Nulled before _update_overlay(), which reads it to decide whether the shade stays.
    _options = nullptr;
    _update_overlay();
    _password = nullptr;
}

RoomScreen::json RoomScreen::options_record() const {
    json record = _draft;
    // The key is present only when the dialog has the field, that is, for the host. An owner who
    // does not host sends no password at all, which differs from sending an empty one.
    if (_password) record["password"] = _password->text();
    return record;
}

void RoomScreen::apply_options() {
    if (!_options) return;
    // The record has to be taken before close_options(), which frees the password field it reads
    // from.
    _room.apply_options(options_record());
    close_options();
    // Shows the new settings at once if the room has already taken them; otherwise the check on a
    // later frame picks them up.
    refresh_if_changed();
}

void RoomScreen::set_seats(int seats) {
    if (!_options) return;
    // Stepping past an end stays there: "Seats -" at 2 gives 2 again.
    _draft["players"] = std::clamp(seats, 2, 6);
    _build_options();
}

void RoomScreen::set_turn_time(int seconds) {
    if (!_options) return;
    // Wider than the button's own table, so a caller may set 120; the next press of "Turn time"
    // then goes to 0, as 120 is not in the table.
    _draft["turn_time"] = std::clamp(seconds, 0, 600);
    _build_options();
}

void RoomScreen::set_round_limit(int rounds) {
    if (!_options) return;
    // Accepts up to 200, though the button itself does not step beyond 79.
    _draft["round_limit"] = std::clamp(rounds, 0, MAX_ROUNDS);
    _build_options();
}

void RoomScreen::set_teams(bool on) {
    if (!_options) return;
    _draft["teams"] = on;
    _build_options();
}

void RoomScreen::show_join_request(const json& request) {
    // Without "from" there would be nobody to address the answer to, so such a request is dropped.
    if (!request.is_object() || !request.contains("from")) return;
    _request = request;
    const std::string who =
        request.contains("user") && request["user"].is_string() ? request["user"].get<std::string>() : "Someone";
    // The name comes from another player, so it goes through plain() with a limit of 32 before it
    // is shown.
    _prompt = HubLists::plain(who, 32) + " asks to join.";
    clear(_prompt_box);
    _prompt_box->add(UiKit::label(_prompt, 16));
    auto* row = _prompt_box->add(std::make_unique<HBoxContainer>());
    row->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    row->add(UiKit::button("Let in", 15, true))->pressed.connect(this, [this] { answer_join(true); });
    row->add(UiKit::button("Refuse", 15))->pressed.connect(this, [this] { answer_join(false); });
    _update_overlay();
}

void RoomScreen::answer_join(bool ok) {
    // Does nothing once a request has been answered, so one request gets one answer.
    if (_request.empty()) return;
    // Sent before the reset below, which discards the "from" it needs.
    _room.answer_join(_request["from"], ok);
    _request = json::object();
    _prompt.clear();
    clear(_prompt_box);
    _update_overlay();
}

}  // namespace qel

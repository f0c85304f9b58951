#include "menu/RoomScreen.h"

#include <algorithm>

#include "menu/HubLists.h"
#include "menu/WaitingRoomView.h"
#include "online/WaitingRoom.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/LineEdit.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

constexpr int DIALOG_LAYER = 20;
constexpr int MAX_ROUNDS = 200;

int whole_or(const nlohmann::json& s, const char* key, int def) {
    auto it = s.find(key);
    return it != s.end() && it->is_number() ? static_cast<int>(it->get<double>()) : def;
}

}  // namespace

RoomScreen::RoomScreen(WaitingRoom& room) : _room(room) {
    set_name("RoomScreen");
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 24);
    set_process(true);
    _view = add(std::make_unique<WaitingRoomView>(_room));
    auto* bar = add(std::make_unique<HBoxContainer>());
    auto* options = bar->add(UiKit::button("Game options", 16));
    options->set_name("GameOptions");
    options->set_disabled(!(_room.is_host() || _room.is_owner()) || !_room.shows_controls());
    options->pressed.connect(this, [this] { open_options(); });
    bar->add(UiKit::button("Leave", 16))->pressed.connect(this, [this] {
        if (leave) leave();
    });
    _prompt_box = add(std::make_unique<VBoxContainer>());
    _room.on_join_request = [this](const json& request) { show_join_request(request); };
    _shown = _signature();
}

// The room outlives its screen (the match runs on); its prompt must not call back here.
RoomScreen::~RoomScreen() { _room.on_join_request = nullptr; }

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
    _shown = std::move(now);
    _view->refresh();
}

void RoomScreen::on_process(double) { refresh_if_changed(); }

void RoomScreen::open_options() {
    if (_options || !(_room.is_host() || _room.is_owner())) return;
    const json& s = _room.settings();
    _draft = {{"players", std::clamp(whole_or(s, "players", 2), 2, 6)},
              {"turn_time", whole_or(s, "turn_time", 30)},
              {"round_limit", whole_or(s, "round_limit", 60)},
              {"teams", s.value("teams", false)},
              {"map_events", s.value("map_events", true)}};
    auto box = std::make_unique<VBoxContainer>();
    box->set_name("GameOptionsDialog");
    box->set_z_index(DIALOG_LAYER);
    _options = add(std::move(box));
    _build_options();
}

void RoomScreen::_build_options() {
    while (!_options->children().empty()) _options->children().back()->free_now();
    _options->add(UiKit::label("Game options", 20, UiKit::TEXT, true));
    const int seats = _draft["players"].get<int>();
    const int turn = _draft["turn_time"].get<int>();
    const int rounds = _draft["round_limit"].get<int>();
    std::string line = "Seats " + std::to_string(seats) + "   Turn " +
                       (turn > 0 ? std::to_string(turn) + " s" : std::string("untimed")) + "   Rounds " +
                       (rounds > 0 ? std::to_string(rounds) : std::string("no limit")) +
                       (_draft["teams"].get<bool>() ? "   Teams" : "") +
                       (_draft["map_events"].get<bool>() ? "   Map events" : "");
    // The arena's icon leads the line of choices (its name is the icon's tooltip).
    auto* choices = _options->add(std::make_unique<HBoxContainer>());
    choices->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    choices->add(MenuKit::map_icon(_room.map_shown(), 24.0f));
    _choices = choices->add(UiKit::label(line, 16));
    _choices->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    auto* row = _options->add(std::make_unique<HBoxContainer>());
    row->add(UiKit::button("Seats -", 14))->pressed.connect(this, [this] {
        set_seats(_draft["players"].get<int>() - 1);
    });
    row->add(UiKit::button("Seats +", 14))->pressed.connect(this, [this] {
        set_seats(_draft["players"].get<int>() + 1);
    });
    row->add(UiKit::button("Turn time", 14))->pressed.connect(this, [this] {
        const int now = _draft["turn_time"].get<int>();
        const auto* at = std::find(std::begin(TURN_TIMES), std::end(TURN_TIMES), now);
        set_turn_time(at == std::end(TURN_TIMES) || at + 1 == std::end(TURN_TIMES) ? TURN_TIMES[0] : *(at + 1));
    });
    row->add(UiKit::button("Rounds", 14))->pressed.connect(this, [this] {
        const int now = _draft["round_limit"].get<int>();
        set_round_limit(now >= 60 ? 0 : now + 20);
    });
    row->add(UiKit::button("Teams", 14))->pressed.connect(this, [this] { set_teams(!_draft["teams"].get<bool>()); });
    if (_room.is_host()) {
        // Only the host's room lists the game; the password stays in the room.
        _password = _options->add(UiKit::field("Password (empty: anyone may join)", true));
        _password->set_text(_room.password());
    } else {
        _password = nullptr;
    }
    auto* end = _options->add(std::make_unique<HBoxContainer>());
    end->add(UiKit::button("Apply", 16, true))->pressed.connect(this, [this] { apply_options(); });
    end->add(UiKit::button("Cancel", 16))->pressed.connect(this, [this] { close_options(); });
}

void RoomScreen::close_options() {
    if (!_options) return;
    _options->free_now();
    _options = nullptr;
    _password = nullptr;
    _choices = nullptr;
}

RoomScreen::json RoomScreen::options_record() const {
    json record = _draft;
    if (_password) record["password"] = _password->text();
    return record;
}

void RoomScreen::apply_options() {
    if (!_options) return;
    _room.apply_options(options_record());
    close_options();
    refresh_if_changed();
}

void RoomScreen::set_seats(int seats) {
    if (!_options) return;
    _draft["players"] = std::clamp(seats, 2, 6);
    _build_options();
}

void RoomScreen::set_turn_time(int seconds) {
    if (!_options) return;
    _draft["turn_time"] = std::clamp(seconds, 0, 600);
    _build_options();
}

void RoomScreen::set_round_limit(int rounds) {
    if (!_options) return;
    _draft["round_limit"] = std::clamp(rounds, 0, MAX_ROUNDS);
    _build_options();
}

void RoomScreen::set_teams(bool on) {
    if (!_options) return;
    _draft["teams"] = on;
    _build_options();
}

void RoomScreen::show_join_request(const json& request) {
    if (!request.is_object() || !request.contains("from")) return;
    _request = request;
    const std::string who =
        request.contains("user") && request["user"].is_string() ? request["user"].get<std::string>() : "Someone";
    _prompt = HubLists::plain(who, 32) + " asks to join.";
    while (!_prompt_box->children().empty()) _prompt_box->children().back()->free_now();
    _prompt_box->add(UiKit::label(_prompt, 16));
    auto* row = _prompt_box->add(std::make_unique<HBoxContainer>());
    row->add(UiKit::button("Let in", 15, true))->pressed.connect(this, [this] { answer_join(true); });
    row->add(UiKit::button("Refuse", 15))->pressed.connect(this, [this] { answer_join(false); });
}

void RoomScreen::answer_join(bool ok) {
    if (_request.empty()) return;
    _room.answer_join(_request["from"], ok);
    _request = json::object();
    _prompt.clear();
    while (!_prompt_box->children().empty()) _prompt_box->children().back()->free_now();
}

}  // namespace qel

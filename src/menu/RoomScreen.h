#pragma once
// The waiting room as a screen of the menu: a centred card with the seats
// and controls and the way back out; the host's game options dialog (seats,
// turn clock, round limit, teams, map events, a password for the listing)
// as a centred card over the dimmed room; and the prompt for a lobby join
// request (let in or refuse), which stands over the room too, under the
// dialog when both are open, so it can be answered meanwhile. The view is rebuilt when the roster,
// the settings or the countdown change.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Control.h"

namespace qel {

class Button;
class ColorRect;
class Label;
class LineEdit;
class VBoxContainer;
class WaitingRoom;
class WaitingRoomView;

class RoomScreen : public Control {
public:
    using json = nlohmann::json;
    static constexpr int TURN_TIMES[] = {0, 20, 30, 45, 60, 90};
    // The room's card and the options dialog's, at most.
    static constexpr float ROOM_WIDTH = 720.0f;
    static constexpr float DIALOG_WIDTH = 520.0f;

    explicit RoomScreen(WaitingRoom& room);
    ~RoomScreen() override;

    std::function<void()> leave;

    // ---- the game options dialog (the host's, or a server game's owner's) -----
    void open_options();
    void close_options();
    bool options_open() const { return _options != nullptr; }
    // The dialog's record as it stands (what Apply sends).
    json options_record() const;
    void apply_options();
    // Steps a choice of the dialog.
    void set_seats(int seats);
    void set_turn_time(int seconds);
    void set_round_limit(int rounds);
    void set_teams(bool on);

    // ---- a lobby join request -----------------------------------------------------
    void show_join_request(const json& request);
    void answer_join(bool ok);
    bool join_request_shown() const { return !_request.empty(); }
    const std::string& join_prompt() const { return _prompt; }

    WaitingRoomView* view() const { return _view; }
    // Rebuilds the view when what it shows changed.
    void refresh_if_changed();

protected:
    void on_process(double delta) override;

private:
    void _build_options();
    void _update_options_button();
    void _update_overlay();
    std::string _signature() const;

    WaitingRoom& _room;
    WaitingRoomView* _view = nullptr;
    Button* _options_button = nullptr;
    ColorRect* _shade = nullptr;
    VBoxContainer* _overlay = nullptr;
    VBoxContainer* _options = nullptr;
    VBoxContainer* _prompt_box = nullptr;
    LineEdit* _password = nullptr;
    json _draft = json::object();
    json _request = json::object();
    std::string _prompt;
    std::string _shown;
};

}  // namespace qel

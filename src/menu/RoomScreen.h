#pragma once
// The waiting room as a screen of the menu: the seats and controls, the
// host's game options dialog (seats, turn clock, round limit, teams, map
// events, a password for the listing), the prompt for a lobby join request
// (let in or refuse), and the way back out. The view is rebuilt when the
// roster, the settings or the countdown change.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class Label;
class LineEdit;
class WaitingRoom;
class WaitingRoomView;

class RoomScreen : public VBoxContainer {
public:
    using json = nlohmann::json;
    static constexpr int TURN_TIMES[] = {0, 20, 30, 45, 60, 90};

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
    std::string _signature() const;

    WaitingRoom& _room;
    WaitingRoomView* _view = nullptr;
    VBoxContainer* _options = nullptr;
    VBoxContainer* _prompt_box = nullptr;
    LineEdit* _password = nullptr;
    Label* _choices = nullptr;
    json _draft = json::object();
    json _request = json::object();
    std::string _prompt;
    std::string _shown;
};

}  // namespace qel

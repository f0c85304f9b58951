/*
 * Draws the waiting room as a heading, a row per seat, the watchers, a countdown and the control
 * buttons, all read from WaitingRoom at the moment of the call. Nothing is updated in place:
 * refresh frees the whole content and builds it again. Button presses only call into the room, so
 * their effect on the rows shows at the next refresh. The view holds the room by reference, so the
 * room must outlive it.
 */
#include "menu/WaitingRoomView.h"

#include "menu/HubLists.h"
#include "menu/MenuPortraits.h"
#include "online/WaitingRoom.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureRect.h"
#include "presentation/OriginalFigure.h"
#include "progression/WendrelPortrait.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

WaitingRoomView::WaitingRoomView(WaitingRoom& room) : _room(room) {
    set_name("WaitingRoom");
    refresh();
}

void WaitingRoomView::refresh() {
    while (!children().empty()) children().back()->free_now();
    // These point at children that were just freed, so they are emptied before new ones are added.
    // Callers must fetch swatches() and figures() again after each refresh.
    _swatches.clear();
    _figures.clear();
    add_theme_constant_override("separation", MenuKit::ROW_GAP);
    auto* head = add(std::make_unique<HBoxContainer>());
    head->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    head->add(MenuKit::map_icon(_room.map_shown(), 28.0f));
    head->add(UiKit::label("Waiting room  -  " + HubLists::plain(_room.map_shown(), 40), 22, UiKit::TEXT, true))
        ->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    for (const WaitingRoom::Seat& seat : _room.seats()) {
        auto* row = add(std::make_unique<HBoxContainer>());
        row->add_theme_constant_override("separation", MenuKit::ROW_GAP);
        auto* swatch = row->add(std::make_unique<ColorRect>(seat.colour, "Seat" + std::to_string(seat.index)));
        swatch->set_custom_minimum_size({SWATCH, SWATCH});
        swatch->set_v_size_flags(SizeFlags::SHRINK_CENTER);
        // Added for every seat, while _figures grows only for seats held by players, so the same
        // index in the two lists can mean different seats.
        _swatches.push_back(swatch);
        // A player's wendrel stands on the seat; bots and open seats have none.
        if (seat.peer != 0 && !seat.name.empty()) {
            _figures.push_back(row->add(MenuPortraits::standing(seat.outfit, FIGURE_ZOOM)));
            row->add(MenuPortraits::portrait(seat.outfit, 0, 0))->set_v_size_flags(SizeFlags::SHRINK_CENTER);
        }
        std::string text = seat.name.empty() ? "Open seat" : HubLists::plain(seat.name, 32);
        // A negative side adds nothing, 0 is red and any other value is blue. An open seat can
        // show its side too.
        if (seat.side >= 0) text += seat.side == 0 ? "  (red side)" : "  (blue side)";
        // Only a named seat can read as ready, for example "Ann  (red side)  ready".
        if (!seat.name.empty() && seat.ready) text += "  ready";
        row->add(UiKit::label(text, 16))->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    }
    std::vector<std::string> watchers = _room.spectators();
    if (!watchers.empty()) {
        std::string line = "Watching:";
        for (const std::string& w : watchers) line += " " + HubLists::plain(w, 32);
        add(UiKit::label(line, 14));
    }
    // Stored before the early return below, so controls_shown() is right when the buttons are left
    // out.
    _controls = _room.shows_controls();
    // Checked apart from the controls, so a count is shown whether or not there are buttons.
    if (auto count = _room.countdown()) {
        add(UiKit::label("The match starts in " + std::to_string(*count) + "...", 18));
    }
    if (!_controls) return;
    auto* controls = add(std::make_unique<HBoxContainer>());
    controls->set_name("RoomControls");
    controls->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    auto* ready = controls->add(UiKit::button("Ready", 16));
    ready->set_toggle_mode(true);
    // Rebuilt when the roster changes, so it shows what the room holds.
    ready->set_pressed_no_signal(_room.own_seat_ready());
    ready->set_h_size_flags(SizeFlags::EXPAND_FILL);
    ready->toggled.connect(this, [this](bool on) { _room.set_ready(on); });
    // The last button depends on the role: a guest gets Watch, the host gets Start.
    if (!_room.is_host()) {
        auto* watch = controls->add(UiKit::button("Watch", 16));
        watch->set_toggle_mode(true);
        watch->set_h_size_flags(SizeFlags::EXPAND_FILL);
        watch->toggled.connect(this, [this](bool on) { _room.set_spectating(on); });
    } else {
        auto* start = controls->add(UiKit::button("Start", 18, true));
        // Worked out once per build, so Start becomes usable only at a refresh made after
        // can_start() turns true.
        start->set_disabled(!_room.can_start());
        start->set_h_size_flags(SizeFlags::EXPAND_FILL);
        start->pressed.connect(this, [this] { _room.start(); });
    }
}

}  // namespace qel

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
    _swatches.clear();
    _figures.clear();
    auto* head = add(std::make_unique<HBoxContainer>());
    head->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    head->add(MenuKit::map_icon(_room.map_shown(), 28.0f));
    head->add(UiKit::label("Waiting room  -  " + HubLists::plain(_room.map_shown(), 40), 22, UiKit::TEXT, true))
        ->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    for (const WaitingRoom::Seat& seat : _room.seats()) {
        auto* row = add(std::make_unique<HBoxContainer>());
        auto* swatch = row->add(std::make_unique<ColorRect>(seat.colour, "Seat" + std::to_string(seat.index)));
        swatch->set_custom_minimum_size({SWATCH, SWATCH});
        _swatches.push_back(swatch);
        // A player's wendrel stands on the seat; bots and open seats have none.
        if (seat.peer != 0 && !seat.name.empty()) {
            _figures.push_back(row->add(MenuPortraits::standing(seat.outfit, FIGURE_ZOOM)));
            row->add(MenuPortraits::portrait(seat.outfit, 0, 0));
        }
        std::string text = seat.name.empty() ? "Open seat" : HubLists::plain(seat.name, 32);
        if (seat.side >= 0) text += seat.side == 0 ? "  (red side)" : "  (blue side)";
        if (!seat.name.empty() && seat.ready) text += "  ready";
        row->add(UiKit::label(text, 16));
    }
    std::vector<std::string> watchers = _room.spectators();
    if (!watchers.empty()) {
        std::string line = "Watching:";
        for (const std::string& w : watchers) line += " " + HubLists::plain(w, 32);
        add(UiKit::label(line, 14));
    }
    _controls = _room.shows_controls();
    if (auto count = _room.countdown()) {
        add(UiKit::label("The match starts in " + std::to_string(*count) + "...", 18));
    }
    if (!_controls) return;
    auto* ready = add(UiKit::button("Ready", 16));
    ready->set_toggle_mode(true);
    ready->toggled.connect(this, [this](bool on) { _room.set_ready(on); });
    if (!_room.is_host()) {
        auto* watch = add(UiKit::button("Watch", 16));
        watch->set_toggle_mode(true);
        watch->toggled.connect(this, [this](bool on) { _room.set_spectating(on); });
    } else {
        auto* start = add(UiKit::button("Start", 18, true));
        start->set_disabled(!_room.can_start());
        start->pressed.connect(this, [this] { _room.start(); });
    }
}

}  // namespace qel

// A headless match host draws nothing: its display parts stop and hide.

#include <array>
#include <string_view>

#include "match/Game.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Parts are found by these exact names, and a name that is not found is skipped without a warning.
// Renaming a node without changing this list leaves it running.
constexpr std::array<std::string_view, 8> SERVER_MODE_OFF = {
    "HUD", "GameCamera", "Water", "WaterBorder", "BackgroundLayer", "DozazerudiMarker", "SmokeView", "DodozazozDebris"};

void switch_off(Node& node) {
    node.set_process(false);
    node.set_fixed_process(false);
    // A node that is not a CanvasItem has nothing to hide and only stops processing.
    if (auto* item = dynamic_cast<CanvasItem*>(&node)) item->hide();
}

}  // namespace

int Game::_server_mode() {
    int off = 0;
    for (std::string_view name : SERVER_MODE_OFF) {
        if (Node* part = find_descendant(name)) {
            switch_off(*part);
            ++off;
        }
    }
    // The menu is switched off but not counted, so the result is at most 8, the length of the
    // list.
    if (Node* menu = find_descendant(PAUSE_MENU_NAME)) switch_off(*menu);
    Log::info("Server mode: ", off, " display parts switched off");
    return off;
}

}  // namespace qel

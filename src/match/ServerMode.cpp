/*
 * Finds a fixed list of display nodes by name under the match, stops them and counts those found;
 * an absent name is skipped.
 */
#include "match/ServerMode.h"

#include <array>
#include <string_view>

#include "platform/gfx/CanvasItem.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace qel {

namespace {

constexpr std::array<std::string_view, 8> SERVER_MODE_OFF = {
    "HUD", "GameCamera", "Water", "WaterBorder", "BackgroundLayer", "DozazerudiMarker", "SmokeView", "DodozazozDebris"};

// Both kinds of processing stop for any node, but only canvas items can be hidden.
void switch_off(Node& node) {
    node.set_process(false);
    node.set_fixed_process(false);
    if (auto* item = dynamic_cast<CanvasItem*>(&node)) item->hide();
}

}  // namespace

int ServerMode::switch_off_display(Node& match) {
    int off = 0;
    for (std::string_view name : SERVER_MODE_OFF) {
        if (Node* part = match.find_descendant(name)) {
            switch_off(*part);
            ++off;
        }
    }
    // The menu is handled apart from the list, so the returned count leaves it out.
    if (Node* menu = match.find_descendant(PAUSE_MENU_NAME)) switch_off(*menu);
    Log::info("Server mode: ", off, " display parts switched off");
    return off;
}

}  // namespace qel

#pragma once
// A headless match host draws nothing: the match's display parts stop and hide.

namespace qel {

class Node;

class ServerMode {
public:
    // The pause menu's node name; a host hides it too.
    static constexpr const char* PAUSE_MENU_NAME = "PauseMenu";
    // Stops and hides the display parts under the match; returns their number.
    static int switch_off_display(Node& match);
};

}  // namespace qel

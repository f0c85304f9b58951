#pragma once
// Keeps the window's content scale fitted to its size and the player's menu
// size while a full-screen menu is on show (menus are laid out for a window
// 1080 px high), and on entry brings the two shared themes to the interface
// colour and text scale in force. Leaving puts the factor back to 1, so the
// match runs unscaled.

#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"

namespace qel {
class SceneTree;
}

namespace qel {

class MenuScaler : public Node {
public:
    static constexpr double REFERENCE_H = 1080.0;
    static constexpr double TOUCH_REFERENCE_H = 720.0;
    static constexpr double TOUCH_MIN_LOGICAL_W = 1280.0;
    static constexpr double MIN_FACTOR = 0.8;
    // The range of the menu size (SIZE_MIN and SIZE_MAX are taken by <cstdint>).
    static constexpr double MENU_SIZE_MIN = 0.8;
    static constexpr double MENU_SIZE_MAX = 1.25;
    static constexpr double STEP = 0.05;

    // The group every scaler in the tree joins (one per menu screen on show).
    static constexpr const char* GROUP = "menu_scalers";

    MenuScaler() : Node("MenuScaler") { add_to_group(GROUP); }

    void apply();
    // Every scaler of the tree refits (the menu size changed); none: nothing.
    static void apply_all(SceneTree& tree);
    static double factor_for(double window_h, double window_w);
    // The same with the touch answer given (tests).
    static double factor_for(double window_h, double window_w, double menu_size, bool touch);
    static double menu_size();
    static void set_menu_size(double v);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    ConnectionId _resize = 0;
};

}  // namespace qel

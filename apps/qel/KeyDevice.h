#pragma once
// This machine's keyboard and mouse as the sample's device: window events
// set the held actions and their edges; each simulation tick reads the edges
// once (end_tick clears them). The pointer reaches the world through the
// camera of the match.

#include <map>
#include <optional>
#include <string>

#include "core/InputDevice.h"
#include "platform/input/InputEvent.h"

namespace qel {

class Camera2D;

class KeyDevice : public InputDevice {
public:
    // Binds keys and buttons to the sample's actions; other events are not its own.
    void handle(const InputEvent& e);
    void end_tick();
    // Focus left the window: every held action is released.
    void release_all();

    bool defines(std::string_view action) const override;
    bool is_down(std::string_view action) const override;
    bool went_down(std::string_view action) const override;
    bool went_up(std::string_view action) const override;
    std::optional<Vec2> world_pointer() const override;

    Camera2D* camera = nullptr;
    Vector2 screen_pointer;

private:
    struct State {
        bool down = false, pressed = false, released = false;
    };
    void _set(const std::string& action, bool down);
    std::map<std::string, State, std::less<>> _actions;
};

}  // namespace qel

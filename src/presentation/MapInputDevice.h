#pragma once
// This machine's keyboard, mouse and touch buttons as the input sample's
// device: the actions of the input map (the bindings of Keybinds and the
// packaged map) in their per-tick state, and the pointer through the
// match's camera.

#include "core/InputDevice.h"

namespace qel {

class Camera2D;
class InputMap;

class MapInputDevice : public InputDevice {
public:
    explicit MapInputDevice(InputMap* map = nullptr) : _map(map) {}

    bool defines(std::string_view action) const override;
    bool is_down(std::string_view action) const override;
    bool went_down(std::string_view action) const override;
    bool went_up(std::string_view action) const override;
    std::optional<Vec2> world_pointer() const override;

    Camera2D* camera = nullptr;

private:
    InputMap& _m() const;
    InputMap* _map;
};

}  // namespace qel

#pragma once
// The waiting room on screen: one row per seat with its colour, name and
// side, the watchers, and the ready, watch and start controls (none while a
// dedicated host counts down a ranked match, which shows the count).

#include <vector>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class ColorRect;
class OriginalFigure;
class WaitingRoom;

class WaitingRoomView : public VBoxContainer {
public:
    static constexpr float SWATCH = 28.0f;
    static constexpr double FIGURE_ZOOM = 1.0;

    explicit WaitingRoomView(WaitingRoom& room);
    // Rebuilds the rows from the room (after a roster or settings change).
    void refresh();
    const std::vector<ColorRect*>& swatches() const { return _swatches; }
    // The standing wendrels of the seats players hold.
    const std::vector<OriginalFigure*>& figures() const { return _figures; }
    bool controls_shown() const { return _controls; }

private:
    WaitingRoom& _room;
    std::vector<ColorRect*> _swatches;
    std::vector<OriginalFigure*> _figures;
    bool _controls = false;
};

}  // namespace qel

#pragma once
// Escape as the way back on a menu screen: a node the screen holds that,
// while the screen shows, hands an Escape press no widget took to the
// screen's `close_top`, which closes what lies on top (an overlay, a card, a
// page with "Back") and says whether there was anything to close. Focused
// widgets and dialogs see the key first: a text field gives up its focus, a
// modal dialog closes itself.

#include <functional>

#include "platform/input/UnhandledInputHandler.h"
#include "platform/scene/Node.h"

namespace qel {

class EscapeCloses : public Node, public UnhandledInputHandler {
public:
    explicit EscapeCloses(std::function<bool()> close_top);

    void on_unhandled_input(InputEvent& event) override;

private:
    std::function<bool()> _close_top;
};

}  // namespace qel

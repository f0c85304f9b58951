#pragma once
// The ability to receive input that no hook and no widget took. A node that
// offers it joins InputRouter::UNHANDLED_GROUP; the router calls it while
// the node can process (so a paused game ignores input, a pause menu does not).

namespace qel {

class InputEvent;

class UnhandledInputHandler {
public:
    virtual ~UnhandledInputHandler() = default;
    // Call event.consume() to stop the event here.
    virtual void on_unhandled_input(InputEvent& event) = 0;
};

}  // namespace qel

#pragma once
// This machine's side of the input sample: the commands the interface
// queues between ticks (push), the sample built from this machine's devices
// (live_sample), the touch source and the blocked keyboard. It belongs to the
// machine, not to a simulation: the match screen owns one and hands its live
// samples to the world it plays, as it would a peer's or a bot's.

#include <vector>

#include "core/InputDevice.h"
#include "core/InputSample.h"
#include "core/WorldClick.h"

namespace qel {

class SimInput;

class LocalInput {
public:
    // Appends a command to the queue of the next live sample.
    void push(std::string_view command, std::vector<double> args = {});
    void drop_queued() { _queue.clear(); }
    const std::vector<SampleCommand>& queued() const { return _queue; }

    // A sample from this machine's devices; the queue empties into it. The
    // pointer is rounded half away from zero and clamped by the bounds of
    // the world's input, so the sample is what apply() makes current there
    // and on every peer.
    InputSample live_sample(const InputDevice& device, const SimInput& world_input);

    // While set, live samples leave out the keyboard actions (the chat line).
    bool keys_blocked = false;
    // The touch controls while they are shown; they replace the fire bits.
    TouchSource* touch = nullptr;
    WorldClick world_click;

private:
    std::vector<SampleCommand> _queue;
    bool _touch_prev_fire = false;
};

}  // namespace qel

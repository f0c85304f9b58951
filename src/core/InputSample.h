#pragma once
// One tick's input as the simulation applies it: a plain value. JSON is only
// its form at the edges (peers, replays, files; see SampleJson).
//
//   held, pressed, released  action bits (SimInput::ACTIONS)
//   pointer                  world pixels: whole numbers in every sample this
//                            machine builds; a peer's may carry fractions
//   commands                 in the order given, each a name and its numbers

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct SampleCommand {
    std::string name;
    std::vector<double> args;
    bool operator==(const SampleCommand&) const = default;
};

struct InputSample {
    int64_t held = 0;
    int64_t pressed = 0;
    int64_t released = 0;
    double pointer_x = 0.0;
    double pointer_y = 0.0;
    std::vector<SampleCommand> commands;
    bool operator==(const InputSample&) const = default;
};

}  // namespace qel

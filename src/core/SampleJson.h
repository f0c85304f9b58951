#pragma once
// The input sample at the edges: the JSON array that peers send, replays
// and input logs keep, and files hold:
//   [held, pressed, released, pointer x, pointer y, commands(, still)]
// the three masks are action bits, the pointer is in world pixels, commands
// is a list of [name, [numbers...]]. The seventh field belongs to the
// lockstep layer and is ignored here.
//
// Samples from outside are checked field by field before use: a bad field is
// dropped (or a number clamped) with one logged line per sample; what is
// sound is still applied.

#include <string>

#include <nlohmann/json.hpp>

#include "core/InputSample.h"
#include "core/Vec2.h"

namespace qel {

class SimInput;

class SampleJson {
public:
    // The sample as far as it is sound. A missing or bad pointer component
    // is taken from keep_pointer. What was repaired is appended to repairs
    // ("; " between items); empty when the sample was clean.
    static InputSample read(const nlohmann::json& sample, Vec2 keep_pointer, std::string& repairs);
    // Reads an outside sample and makes it current in the world's input,
    // logging one line when anything was repaired or clamped. False then.
    static bool apply(SimInput& input, const nlohmann::json& sample);
    // The array form. Whole numbers (|v| <= 2^53) are written as integers,
    // so every sample built on this machine round-trips exactly.
    static nlohmann::json write(const InputSample& sample);
};

}  // namespace qel

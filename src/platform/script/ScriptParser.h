#pragma once
// Reads a script: a JSON list of steps, each an object naming one action and
// the options that action takes. The file is outside data: its size, the
// number of steps, every string and every count are bounded, every field is
// checked, and the first faulty step is refused with its number (counted
// from 1) and the reason before anything runs.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/script/ScriptStep.h"

namespace qel {

class ScriptParser {
public:
    static constexpr size_t MAX_FILE_BYTES = 256u << 10;
    static constexpr size_t MAX_STEPS = 4096;
    // Bytes of a widget reference, a key name or a typed text.
    static constexpr size_t MAX_TEXT_BYTES = 256;
    static constexpr size_t MAX_PATH_BYTES = 200;
    static constexpr int MAX_STEP_FRAMES = 36000;
    // Frames every wait and wait_for of one script may add up to.
    static constexpr long long MAX_TOTAL_FRAMES = 216000;
    // What wait_for waits when the step gives no "frames".
    static constexpr int DEFAULT_WAIT_FOR_FRAMES = 600;
    static constexpr float MAX_WINDOW_COORD = 16384.0f;
    static constexpr float MAX_ARENA_COORD = 65536.0f;
    static constexpr int MIN_WINDOW_SIDE = 64;
    static constexpr int MAX_WINDOW_SIDE = 8192;

    // The steps, or none with `error` saying which step is wrong and why.
    static std::optional<std::vector<ScriptStep>> parse(std::string_view text, std::string& error);
    static std::optional<std::vector<ScriptStep>> read_file(const std::filesystem::path& path, std::string& error);
    // One step given as JSON; none with `error` holding the reason alone.
    static std::optional<ScriptStep> parse_step(const nlohmann::json& step, std::string& error);

    // A key by its name ("Enter", "F11", "A", "Left"; any case), as a
    // physical code; 0 when no key has that name.
    static int key_code(std::string_view name);
    // A mouse button by its name ("Mouse Left", "Wheel Up"; any case); 0 when none.
    static int mouse_button(std::string_view name);
};

}  // namespace qel

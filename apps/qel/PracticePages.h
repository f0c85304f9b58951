#pragma once
// The practice side of the hub: the Learn tab lists the seven lessons (those
// not yet unlocked greyed, with the lesson to finish first as their tip) and
// opens the chosen one; the sandbox's records for the hub's Practice.

#include <functional>

#include <nlohmann/json.hpp>

namespace qel {

class PracticePages {
public:
    using OpenMatch = std::function<void(const nlohmann::json& settings)>;
    // Installs the hub's "learn" page; a lesson opens through `open`.
    static void install(OpenMatch open);
    // Writes the records of lesson `n` (0-based) and answers its settings.
    static nlohmann::json lesson_settings(int n);
    // Writes the sandbox's records for `arena` and answers its settings.
    static nlohmann::json sandbox_settings(int arena);
};

}  // namespace qel

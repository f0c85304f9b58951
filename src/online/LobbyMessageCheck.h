#pragma once
// The shape each lobby message must have before the client lets it touch
// its state: the fields it reads, of the right JSON types, texts and lists
// within bounds. Fields a message may leave out are checked only when present.

#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyMessageCheck {
public:
    static constexpr size_t TEXT_MAX = 4096;
    static constexpr size_t NAME_CHARS = 64;
    static constexpr size_t LIST_MAX = 20000;

    // "" when the message may be handled, else what is wrong (for the log).
    static std::string problem(const std::string& type, const nlohmann::json& msg);
    // A text field, "" when missing or not text.
    static std::string text(const nlohmann::json& msg, const char* key);
};

}  // namespace qel

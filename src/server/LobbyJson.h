#pragma once
// JSON as the lobby server reads and writes it: messages and files parsed
// with a nesting bound, written without throwing, and the typed reading of a
// message's fields that every handler shares.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyJson {
public:
    static constexpr int MAX_JSON_DEPTH = 32;

    // A JSON value, or a discarded value when the text is not JSON or nests
    // deeper than MAX_JSON_DEPTH.
    static nlohmann::json parse(std::string_view text);
    // Tab-indented for files, compact for the wire; invalid UTF-8 (which the
    // readers never let in) is replaced rather than thrown on.
    static std::string dump_file(const nlohmann::json& value);
    static std::string dump_wire(const nlohmann::json& value);

    // Fields of a message: text ("" unless a string), integer (def unless a
    // number; reals are clamped before conversion, so no value is undefined),
    // flag (false unless true or a non-zero number).
    static std::string text_of(const nlohmann::json& msg, const char* key);
    static int64_t int_of(const nlohmann::json& msg, const char* key, int64_t def = 0);
    static int64_t clamp_number(const nlohmann::json& value, int64_t def, int64_t lo, int64_t hi);
    static bool flag_of(const nlohmann::json& msg, const char* key);
};

}  // namespace qel

#pragma once
// Small text and record helpers of the lobby server. Lengths of text are
// counted in Unicode code points (the text is valid UTF-8, checked by the
// transport and the JSON reader), so a limit means the same for every script.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyText {
public:
    static constexpr int MAX_JSON_DEPTH = 32;

    static size_t length(std::string_view text);
    // The first max code points.
    static std::string first(std::string_view text, size_t max);
    // Without blanks (spaces, tabs, line breaks) at either end.
    static std::string strip(std::string_view text);
    // ASCII letters lowered; account names hold nothing else.
    static std::string lower(std::string_view text);
    // Drops every character whose code is below 32.
    static std::string without_controls(std::string_view text);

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

    // "::1", 127/8, 10/8, 192.168/16, 172.16/12, fe80: and the IPv4 forms
    // behind "::ffff:".
    static bool is_local_address(std::string_view ip);

    // Wall-clock time of day "HH:MM" (local time).
    static std::string now_hhmm();
    // UTC "YYYY-MM-DDTHH:MM:SS".
    static std::string utc_stamp();
    static double unix_now();
};

}  // namespace qel

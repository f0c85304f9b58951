#include "server/LobbyJson.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// True when some value, key or container of the text lies inside more than
// MAX_JSON_DEPTH open containers (an empty container there is allowed). Exact
// for well-formed text; anything else fails the parse whatever this says.
// One pass over the bytes, far cheaper than a parser callback per token.
bool nests_too_deep(std::string_view text, int max_depth) {
    int open = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        switch (ch) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
            case ',':
            case ':': continue;
            case ']':
            case '}':
                if (open > 0) --open;
                continue;
            default: break;
        }
        if (open > max_depth) return true;
        if (ch == '{' || ch == '[') {
            ++open;
        } else if (ch == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        }
    }
    return false;
}

}  // namespace

nlohmann::json LobbyJson::parse(std::string_view text) {
    if (nests_too_deep(text, MAX_JSON_DEPTH)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

std::string LobbyJson::dump_file(const nlohmann::json& value) {
    return value.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

std::string LobbyJson::dump_wire(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LobbyJson::text_of(const nlohmann::json& msg, const char* key) {
    if (!msg.is_object()) return {};
    auto it = msg.find(key);
    if (it == msg.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

int64_t LobbyJson::clamp_number(const nlohmann::json& value, int64_t def, int64_t lo, int64_t hi) {
    if (value.is_number_unsigned()) {
        uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(hi)) return hi;
        return std::max<int64_t>(static_cast<int64_t>(v), lo);
    }
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        return std::clamp(v, lo, hi);
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (std::isnan(v)) return def;
        if (v <= static_cast<double>(lo)) return lo;
        if (v >= static_cast<double>(hi)) return hi;
        return static_cast<int64_t>(v);
    }
    return def;
}

int64_t LobbyJson::int_of(const nlohmann::json& msg, const char* key, int64_t def) {
    if (!msg.is_object()) return def;
    auto it = msg.find(key);
    if (it == msg.end()) return def;
    // Within what a double holds exactly, so stored values round-trip.
    constexpr int64_t LIMIT = int64_t(1) << 53;
    return clamp_number(*it, def, -LIMIT, LIMIT);
}

bool LobbyJson::flag_of(const nlohmann::json& msg, const char* key) {
    if (!msg.is_object()) return false;
    auto it = msg.find(key);
    if (it == msg.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    return false;
}

}  // namespace qel

#include "server/LobbyJson.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// Most requests are one flat object of short plain texts and small whole
// numbers. This reads exactly those, to the value the full parser builds
// (a later duplicate key wins, a number without sign is unsigned), and gives
// up on anything else (escapes, other bytes, reals, nesting, bad text),
// which the full parser then decides.
class FlatObject {
public:
    explicit FlatObject(std::string_view text) : _text(text) {}

    std::optional<nlohmann::json> read() {
        nlohmann::json out(nlohmann::json::value_t::object);
        blanks();
        if (!take('{')) return std::nullopt;
        blanks();
        if (take('}')) return end(std::move(out));
        for (;;) {
            std::string_view key;
            if (!plain_text(&key)) return std::nullopt;
            blanks();
            if (!take(':')) return std::nullopt;
            blanks();
            nlohmann::json& slot = out[std::string(key)];
            if (!value(&slot)) return std::nullopt;
            blanks();
            if (take('}')) return end(std::move(out));
            if (!take(',')) return std::nullopt;
            blanks();
        }
    }

private:
    std::optional<nlohmann::json> end(nlohmann::json out) {
        blanks();
        if (_at != _text.size()) return std::nullopt;
        return out;
    }
    void blanks() {
        while (_at < _text.size() &&
               (_text[_at] == ' ' || _text[_at] == '\t' || _text[_at] == '\n' || _text[_at] == '\r'))
            ++_at;
    }
    bool take(char ch) {
        if (_at >= _text.size() || _text[_at] != ch) return false;
        ++_at;
        return true;
    }
    bool word(std::string_view w) {
        if (_text.substr(_at, w.size()) != w) return false;
        _at += w.size();
        return true;
    }
    // A string of printable ASCII without escapes.
    bool plain_text(std::string_view* out) {
        if (!take('"')) return false;
        size_t start = _at;
        for (; _at < _text.size(); ++_at) {
            char ch = _text[_at];
            if (ch == '"') {
                *out = _text.substr(start, _at - start);
                ++_at;
                return true;
            }
            if (ch < 0x20 || ch > 0x7E || ch == '\\') return false;
        }
        return false;
    }
    bool value(nlohmann::json* out) {
        if (_at >= _text.size()) return false;
        char ch = _text[_at];
        if (ch == '"') {
            std::string_view text;
            if (!plain_text(&text)) return false;
            *out = std::string(text);
            return true;
        }
        if (ch == 't' || ch == 'f' || ch == 'n') {
            if (word("true")) {
                *out = true;
            } else if (word("false")) {
                *out = false;
            } else if (word("null")) {
                *out = nullptr;
            } else {
                return false;
            }
            return true;
        }
        return whole_number(out);
    }
    // Up to 18 digits, no leading zero, no fraction or exponent.
    bool whole_number(nlohmann::json* out) {
        bool negative = take('-');
        size_t start = _at;
        uint64_t value = 0;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
            value = value * 10 + static_cast<uint64_t>(_text[_at] - '0');
            ++_at;
        }
        size_t digits = _at - start;
        if (digits == 0 || digits > 18 || (digits > 1 && _text[start] == '0')) return false;
        if (_at < _text.size() && (_text[_at] == '.' || _text[_at] == 'e' || _text[_at] == 'E')) return false;
        if (!negative) {
            *out = value;
        } else if (value == 0) {
            return false;  // "-0": left to the full parser
        } else {
            *out = -static_cast<int64_t>(value);
        }
        return true;
    }

    std::string_view _text;
    size_t _at = 0;
};

}  // namespace

nlohmann::json LobbyJson::parse(std::string_view text) {
    if (auto flat = FlatObject(text).read()) return std::move(*flat);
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

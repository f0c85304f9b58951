#include "server/LobbyText.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace qel {

size_t LobbyText::length(std::string_view text) {
    size_t count = 0;
    for (unsigned char ch : text) {
        if ((ch & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string LobbyText::first(std::string_view text, size_t max) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == max) return std::string(text.substr(0, i));
            ++count;
        }
    }
    return std::string(text);
}

static bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

std::string LobbyText::strip(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string LobbyText::lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

std::string LobbyText::without_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) >= 32) out.push_back(ch);
    }
    return out;
}

nlohmann::json LobbyText::parse(std::string_view text) {
    bool too_deep = false;
    nlohmann::json::parser_callback_t guard = [&too_deep](int depth, nlohmann::json::parse_event_t,
                                                          nlohmann::json&) {
        if (depth > MAX_JSON_DEPTH) too_deep = true;
        return !too_deep;
    };
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), guard, false);
    if (too_deep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

std::string LobbyText::dump_file(const nlohmann::json& value) {
    return value.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

std::string LobbyText::dump_wire(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LobbyText::text_of(const nlohmann::json& msg, const char* key) {
    if (!msg.is_object()) return {};
    auto it = msg.find(key);
    if (it == msg.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

int64_t LobbyText::clamp_number(const nlohmann::json& value, int64_t def, int64_t lo, int64_t hi) {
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

int64_t LobbyText::int_of(const nlohmann::json& msg, const char* key, int64_t def) {
    if (!msg.is_object()) return def;
    auto it = msg.find(key);
    if (it == msg.end()) return def;
    // Within what a double holds exactly, so stored values round-trip.
    constexpr int64_t LIMIT = int64_t(1) << 53;
    return clamp_number(*it, def, -LIMIT, LIMIT);
}

bool LobbyText::flag_of(const nlohmann::json& msg, const char* key) {
    if (!msg.is_object()) return false;
    auto it = msg.find(key);
    if (it == msg.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    return false;
}

static bool is_private_v4(std::string_view ip) {
    auto starts = [&](std::string_view prefix) { return ip.substr(0, prefix.size()) == prefix; };
    if (starts("127.") || starts("10.") || starts("192.168.")) return true;
    if (starts("172.")) {
        std::string_view rest = ip.substr(4);
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot > 3) return false;
        int second = 0;
        for (char ch : rest.substr(0, dot)) {
            if (ch < '0' || ch > '9') return false;
            second = second * 10 + (ch - '0');
        }
        return second >= 16 && second <= 31;
    }
    return false;
}

bool LobbyText::is_local_address(std::string_view ip) {
    if (ip == "::1") return true;
    if (ip.substr(0, 5) == "fe80:") return true;
    if (ip.substr(0, 7) == "::ffff:") ip = ip.substr(7);
    return is_private_v4(ip);
}

std::string LobbyText::now_hhmm() {
    std::time_t t = std::time(nullptr);
    std::tm parts{};
    localtime_r(&t, &parts);
    char buf[8];
    std::strftime(buf, sizeof buf, "%H:%M", &parts);
    return buf;
}

std::string LobbyText::utc_stamp() {
    std::time_t t = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &parts);
    return buf;
}

double LobbyText::unix_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qel

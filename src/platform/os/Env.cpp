/*
 * Looks variables up in the process environment on every call and turns their text into strings,
 * flags or numbers.
 */
#include "platform/os/Env.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/log/Log.h"

namespace qel {

namespace {

// A string_view need not end in a zero byte, so the name is copied for getenv. The result points
// into the environment, not into that copy.
const char* raw(std::string_view name) { return std::getenv(std::string(name).c_str()); }

}  // namespace

std::string Env::get(std::string_view name) {
    const char* value = raw(name);
    return value ? std::string(value) : std::string();
}

bool Env::has(std::string_view name) { return raw(name) != nullptr; }

bool Env::flag(std::string_view name) {
    std::string value = get(name);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return !(value.empty() || value == "0" || value == "false" || value == "no" || value == "off");
}

int64_t Env::integer(std::string_view name, int64_t fallback) {
    const char* value = raw(name);
    if (!value) return fallback;
    std::string_view text(value);
    int64_t parsed = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The number must fill the value: "12x" stops after 12 and gives the fallback, as do "+5" and
    // " 5", which from_chars does not accept.
    if (text.empty() || err != std::errc() || end != text.data() + text.size()) {
        Log::warn("ENV ", name, "='", text.substr(0, 64), "' is not a whole number; using ", fallback);
        return fallback;
    }
    return parsed;
}

}  // namespace qel

#include "platform/os/Env.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr bool DEVELOPER =
#ifdef QEL_DEVELOPER_BUILD
    true;
#else
    false;
#endif

}  // namespace

std::string Env::get(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

bool Env::has(const std::string& name) { return std::getenv(name.c_str()) != nullptr; }

bool Env::flag(const std::string& name) {
    std::string value = get(name);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return !(value.empty() || value == "0" || value == "false" || value == "no" || value == "off");
}

int64_t Env::integer(const std::string& name, int64_t fallback) {
    const char* raw = std::getenv(name.c_str());
    if (!raw) return fallback;
    std::string_view text(raw);
    int64_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || err != std::errc() || end != text.data() + text.size()) {
        Log::warn("ENV ", name, "='", text, "' is not a whole number; using ", fallback);
        return fallback;
    }
    return value;
}

std::string Env::dev_get(const std::string& name) { return DEVELOPER ? get(name) : std::string(); }
bool Env::dev_has(const std::string& name) { return DEVELOPER && has(name); }
bool Env::dev_flag(const std::string& name) { return DEVELOPER && flag(name); }
int64_t Env::dev_integer(const std::string& name, int64_t fallback) {
    return DEVELOPER ? integer(name, fallback) : fallback;
}

}  // namespace qel

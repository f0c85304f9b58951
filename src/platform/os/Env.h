#pragma once
// Environment variables: the switches (QEL_*, BOT_*, LOCKSTEP_*) and the
// system's own (HOME, DISPLAY, ...). Every program reads them here and
// nowhere else, so what a variable can change is known in one place.
//
// Developer switches are read through the dev_ variants. Only a developer
// build (the `dev` preset, QEL_DEVELOPER) has them: in every other build they
// are constants that answer as if the variable were unset, so neither the read
// nor the switch's name is in the program. A player's build cannot have its
// rules changed (a one-peer desync) or a cheat aid turned on by a variable.

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class Env {
public:
#ifdef QEL_DEVELOPER_BUILD
    static constexpr bool DEVELOPER = true;
#else
    static constexpr bool DEVELOPER = false;
#endif

    // The value, or empty when unset.
    static std::string get(std::string_view name);
    static bool has(std::string_view name);
    // Set and not one of "", "0", "false", "no", "off" (any case).
    static bool flag(std::string_view name);
    // The whole value as a decimal integer; `fallback` when unset, and when
    // malformed (with a log line).
    static int64_t integer(std::string_view name, int64_t fallback);

    static std::string dev_get(std::string_view name) {
        if constexpr (DEVELOPER) return get(name);
        else return std::string();
    }
    static bool dev_has(std::string_view name) {
        if constexpr (DEVELOPER) return has(name);
        else return false;
    }
    static bool dev_flag(std::string_view name) {
        if constexpr (DEVELOPER) return flag(name);
        else return false;
    }
    static int64_t dev_integer(std::string_view name, int64_t fallback) {
        if constexpr (DEVELOPER) return integer(name, fallback);
        else return fallback;
    }
};

}  // namespace qel

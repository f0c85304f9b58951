#pragma once
// Environment switches (QEL_*, BOT_*, LOCKSTEP_*). The dev_ variants serve
// switches that only a developer build honours: in any other build they
// answer as if the variable were unset, so a player cannot turn on debugging
// or cheat aids by setting a variable.

#include <cstdint>
#include <string>

namespace qel {

class Env {
public:
    // The value, or empty when unset.
    static std::string get(const std::string& name);
    static bool has(const std::string& name);
    // Set and not one of "", "0", "false", "no", "off" (any case).
    static bool flag(const std::string& name);
    // The whole value as a decimal integer; `fallback` when unset, and when
    // malformed (with a log line).
    static int64_t integer(const std::string& name, int64_t fallback);

    static std::string dev_get(const std::string& name);
    static bool dev_has(const std::string& name);
    static bool dev_flag(const std::string& name);
    static int64_t dev_integer(const std::string& name, int64_t fallback);
};

}  // namespace qel

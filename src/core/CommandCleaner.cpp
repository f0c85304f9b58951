/*
 * Rebuilds a batch of player commands as a new array of [name, arguments] pairs. Each command is
 * matched by name, and its arguments are checked for count and turned into 32-bit whole numbers or
 * dropped. A command that fails is logged and left out, while the others keep their order.
 */
#include "core/CommandCleaner.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

// A number made a whole number (truncated), kept within 32 bits so later
// arithmetic on it cannot overflow.
bool as_int(const json& v, int64_t& out) {
    if (!v.is_number()) return false;
    double d;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            // Anything this large ends at the upper limit below anyway, so a fixed large value
            // stands in for it.
            d = u > (uint64_t{1} << 40) ? 1e12 : static_cast<double>(u);
        } else {
            d = static_cast<double>(v.get<int64_t>());
        }
    } else {
        d = v.get<double>();
        // NaN and infinity are refused, since converting them to an integer is undefined.
        if (!std::isfinite(d)) return false;
    }
    // Cuts toward zero and then clamps: -2.9 becomes -2, and 3000000000 becomes 2147483647.
    d = std::trunc(d);
    if (d > 2147483647.0) d = 2147483647.0;
    if (d < -2147483648.0) d = -2147483648.0;
    out = static_cast<int64_t>(d);
    return true;
}

bool int_args(const json& args, size_t count, json& out) {
    if (!args.is_array() || args.size() != count) return false;
    // The output starts afresh on each call, so a failed try with one count leaves nothing behind
    // for the next.
    out = json::array();
    for (const json& a : args) {
        int64_t v;
        if (!as_int(a, v)) return false;
        out.push_back(v);
    }
    return true;
}

// The name as it may appear in a log line: bounded, printable.
std::string printable(const json& name) {
    if (!name.is_string()) return "(" + std::string(name.type_name()) + ")";
    std::string out;
    for (char ch : name.get_ref<const std::string&>()) {
        // Stops after 40 characters, so a long name cannot flood the log.
        if (out.size() >= 40) {
            out += "...";
            break;
        }
        out += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
    }
    return out;
}

}  // namespace

json CommandCleaner::sanitize_commands(const json& cmds, int seat, int sender_peer,
                                       const std::function<bool(int)>& asked_resign) {
    json clean = json::array();
    if (!cmds.is_array()) return clean;
    for (const json& c : cmds) {
        bool ok = false;
        json name = c.is_array() && !c.empty() ? c[0] : json();
        // A named object, so that args can refer to it when the command has no second element.
        // Such a command then fails any count above zero.
        const json empty = json::array();
        const json& args = c.is_array() && c.size() > 1 ? c[1] : empty;
        json cleaned;
        if (name.is_string()) {
            const std::string& n = name.get_ref<const std::string&>();
            if (n == "cycle" || n == "skip" || n == "timeout" || n == "page") {
                // Arguments sent with these names are ignored and replaced by an empty list.
                cleaned = json::array();
                ok = true;
            } else if (n == "spell") {
                ok = int_args(args, 1, cleaned);
            } else if (n == "cast") {
                ok = int_args(args, 3, cleaned) || int_args(args, 5, cleaned);
                if (ok) {
                    const int64_t inc = cleaned[2].get<int64_t>();
                    // The third argument is held to 0 .. MAX_CHARGE_INCREMENTS in both the three
                    // and the five argument forms.
                    cleaned[2] = inc < 0 ? 0 : (inc > MAX_CHARGE_INCREMENTS ? MAX_CHARGE_INCREMENTS : inc);
                }
            } else if (n == "resign") {
                ok = int_args(args, 1, cleaned);
                if (ok) {
                    const int64_t s = cleaned[0].get<int64_t>();
                    // A seat may resign for itself. For another seat the callback must agree, and
                    // without a callback the command is refused.
                    ok = s == seat || (asked_resign && asked_resign(static_cast<int>(s)));
                }
            } else if (n == "forfeit") {
                // Accepted only when the sender is HOST_PEER, whatever the seat.
                ok = sender_peer == HOST_PEER && int_args(args, 1, cleaned);
            }
        }
        if (ok) {
            clean.push_back(json::array({name, std::move(cleaned)}));
        } else {
            Log::warn("A player's batch carried a command it may not give: ", printable(name));
        }
    }
    return clean;
}

}  // namespace qel

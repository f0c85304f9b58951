/*
 * Turns outside JSON into an InputSample and back. read walks the array by index through small
 * checkers that report into one shared text and leave a usable value behind. apply gives it the
 * current pointer as fallback, hands the result to SimInput and logs the text once. write emits
 * the field order that read expects.
 */
#include "core/SampleJson.h"

#include <cmath>

#include "core/SimInput.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

// Collects what was wrong with one outside sample, for a single log line.
class Complaints {
public:
    // Keeps a reference, so the text must outlive this object; what it already holds is kept and
    // continued.
    explicit Complaints(std::string& text) : _text(text) {}
    void add(std::string_view what) {
        if (!_text.empty()) _text += "; ";
        _text += what;
    }

private:
    std::string& _text;
};

// A mask field: an integer whose bits beyond the known actions are dropped.
int64_t read_mask(const json& v, const char* name, Complaints& bad) {
    if (!v.is_number_integer()) {
        bad.add(std::string(name) + " is not an integer");
        return 0;
    }
    // Unsigned values are masked before any signed conversion, since one above the int64 range
    // would turn negative. ALL_ACTIONS is 2047, so 2049 yields 1.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(SimInput::ALL_ACTIONS)) {
        bad.add(std::string(name) + " has unknown bits");
        return static_cast<int64_t>(v.get<uint64_t>() & static_cast<uint64_t>(SimInput::ALL_ACTIONS));
    }
    const int64_t m = v.get<int64_t>();
    // Covers negative numbers and signed values built in memory: -1 has all bits set and comes out
    // as 2047.
    if ((m & ~SimInput::ALL_ACTIONS) != 0) {
        bad.add(std::string(name) + " has unknown bits");
        return m & SimInput::ALL_ACTIONS;
    }
    return m;
}

// A pointer component: a finite number, or nothing.
bool read_coord(const json& v, const char* name, double& out, Complaints& bad) {
    if (!v.is_number()) {
        bad.add(std::string(name) + " is not a number");
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
        bad.add(std::string(name) + " is not finite");
        return false;
    }
    out = d;
    return true;
}

// All or nothing: one bad argument rejects the whole command. On false, out may be partly filled,
// and the caller discards it.
bool read_command(const json& c, SampleCommand& out) {
    if (!c.is_array() || c.size() != 2) return false;
    if (!c[0].is_string() || c[0].get_ref<const std::string&>().size() > SimInput::MAX_COMMAND_NAME) return false;
    if (!c[1].is_array() || c[1].size() > SimInput::MAX_COMMAND_ARGS) return false;
    out.name = c[0].get<std::string>();
    out.args.clear();
    for (const json& a : c[1]) {
        if (!a.is_number()) return false;
        const double d = a.get<double>();
        if (!std::isfinite(d)) return false;
        out.args.push_back(d);
    }
    return true;
}

constexpr double EXACT_WHOLE = 9007199254740992.0;  // 2^53

json number(double v) {
    // NaN fails the first test and infinity the second, so the cast only sees values that fit: 3.0
    // becomes 3, 2.5 stays a double.
    if (std::trunc(v) == v && std::fabs(v) <= EXACT_WHOLE) return static_cast<int64_t>(v);
    return v;
}

}  // namespace

InputSample SampleJson::read(const json& sample, Vec2 keep_pointer, std::string& repairs) {
    Complaints bad(repairs);
    InputSample out;
    out.pointer_x = keep_pointer.x;
    out.pointer_y = keep_pointer.y;
    if (!sample.is_array()) {
        bad.add("not an array");
        return out;
    }
    const size_t n = sample.size();
    // A short sample is reported, yet the fields it does have are still read; an absent pointer
    // component keeps the fallback.
    if (n < 5) bad.add("only " + std::to_string(n) + " fields");
    if (n > 0) out.held = read_mask(sample[0], "held", bad);
    if (n > 1) out.pressed = read_mask(sample[1], "pressed", bad);
    if (n > 2) out.released = read_mask(sample[2], "released", bad);
    double v = 0.0;
    if (n > 3 && read_coord(sample[3], "pointer x", v, bad)) out.pointer_x = v;
    if (n > 4 && read_coord(sample[4], "pointer y", v, bad)) out.pointer_y = v;
    if (n > 5) {
        const json& list = sample[5];
        if (!list.is_array()) {
            bad.add("commands is not a list");
        } else {
            size_t dropped = 0;
            for (const json& c : list) {
                SampleCommand cmd;
                // The size test comes first, so nothing after the 32nd accepted command is parsed,
                // and malformed ones take up no place. Of 40 sound commands, 32 are kept and 8
                // counted as dropped.
                if (out.commands.size() < SimInput::MAX_COMMANDS && read_command(c, cmd)) {
                    out.commands.push_back(std::move(cmd));
                } else {
                    ++dropped;
                }
            }
            if (dropped > 0) bad.add(std::to_string(dropped) + " malformed or surplus commands dropped");
        }
    }
    return out;
}

bool SampleJson::apply(SimInput& input, const json& sample) {
    std::string repairs;
    const InputSample s = read(sample, input.mouse(), repairs);
    // read lets only finite coordinates through, so false here means the pointer lay out of
    // bounds; the sample is in force either way.
    if (!input.apply(s)) {
        if (!repairs.empty()) repairs += "; ";
        repairs += "pointer clamped to the arena";
    }
    if (!repairs.empty()) {
        Log::warn("SimInput: input sample repaired (", repairs, ")");
        return false;
    }
    return true;
}

json SampleJson::write(const InputSample& sample) {
    json cmds = json::array();
    for (const SampleCommand& c : sample.commands) {
        json args = json::array();
        for (double a : c.args) args.push_back(number(a));
        cmds.push_back(json::array({c.name, std::move(args)}));
    }
    return json::array({sample.held, sample.pressed, sample.released, number(sample.pointer_x),
                        number(sample.pointer_y), std::move(cmds)});
}

}  // namespace qel

/*
 * Turns the argument list into one ClientOptions value. parse walks the arguments once: a settings
 * file is read, filtered and checked where it is met, while match options from the line are
 * gathered in a record of their own and laid over the file's settings after the walk, so their
 * order does not matter. Rules about combinations of options are tested last, on the merged
 * result. The first fault fills `error`, which ends the walk and skips the later tests; an options
 * value is returned either way, so the caller has to look at `error`.
 */
#include "ClientOptions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/io/Json.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// The array's size is written out, so a new key needs the number raised with it: too many entries
// do not compile, and too few leave blank ones at the end.
constexpr std::array<std::string_view, 19> SETTINGS_KEYS = {
    "players",     "bots",         "seed",  "sim_seed",  "turn_time", "teams",          "seat_sides",
    "round_limit", "spell_rounds", "rated", "draft",     "sandbox",   "bot_difficulty", "bot_difficulties",
    "map",         "map_type",     "names", "familiars", "tuning"};

// Accepts a decimal number that fills the whole text and lies in lo..hi; `out` is untouched on
// failure. An overflowing number comes back from strtoll as the largest or smallest long long,
// which the range test then refuses for the bounds used here.
bool parse_int(const std::string& s, long long lo, long long hi, long long& out) {
    // strtoll reads an empty text as 0 with `end` on the terminator, so the test below would
    // accept it.
    if (s.empty() || s.size() > 20) return false;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parse_real(const std::string& s, double lo, double hi, double& out) {
    if (s.empty() || s.size() > 32) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The range test is negated as a whole because strtod also reads "nan": NaN fails both
    // comparisons and is refused, whereas v < lo || v > hi would let it pass.
    if (end == nullptr || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<nlohmann::json> ClientOptions::read_json_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    // The last, partial block makes read fail but still leaves bytes in the buffer, so gcount is
    // tested too. A file of 70000 bytes gives 65536, then 4464 from the failed read. Testing the
    // size inside the loop stops a huge file at most one block past the limit.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > MAX_FILE_BYTES) {
            error = path + " is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
            return std::nullopt;
        }
    }
    // Bounded in depth before anything recursive reads it, and in what it
    // decodes to.
    std::string why;
    std::optional<nlohmann::json> j = Json::parse(text, file_limits(), path, why);
    if (!j) error = why;
    return j;
}

JsonLimits ClientOptions::file_limits() {
    JsonLimits limits;
    limits.max_bytes = MAX_FILE_BYTES;
    limits.max_depth = MAX_DEPTH;
    limits.max_decoded_bytes = MAX_DECODED_BYTES;
    return limits;
}

// Looks at the player count alone. Missing "players" passes, and 2.0 is refused because JSON keeps
// it as a floating-point number.
bool ClientOptions::check_settings(const nlohmann::json& settings, std::string& error) {
    if (const auto it = settings.find("players"); it != settings.end()) {
        const bool seats = it->is_number_integer() && it->get<int64_t>() >= 2 && it->get<int64_t>() <= 6;
        if (!seats) {
            error = "--players takes 2 to 6";
            return false;
        }
    }
    return true;
}

// Filters by key name only; the values are copied unchecked. The result is an object whatever came
// in, which parse relies on when it assigns settings by key.
nlohmann::json ClientOptions::clean_settings(const nlohmann::json& raw) {
    nlohmann::json out = nlohmann::json::object();
    if (!raw.is_object()) {
        Log::warn("Settings are not a record; the defaults are used");
        return out;
    }
    for (const auto& [key, value] : raw.items()) {
        if (std::find(SETTINGS_KEYS.begin(), SETTINGS_KEYS.end(), key) == SETTINGS_KEYS.end()) {
            Log::warn("Settings key dropped: ", key.substr(0, 64));
            continue;
        }
        out[key] = value;
    }
    return out;
}

// `error` has to be empty on entry, since the loop condition tests it before the first argument is
// read.
ClientOptions ClientOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ClientOptions o;
    nlohmann::json given = nlohmann::json::object();
    // Moves i onto the option's value, and the loop's own step then passes it. For "--port 80" at
    // index 0, i becomes 1 here and 2 for the next round. The next argument is taken as the value
    // even when it starts with "--".
    auto value = [&](size_t& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& a = args[i];
        long long n = 0;
        double r = 0.0;
        if (a == "--settings") {
            auto v = value(i, a);
            if (!v) break;
            auto j = read_json_file(*v, error);
            if (!j) break;
            // A second --settings replaces the first one's record entirely; the two are not
            // merged.
            o.settings = clean_settings(*j);
            if (!check_settings(o.settings, error)) break;
        } else if (a == "--players") {
            auto v = value(i, a);
            if (!v) break;
            if (!parse_int(*v, 2, 6, n)) error = "--players takes 2 to 6";
            else given["players"] = n;
        } else if (a == "--bots") {
            auto v = value(i, a);
            if (!v) break;
            nlohmann::json seats = nlohmann::json::array();
            size_t start = 0;
            // Splits at the commas: "0,2" gives "0" from index 0 and "2" from index 2. The test is
            // <= so that a trailing comma still yields a last, empty part, which parse_int
            // refuses; an empty value fails the same way.
            while (start <= v->size() && error.empty()) {
                const size_t comma = v->find(',', start);
                const std::string part =
                    v->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!parse_int(part, 0, 5, n)) error = "--bots takes seat numbers 0 to 5, separated by commas";
                else seats.push_back(n);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            given["bots"] = seats;
        } else if (a == "--map") {
            auto v = value(i, a);
            if (!v) break;
            if (!parse_int(*v, 0, 10, n)) error = "--map takes a map type 0 to 10";
            else o.map_type = static_cast<int>(n);
        } else if (a == "--seed") {
            auto v = value(i, a);
            if (!v) break;
            // Up to 2 to the 53rd each whole number has an exact double, so a reader that keeps
            // JSON numbers as doubles sees the same seed.
            if (!parse_int(*v, 0, (1LL << 53), n)) error = "--seed takes a whole number from 0";
            else given["seed"] = n;
        } else if (a == "--turn-time") {
            auto v = value(i, a);
            if (!v) break;
            if (!parse_real(*v, 0.0, 3600.0, r)) error = "--turn-time takes seconds, 0 (no clock) to 3600";
            else given["turn_time"] = r;
        } else if (a == "--background-blur") {
            auto v = value(i, a);
            if (!v) break;
            if (!parse_real(*v, 0.0, 5.0, r)) error = "--background-blur takes 0 to 5";
            else o.background_blur = r;
        } else if (a == "--teams") {
            given["teams"] = true;
        } else if (a == "--qel-trace") {
            auto v = value(i, a);
            if (!v) break;
            o.trace_path = *v;
        } else if (a == "--qel-trace-exact") {
            o.trace_exact = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--input") {
            auto v = value(i, a);
            if (!v) break;
            o.input_path = *v;
        } else if (a == "--record") {
            auto v = value(i, a);
            if (!v) break;
            o.record_path = *v;
        } else if (a == "--screenshot") {
            auto v = value(i, a);
            if (!v) break;
            o.screenshot = *v;
        } else if (a == "--frames") {
            auto v = value(i, a);
            if (!v) break;
            if (!parse_int(*v, 1, 1000000, n)) error = "--frames takes 1 to 1000000";
            else o.frames = static_cast<int>(n);
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--host") {
            o.host = true;
        } else if (a == "--join") {
            auto v = value(i, a);
            if (!v) break;
            // Split at the last colon: "host:7000" gives "host" and 7000. Without a colon, substr
            // takes the whole text and the port stays as it was.
            const size_t colon = v->rfind(':');
            o.join_address = v->substr(0, colon);
            // "host:" fails here, since the empty text after the colon is no number.
            if (colon != std::string::npos && !parse_int(v->substr(colon + 1), 1, 65535, n))
                error = "--join takes host[:port]";
            else if (colon != std::string::npos) o.port = static_cast<int>(n);
            if (o.join_address.empty() || o.join_address.size() > 253) error = "--join takes host[:port]";
        } else if (a == "--port") {
            auto v = value(i, a);
            if (!v) break;
            if (!parse_int(*v, 1, 65535, n)) error = "--port takes 1 to 65535";
            else o.port = static_cast<int>(n);
        } else if (a == "--name") {
            auto v = value(i, a);
            if (!v) break;
            o.name = v->substr(0, 64);
        } else if (a == "--replay") {
            auto v = value(i, a);
            if (!v) break;
            o.replay_path = *v;
        } else if (a == "--lesson") {
            auto v = value(i, a);
            if (!v) break;
            // Counted from 1 on the line and from 0 in the field, so 7 is stored as 6 and -1
            // remains free to mean no lesson.
            if (!parse_int(*v, 1, 7, n)) error = "--lesson takes a lesson number 1 to 7";
            else o.lesson = static_cast<int>(n) - 1;
        } else if (a == "--sandbox") {
            o.sandbox = true;
        } else {
            error = "unknown option " + a.substr(0, 64);
        }
    }
    // Options given on the line win over the settings file.
    for (const auto& [k, v] : given.items()) o.settings[k] = v;
    // --map wins: the settings' type is read only while map_type is still -1. A type outside 0 to
    // 10 is passed over without an error.
    if (o.map_type < 0 && o.settings.contains("map_type") && o.settings["map_type"].is_number_integer()) {
        const auto t = o.settings["map_type"].get<int64_t>();
        if (t >= 0 && t <= 10) o.map_type = static_cast<int>(t);
    }
    if (error.empty() && o.host && !o.join_address.empty()) error = "--host and --join exclude each other";
    if (error.empty() && (o.lesson >= 0 || o.sandbox) &&
        ((o.lesson >= 0 && o.sandbox) || o.headless || o.host || !o.join_address.empty() || !o.replay_path.empty()))
        error = "--lesson and --sandbox start one offline practice match in a window";
    // A run that has an input record, a replay, or a hosted or joined match is exempt; what
    // remains is a local match with nobody at the keys.
    if (error.empty() && o.headless && o.input_path.empty() && o.replay_path.empty() && !o.host &&
        o.join_address.empty()) {
        // Without a record every seat is a computer player's.
        const int seats = o.settings.contains("players") && o.settings["players"].is_number_integer()
                              ? static_cast<int>(o.settings["players"].get<int64_t>())
                              : 2;
        std::vector<int64_t> bots;
        if (o.settings.contains("bots") && o.settings["bots"].is_array())
            for (const auto& b : o.settings["bots"])
                if (b.is_number_integer()) bots.push_back(b.get<int64_t>());
        // Stops at the first seat without a bot: with --players 3 and --bots 0,2 the message names
        // seat 1. Bots listed beyond the last seat are not looked at.
        for (int s = 0; s < seats && error.empty(); ++s)
            if (std::find(bots.begin(), bots.end(), s) == bots.end())
                error = "--headless needs --input <record>, or --bots naming every seat (seat " + std::to_string(s) +
                        " has no computer player)";
    }
    if (error.empty() && !o.record_path.empty() && (!o.headless || !o.input_path.empty()))
        error = "--record works with a headless match of computer players only";
    return o;
}

}  // namespace qel

/*
 * Turns script text into a list of checked steps, or into one message saying what is wrong.
 * read_file() bounds the file before loading it and hands the text to parse(), which walks the
 * JSON list and gives each entry to parse_step(). That finds the action in a table, refuses fields
 * the action does not take, then checks the values by kind. The cause is written where the fault
 * is found, and parse() puts the step's number in front. The first fault ends the parse, so a
 * caller gets the whole list or nothing.
 */
#include "platform/script/ScriptParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace qel {

namespace {

using nlohmann::json;
using Kind = ScriptStep::Kind;

// One row per action. Unused option slots are null, so code that walks them must test for null
// before comparing.
struct Action {
    const char* verb;
    Kind kind;
    // The options the action takes beside its own field.
    std::array<const char*, 2> options;
};

// Verbs are matched byte for byte, so "Click" names no action. A new row also needs a case in
// parse_step() and in the runner's _play(), and a place in the "names no action" message.
constexpr std::array<Action, 13> ACTIONS = {{
    {"wait", Kind::WAIT, {nullptr, nullptr}},
    {"wait_for", Kind::WAIT_FOR, {"frames", "in"}},
    {"click", Kind::CLICK, {"button", "in"}},
    {"hover", Kind::HOVER, {"in", nullptr}},
    {"press", Kind::PRESS, {nullptr, nullptr}},
    {"hold", Kind::HOLD, {nullptr, nullptr}},
    {"release", Kind::RELEASE, {nullptr, nullptr}},
    {"move", Kind::MOVE, {"in", nullptr}},
    {"type", Kind::TYPE, {nullptr, nullptr}},
    {"resize", Kind::RESIZE, {nullptr, nullptr}},
    {"screenshot", Kind::SCREENSHOT, {nullptr, nullptr}},
    {"check_layout", Kind::CHECK_LAYOUT, {nullptr, nullptr}},
    {"quit", Kind::QUIT, {nullptr, nullptr}},
}};

struct NamedButton {
    const char* name;
    int button;
};

// Names must be in lower case, since mouse_button() lowers what it is given and then compares
// exactly.
constexpr std::array<NamedButton, 7> BUTTONS = {{
    {"mouse left", MouseButton::LEFT},
    {"mouse right", MouseButton::RIGHT},
    {"mouse middle", MouseButton::MIDDLE},
    {"wheel up", MouseButton::WHEEL_UP},
    {"wheel down", MouseButton::WHEEL_DOWN},
    {"wheel left", MouseButton::WHEEL_LEFT},
    {"wheel right", MouseButton::WHEEL_RIGHT},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A field name from the file, safe to print.
std::string shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 32)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return s.size() > 32 ? out + "..." : out;
}

bool is_wheel(int button) { return button >= MouseButton::WHEEL_UP && button <= MouseButton::WHEEL_RIGHT; }

// A string of 1 to `max` bytes without control characters.
bool text_field(const json& v, size_t max, std::string& out, std::string& why, const char* what) {
    if (!v.is_string()) {
        why = std::string(what) + " must be a string";
        return false;
    }
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty() || s.size() > max) {
        why = std::string(what) + " must hold 1 to " + std::to_string(max) + " bytes";
        return false;
    }
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // count as below 0x20 and be refused.
    if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        why = std::string(what) + " holds a control character";
        return false;
    }
    out = s;
    return true;
}

// Takes an integer from lo to hi, both included, and writes out only on success. A number written
// as 600.0 is stored as floating point and refused. hi must not be negative, as it is cast to
// unsigned below.
bool whole(const json& v, long long lo, long long hi, int& out) {
    if (!v.is_number_integer()) return false;
    // Large values are caught while still unsigned: 18446744073709551615 would turn into -1 as a
    // long long and could pass a range that reaches below zero.
    if (v.is_number_unsigned() && v.get<json::number_unsigned_t>() > static_cast<json::number_unsigned_t>(hi))
        return false;
    const long long n = v.get<long long>();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

bool pair_of(const json& v, double bound, Vector2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    // NaN compares false with everything, so the bound tests alone would let it through. Testing
    // the doubles before the casts also keeps a value like 1e300, which no float can hold, from
    // being narrowed.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > bound || std::fabs(y) > bound) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Plain names joined by "/": letters, digits, '-', '_' and '.', never "." or
// "..", ending in ".png".
bool screenshot_path(const std::string& path, std::string& why) {
    // front() needs a path that is not empty, which text_field() ensures before the call. The loop
    // below would report a leading slash only as an empty part.
    if (path.front() == '/') {
        why = "the screenshot path must be relative to the script's folder";
        return false;
    }
    if (path.size() < 5 || lower(path.substr(path.size() - 4)) != ".png") {
        why = "the screenshot path must end in .png";
        return false;
    }
    size_t start = 0;
    // For "shots/a.png", 11 bytes long, the first turn finds the slash at 5, checks "shots" and
    // sets start to 6. The next finds no slash, so min() turns npos into 11; "a.png" is checked
    // and start becomes 12, which ends the loop.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            why = "the screenshot path may not hold empty, \".\" or \"..\" parts";
            return false;
        }
        for (char c : part)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.')) {
                why = "the screenshot path may hold letters, digits, '-', '_', '.' and '/' only";
                return false;
            }
        start = slash + 1;
    }
    return true;
}

}  // namespace

// Asks Key::name() about codes 1 to 255 and returns the first whose name matches, so the lowest
// code wins if two share a name.
int ScriptParser::key_code(std::string_view name) {
    const std::string want = lower(name);
    if (want.empty()) return 0;
    for (int code = 1; code < 256; ++code) {
        const std::string n = Key::name(code);
        // Names starting with "Key " are passed over, so no script can reach a key by such a name.
        if (n.empty() || n.rfind("Key ", 0) == 0) continue;
        if (lower(n) == want) return code;
    }
    return 0;
}

int ScriptParser::mouse_button(std::string_view name) {
    const std::string want = lower(name);
    for (const NamedButton& b : BUTTONS)
        if (want == b.name) return b.button;
    return 0;
}

// Works in two passes, because a field can be judged only once the action is known, and the
// action's field need not come first. Type tests precede the reads, as reading a JSON value as the
// wrong type throws.
std::optional<ScriptStep> ScriptParser::parse_step(const json& j, std::string& why) {
    if (!j.is_object()) {
        why = "a step must be an object naming one action";
        return std::nullopt;
    }
    const Action* action = nullptr;
    // The search goes on after a match so that a second action is noticed: {"wait": 5, "click":
    // "Save"} is refused instead of one of them being dropped.
    for (const auto& [key, value] : j.items()) {
        (void)value;
        for (const Action& a : ACTIONS) {
            if (key != a.verb) continue;
            if (action) {
                why = std::string("names two actions, ") + action->verb + " and " + a.verb;
                return std::nullopt;
            }
            action = &a;
        }
    }
    if (!action) {
        why =
            "names no action (wait, wait_for, click, hover, press, hold, release, move, type, resize, "
            "screenshot, check_layout or quit)";
        return std::nullopt;
    }
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const bool known = key == action->verb || std::any_of(action->options.begin(), action->options.end(),
                                                              [&key](const char* o) { return o && key == o; });
        if (!known) {
            why = std::string(action->verb) + " takes no field \"" + shown(key) + "\"";
            return std::nullopt;
        }
    }
    ScriptStep s;
    s.kind = action->kind;
    s.verb = action->verb;
    // Indexing a const JSON object needs a key that exists; the first pass found this one in j.
    const json& v = j[action->verb];
    const std::string frames_range = " 1 to " + std::to_string(MAX_STEP_FRAMES);
    switch (s.kind) {
        case Kind::WAIT:
            if (!whole(v, 1, MAX_STEP_FRAMES, s.frames)) {
                why = "wait takes a whole number of frames," + frames_range;
                return std::nullopt;
            }
            break;
        case Kind::WAIT_FOR:
        case Kind::CLICK:
        case Kind::HOVER:
            if (!text_field(v, MAX_TEXT_BYTES, s.target, why, (s.verb + " (a widget's name or text)").c_str()))
                return std::nullopt;
            if (j.contains("in")) {
                std::string in;
                if (!(j["in"].is_string() && ((in = j["in"].get<std::string>()) == "window" || in == "hud"))) {
                    why = "in takes \"window\" or \"hud\"";
                    return std::nullopt;
                }
                s.hud = in == "hud";
            }
            if (s.kind == Kind::WAIT_FOR) {
                s.frames = DEFAULT_WAIT_FOR_FRAMES;
                if (j.contains("frames") && !whole(j["frames"], 1, MAX_STEP_FRAMES, s.frames)) {
                    why = "frames takes a whole number," + frames_range;
                    return std::nullopt;
                }
            }
            if (s.kind == Kind::CLICK) {
                s.input = ScriptStep::Input::MOUSE_BUTTON;
                s.code = MouseButton::LEFT;
                if (j.contains("button")) {
                    const json& b = j["button"];
                    const std::string name = b.is_string() ? lower(b.get<std::string>()) : std::string();
                    s.code = name == "left"     ? MouseButton::LEFT
                             : name == "right"  ? MouseButton::RIGHT
                             : name == "middle" ? MouseButton::MIDDLE
                                                : 0;
                    // Zero means no match, whether the name is unknown or the value is no string,
                    // so button codes must not be zero.
                    if (!s.code) {
                        why = "button takes \"left\", \"right\" or \"middle\"";
                        return std::nullopt;
                    }
                }
            }
            break;
        case Kind::PRESS:
        case Kind::HOLD:
        case Kind::RELEASE: {
            if (!text_field(v, MAX_TEXT_BYTES, s.target, why, (s.verb + " (a key or mouse button)").c_str()))
                return std::nullopt;
            if (const int button = mouse_button(s.target)) {
                s.input = ScriptStep::Input::MOUSE_BUTTON;
                s.code = button;
                // The runner sends a notch as press and release before one frame, so there is no
                // held state for hold or release to act on.
                if (is_wheel(button) && s.kind != Kind::PRESS) {
                    why = "a wheel notch is pressed, never held or released";
                    return std::nullopt;
                }
            } else if (const int key = key_code(s.target)) {
                s.input = ScriptStep::Input::KEY;
                s.code = key;
            } else {
                why = "no key or mouse button is called \"" + shown(s.target) + "\"";
                return std::nullopt;
            }
            break;
        }
        case Kind::MOVE: {
            std::string in = "window";
            if (j.contains("in") &&
                !(j["in"].is_string() && ((in = j["in"].get<std::string>()) == "window" || in == "arena"))) {
                why = "in takes \"window\" or \"arena\"";
                return std::nullopt;
            }
            s.arena = in == "arena";
            const float bound = s.arena ? MAX_ARENA_COORD : MAX_WINDOW_COORD;
            // Arena points may be negative, window points may not: [-10, 5] passes with "in":
            // "arena" and is refused without it. pair_of() comes first because the sign test reads
            // s.point.
            if (!pair_of(v, bound, s.point) || (!s.arena && (s.point.x < 0 || s.point.y < 0))) {
                why = s.arena ? "move takes [x, y] within " + std::to_string(int(bound)) + " of the arena's origin"
                              : "move takes [x, y] in window units, 0 to " + std::to_string(int(bound));
                return std::nullopt;
            }
            break;
        }
        case Kind::TYPE:
            if (!text_field(v, MAX_TEXT_BYTES, s.target, why, "type (the text)")) return std::nullopt;
            break;
        case Kind::RESIZE: {
            const bool ok = v.is_array() && v.size() == 2 && whole(v[0], MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, s.width) &&
                            whole(v[1], MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, s.height);
            if (!ok) {
                why = "resize takes [width, height], each " + std::to_string(MIN_WINDOW_SIDE) + " to " +
                      std::to_string(MAX_WINDOW_SIDE);
                return std::nullopt;
            }
            break;
        }
        case Kind::SCREENSHOT:
            if (!text_field(v, MAX_PATH_BYTES, s.target, why, "screenshot (a path)") || !screenshot_path(s.target, why))
                return std::nullopt;
            break;
        case Kind::CHECK_LAYOUT:
        case Kind::QUIT:
            // false is refused too, so {"quit": false} is an error and not a step that does
            // nothing.
            if (!v.is_boolean() || !v.get<bool>()) {
                why = s.verb + " takes true";
                return std::nullopt;
            }
            break;
    }
    return s;
}

std::optional<std::vector<ScriptStep>> ScriptParser::parse(std::string_view text, std::string& error) {
    if (text.size() > MAX_FILE_BYTES) {
        error = "the script is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return std::nullopt;
    }
    JsonLimits limits;
    limits.max_bytes = MAX_FILE_BYTES;
    // The deepest valid script nests three levels: the list, a step's object and a pair such as
    // [x, y].
    limits.max_depth = 8;
    const std::optional<json> doc = Json::parse(text, limits, "script");
    if (!doc) {
        error = "the script is not valid JSON";
        return std::nullopt;
    }
    if (!doc->is_array()) {
        error = "the script must be a JSON list of steps";
        return std::nullopt;
    }
    if (doc->empty() || doc->size() > MAX_STEPS) {
        error = "the script must hold 1 to " + std::to_string(MAX_STEPS) + " steps";
        return std::nullopt;
    }
    std::vector<ScriptStep> steps;
    steps.reserve(doc->size());
    long long frames = 0;
    for (size_t i = 0; i < doc->size(); ++i) {
        std::string why;
        std::optional<ScriptStep> step = parse_step((*doc)[i], why);
        if (!step) {
            error = "step " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        }
        // wait_for counts with its full limit even though it may end sooner, so the total is the
        // longest the waits can take. Six waits of 36000 reach exactly 216000 and pass; a wait of
        // 1 as step 7 is refused. Frames spent by other actions are not counted.
        if (step->kind == Kind::WAIT || step->kind == Kind::WAIT_FOR) frames += step->frames;
        if (frames > MAX_TOTAL_FRAMES) {
            error = "step " + std::to_string(i + 1) + ": the script's waits add up to more than " +
                    std::to_string(MAX_TOTAL_FRAMES) + " frames";
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}

std::optional<std::vector<ScriptStep>> ScriptParser::read_file(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the script " + path.string();
        return std::nullopt;
    }
    if (size > MAX_FILE_BYTES) {
        error = "the script is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return std::nullopt;
    }
    // The limit is passed again because the file can grow after its size was taken.
    const std::optional<std::string> text = Files::read(path, MAX_FILE_BYTES);
    if (!text) {
        error = "cannot read the script " + path.string();
        return std::nullopt;
    }
    return parse(*text, error);
}

}  // namespace qel

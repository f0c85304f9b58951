/*
 * Stores which keys and mouse buttons trigger each action, as lists of codes in the settings file,
 * and copies them into the input map. Changes go one way: edit alters the file, then apply loads
 * it again and rewrites the bindings, so what is in force is what was stored. An action without a
 * usable saved entry falls back to its defaults in ACTIONS. A code is a single int: a key code as
 * it is, a mouse button offset by MOUSE_CODE, or 0 for none.
 */
#include "presentation/Keybinds.h"

#include <algorithm>

#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

// The name is both the entry in the settings file and the action in the input map, so a renamed
// action no longer finds its saved keys. Zeros are empty slots. A new row needs the array size
// raised too.
const std::array<Keybinds::Action, 14> Keybinds::ACTIONS = {{
    {"move_left", "Walk left", {Key::Z, 0, 0}},
    {"move_right", "Walk right", {Key::X, 0, 0}},
    {"long_jump", "Long jump", {Key::ENTER, Key::LEFT_CTRL, 0}},
    {"high_jump", "High jump", {Key::LEFT_SHIFT, Key::BACKSPACE, 0}},
    {"camera_left", "Camera left", {Key::LEFT, Key::A, 0}},
    {"camera_right", "Camera right", {Key::RIGHT, Key::D, 0}},
    {"camera_up", "Camera up", {Key::UP, Key::W, 0}},
    {"camera_down", "Camera down", {Key::DOWN, Key::S, 0}},
    {"detower", "Leave tower", {Key::E, 0, 0}},
    {"turn_around", "Turn around", {Key::F, 0, 0}},
    {"far_flash", "Far Arcane Flash (hold)", {Key::LEFT_ALT, 0, 0}},
    {"skip_turn", "Skip turn", {Key::Q, 0, 0}},
    {"next_unit", "Next unit", {Key::N, Key::C, Key::TAB}},
    {"open_chat", "Chat", {Key::T, 0, 0}},
}};

const std::array<int, 3> Keybinds::MOUSE_BINDABLE = {MouseButton::MIDDLE, MouseButton::BACK, MouseButton::FORWARD};

namespace {

// Borrowed, not owned: a map set here must outlive its use. Null means the shared map.
InputMap* g_map = nullptr;
std::filesystem::path g_path;

bool is_camera(std::string_view action) {
    return std::find(Keybinds::CAMERA_ACTIONS.begin(), Keybinds::CAMERA_ACTIONS.end(), action) !=
           Keybinds::CAMERA_ACTIONS.end();
}

ConfigFile load_settings() {
    ConfigFile cfg;
    const auto path = Keybinds::settings_path();
    // Without a path the config stays empty, so every action reads as its defaults.
    if (!path.empty()) cfg.load(path);
    return cfg;
}

// The saved list of an action, cleaned; nothing when there is no usable entry.
std::optional<std::vector<int>> saved(const ConfigFile& cfg, std::string_view action) {
    // No value means "use the defaults", while an empty list means "no keys", so an action saved
    // without keys does not get its defaults back.
    if (!cfg.has(Keybinds::SECTION, action)) return std::nullopt;
    const nlohmann::json v = cfg.get_json(Keybinds::SECTION, action);
    if (!v.is_array()) {
        Log::warn("KEYS ", "the saved keys of ", action, " are not a list; its defaults apply");
        return std::nullopt;
    }
    std::vector<int> out;
    for (const nlohmann::json& e : v) {
        // The type is tested first because get would throw on a string, for example. Reading 64
        // bits lets is_bindable judge a huge number before it is cast to int.
        const bool whole = e.is_number_integer() || e.is_number_unsigned();
        if (!whole || !Keybinds::is_bindable(e.get<int64_t>())) {
            Log::warn("KEYS ", "dropping a saved key of ", action, " that is no key: ", e.dump());
            continue;
        }
        // Entries dropped above do not count towards the limit.
        if (out.size() == static_cast<size_t>(Keybinds::SLOTS)) {
            Log::warn("KEYS ", "dropping saved keys of ", action, " past the third");
            break;
        }
        out.push_back(static_cast<int>(e.get<int64_t>()));
    }
    return out;
}

// The list in force for an action. Camera defaults give way to keys saved for other actions: with
// A saved for move_left and no entry for camera_left, the defaults LEFT and A shrink to LEFT.
// Defaults of the other actions are not thinned this way, and a saved camera list is taken as it
// stands.
std::vector<int> current(const ConfigFile& cfg, std::string_view action) {
    if (auto s = saved(cfg, action)) return *s;
    std::vector<int> d = Keybinds::defaults(action);
    if (is_camera(action) && cfg.has_section(Keybinds::SECTION)) {
        for (const Keybinds::Action& other : Keybinds::ACTIONS) {
            if (other.name == action) continue;
            const auto taken = saved(cfg, other.name);
            if (!taken) continue;
            d.erase(std::remove_if(d.begin(), d.end(),
                                   [&](int c) { return std::find(taken->begin(), taken->end(), c) != taken->end(); }),
                    d.end());
        }
    }
    return d;
}

void save_list(ConfigFile& cfg, std::string_view action, const std::vector<int>& list) {
    std::vector<int64_t> out;
    for (int c : list) {
        if (out.size() == static_cast<size_t>(Keybinds::SLOTS)) break;
        out.push_back(c);
    }
    cfg.set_ints(Keybinds::SECTION, action, out);
}

// Without a settings path `change` is not run at all, so callers must not count on its side
// effects.
bool edit(const std::function<void(ConfigFile&)>& change) {
    const auto path = Keybinds::settings_path();
    if (path.empty()) {
        Log::warn("KEYS ", "no user data folder: bindings are not saved");
        return false;
    }
    return ConfigFile::edit(path, change);
}

}  // namespace

void Keybinds::set_input_map(InputMap* map) { g_map = map; }
void Keybinds::set_settings_path(std::filesystem::path path) { g_path = std::move(path); }
std::filesystem::path Keybinds::settings_path() {
    return g_path.empty() ? UserPaths::user_path("settings.cfg") : g_path;
}
InputMap& Keybinds::_map() { return g_map ? *g_map : InputMap::shared(); }

const Keybinds::Action* Keybinds::find(std::string_view action) {
    for (const Action& a : ACTIONS)
        if (a.name == action) return &a;
    return nullptr;
}

bool Keybinds::is_bindable(int64_t code) {
    if (code >= MOUSE_CODE) {
        const int64_t b = code - MOUSE_CODE;
        return std::find(MOUSE_BINDABLE.begin(), MOUSE_BINDABLE.end(), b) != MOUSE_BINDABLE.end();
    }
    // The range is checked before the cast, so an oversized number cannot wrap round into a valid
    // key code.
    if (code <= 0 || code > (int64_t{1} << 27)) return false;
    const int c = static_cast<int>(code);
    // A key must also have a name, which gives key_name something to show for it.
    return (Key::is_physical(c) || Key::is_layout(c)) && !Key::name(c).empty();
}

int Keybinds::code_of(const InputEvent& event) {
    // The physical code comes first, so a binding follows the key's place on the keyboard; the
    // layout code serves when there is none.
    if (const KeyInput* k = event.as_key()) return k->physical != 0 ? k->physical : k->key;
    if (const MouseButtonInput* b = event.as_mouse_button())
        if (std::find(MOUSE_BINDABLE.begin(), MOUSE_BINDABLE.end(), b->button) != MOUSE_BINDABLE.end())
            return MOUSE_CODE + b->button;
    return 0;
}

bool Keybinds::is_held(int code) {
    if (code == 0) return false;
    if (is_mouse(code)) return _map().is_mouse_button_held(code - MOUSE_CODE);
    return _map().is_key_held(code);
}

std::vector<int> Keybinds::defaults(std::string_view action) {
    std::vector<int> out;
    if (const Action* a = find(action))
        for (int c : a->defaults)
            if (c != 0) out.push_back(c);
    return out;
}

std::vector<int> Keybinds::keys(std::string_view action) { return current(load_settings(), action); }

void Keybinds::set_keys(std::string_view action, const std::vector<int>& list) {
    if (!find(action)) {
        Log::warn("KEYS ", "no rebindable action ", action);
        return;
    }
    // Unlike bind, this neither takes the keys from other actions nor tests them; codes that are
    // no keys are dropped when the list is loaded.
    edit([&](ConfigFile& cfg) { save_list(cfg, action, list); });
    apply();
}

// Moves a code to the action and returns the label of the action that lost it, or an empty string.
// If several held it, the last in table order is named.
std::string Keybinds::bind(std::string_view action, int slot, int code) {
    if (!find(action) || slot < 0 || slot >= SLOTS || !is_bindable(code)) {
        Log::warn("KEYS ", "refusing to bind ", code, " to ", action, " slot ", slot);
        return "";
    }
    std::string lost;
    edit([&](ConfigFile& cfg) {
        // A key held by default is taken away too, by saving the shortened list. From the
        // defaults, binding E to skip_turn in slot 1 saves an empty list for detower, returns
        // "Leave tower" and stores Q, E.
        for (const Action& other : ACTIONS) {
            if (other.name == action) continue;
            std::vector<int> list = current(cfg, other.name);
            auto it = std::find(list.begin(), list.end(), code);
            if (it == list.end()) continue;
            list.erase(std::remove(list.begin(), list.end(), code), list.end());
            save_list(cfg, other.name, list);
            lost = std::string(other.label);
        }
        std::vector<int> own = current(cfg, action);
        // Removing the code first keeps it from standing in the list twice. Zeros then pad the
        // list up to the slot and are stripped again: Z alone with K for slot 2 becomes Z, 0, K
        // and then Z, K, so K ends up in slot 1.
        own.erase(std::remove(own.begin(), own.end(), code), own.end());
        while (static_cast<int>(own.size()) <= slot) own.push_back(0);
        own[static_cast<size_t>(slot)] = code;
        own.erase(std::remove(own.begin(), own.end(), 0), own.end());
        save_list(cfg, action, own);
    });
    apply();
    return lost;
}

void Keybinds::clear_slot(std::string_view action, int slot) {
    if (!find(action) || slot < 0 || slot >= SLOTS) return;
    edit([&](ConfigFile& cfg) {
        std::vector<int> own = current(cfg, action);
        // Later keys move up: clearing slot 0 of N, C, TAB leaves C, TAB.
        if (slot < static_cast<int>(own.size())) own.erase(own.begin() + slot);
        save_list(cfg, action, own);
    });
    apply();
}

void Keybinds::reset_all() {
    // With the section gone, saved finds no entries and current answers from the table.
    edit([](ConfigFile& cfg) { cfg.erase_section(SECTION); });
    apply();
}

void Keybinds::apply() {
    InputMap& map = _map();
    const ConfigFile cfg = load_settings();
    for (const Action& a : ACTIONS) {
        map.add_action(a.name);
        // Clearing first lets apply run again and again without piling up bindings. Only these two
        // kinds are cleared; the map's other kinds are left alone.
        map.clear_bindings(a.name, BindingKind::KEY);
        map.clear_bindings(a.name, BindingKind::MOUSE_BUTTON);
        for (int c : current(cfg, a.name)) {
            if (c == 0) continue;
            map.add_binding(a.name, is_mouse(c) ? InputBinding::mouse_button(c - MOUSE_CODE) : InputBinding::key(c));
        }
    }
}

void Keybinds::install_packaged_map(InputMap& map) {
    const std::pair<const char*, InputBinding> fixed[] = {
        {"fire", InputBinding::mouse_button(MouseButton::LEFT)},
        {"cancel_aim", InputBinding::mouse_button(MouseButton::RIGHT)},
        {"aim_up", InputBinding::key(Key::PAGE_UP)},
        {"aim_down", InputBinding::key(Key::PAGE_DOWN)},
        {MENU_CANCEL, InputBinding::key(Key::ESCAPE)},
    };
    for (const auto& [action, binding] : fixed) {
        map.add_action(action);
        map.add_binding(action, binding);
    }
    // apply writes to the map that _map returns, so `map` takes that place for one call and the
    // previous setting is then put back.
    InputMap* was = g_map;
    g_map = &map;
    apply();
    g_map = was;
}

std::string Keybinds::key_name(int code) {
    if (code == 0) return "";
    if (is_mouse(code)) {
        switch (code - MOUSE_CODE) {
            case MouseButton::MIDDLE: return "Middle mouse";
            case MouseButton::BACK: return "Mouse back";
            case MouseButton::FORWARD: return "Mouse forward";
            default: return "Mouse " + std::to_string(code - MOUSE_CODE);
        }
    }
    // The label is preferred, with the key's name as the fallback when there is none.
    std::string shown = Key::label(code);
    return shown.empty() ? Key::name(code) : shown;
}

// Names the first key only, and gives "?" for an action that has none.
std::string Keybinds::label_of(std::string_view action) {
    const std::vector<int> k = keys(action);
    return k.empty() ? "?" : key_name(k.front());
}

}  // namespace qel

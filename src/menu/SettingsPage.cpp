/*
 * Shows the current look, size and sound settings as rows of buttons and lists, and changes them
 * when pressed. The page keeps no copy of any value: a handler reads the setting from UiKit,
 * MenuScaler, AudioManager or ShotWhoosh, works out the next value, writes it back and then has
 * the rows made anew. Row texts are fixed when built, so a change shows only after _build, or
 * after reload where the owner has set it. The static helpers hold the ordering, rounding and
 * naming, and need no page.
 */
#include "menu/SettingsPage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "presentation/AudioManager.h"
#include "presentation/ShotWhoosh.h"
#include "presentation/MenuScaler.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"
#include "ui/UiLookTables.h"

namespace qel {

namespace {

// Starts with "match", so the list is never empty, which after() depends on.
std::vector<std::string> theme_order() {
    std::vector<std::string> keys = {"match"};
    for (const auto& t : UiLookTables::UI_THEMES) keys.emplace_back(t.key);
    return keys;
}

// Sky keys come first and map keys second, so cycling runs through the skies before the arena
// pictures.
std::vector<std::string> backdrop_order() {
    std::vector<std::string> keys;
    for (const auto& b : UiLookTables::BACKDROPS) keys.emplace_back(b.key);
    for (const auto& b : UiLookTables::MAP_BACKDROPS) keys.emplace_back(b.key);
    return keys;
}

// The order must hold at least one key, since front() is the fallback. With {a, b, c}, a gives b,
// c wraps to a, and a key that is not listed also gives a, so an outdated stored choice gets back
// into the cycle.
std::string after(const std::vector<std::string>& order, const std::string& current) {
    auto it = std::find(order.begin(), order.end(), current);
    if (it == order.end() || it + 1 == order.end()) return order.front();
    return *(it + 1);
}

// Rounds instead of cutting off: 1.15 * 100 comes out just under 115 in floating point and would
// otherwise read 114%.
std::string percent(double v) { return std::to_string(static_cast<int>(std::lround(v * 100.0))) + "%"; }

}  // namespace

std::string SettingsPage::next_theme(const std::string& current) { return after(theme_order(), current); }

std::string SettingsPage::theme_label(const std::string& key) {
    if (key == UiLookTables::MATCH) return "Like the backdrop";
    const UiThemeEntry* t = UiLookTables::theme(key);
    return t ? std::string(t->label) : key;
}

std::string SettingsPage::backdrop_label(const std::string& key) {
    // Arena pictures carry their own label, while a sky has only its key, so the map table is
    // asked first.
    if (const MapBackdrop* b = UiLookTables::map(key)) return std::string(b->label);
    // The empty key leaves here too, so label[0] below is a real character.
    if (!UiLookTables::sky(key) || key.empty()) return key;
    std::string label = key;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

std::string SettingsPage::next_backdrop(const std::string& current) { return after(backdrop_order(), current); }

double SettingsPage::stepped(double value, double delta, double lo, double hi) {
    // NaN would pass through clamp unchanged, so a value that is not finite restarts from lo
    // before the delta is added: NaN with delta 0.1 and range 0..1 gives 0.1.
    if (!std::isfinite(value)) value = lo;
    const double v = std::clamp(value + delta, lo, hi);
    // Rounding keeps repeated steps from drifting: 0.7 + 0.1 is slightly under 0.8 in floating
    // point and is stored as 0.8.
    return std::round(v * 100.0) / 100.0;
}

SettingsPage::SettingsPage() {
    set_name("SettingsPage");
    // Outside a tree audio() gives null, so this first build ends before the sound heading.
    // on_enter_tree repeats it once the singleton can be found.
    _build();
}

AudioManager* SettingsPage::audio() const {
    SceneTree* t = tree();
    return t ? t->singleton_as<AudioManager>("AudioManager") : nullptr;
}

// The volumes are known once the page stands in the program's tree.
void SettingsPage::on_enter_tree() {
    VBoxContainer::on_enter_tree();
    _build();
}

// Both handlers hold their own copy of step, since the parameter is gone by the time a button is
// pressed. They pass only a direction, -1 or 1; the size of the step is up to the callback.
void SettingsPage::_row(const std::string& text, std::function<void(int)> step) {
    auto* row = add(std::make_unique<HBoxContainer>());
    row->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    auto* less = row->add(UiKit::button("-", 15));
    less->pressed.connect(this, [step] { step(-1); });
    auto* more = row->add(UiKit::button("+", 15));
    more->pressed.connect(this, [step] { step(1); });
    row->add(UiKit::label(text, 15))->set_v_size_flags(SizeFlags::SHRINK_CENTER);
}

std::string SettingsPage::size_row_text(size_t row) {
    if (row >= UiKit::TEXT_SIZES.size()) return {};
    const TextSizeRow& r = UiKit::TEXT_SIZES[row];
    return std::string(r.label) + " (" + percent(r.factor) + ")";
}

// The comparison is strict, so a tie keeps the earlier row: with factors 1.0 and 1.5, a scale of
// 1.25 picks 1.0. A stored scale that matches no row exactly still gets a selection.
size_t SettingsPage::size_row_of(double scale) {
    size_t best = 0;
    for (size_t i = 1; i < UiKit::TEXT_SIZES.size(); ++i)
        if (std::abs(UiKit::TEXT_SIZES[i].factor - scale) < std::abs(UiKit::TEXT_SIZES[best].factor - scale)) best = i;
    return best;
}

void SettingsPage::_size_choice(const std::string& text, double scale, std::function<void(size_t)> choose) {
    auto* row = add(std::make_unique<HBoxContainer>());
    row->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    auto* name = row->add(UiKit::label(text, 15));
    name->set_h_size_flags(SizeFlags::EXPAND_FILL);
    name->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    std::vector<std::string> items;
    // Items are added in TEXT_SIZES order, so the index the list reports is the row number itself.
    for (size_t i = 0; i < UiKit::TEXT_SIZES.size(); ++i) items.push_back(size_row_text(i));
    auto* pick = row->add(UiKit::option(items, static_cast<int>(size_row_of(scale))));
    pick->set_name(text);
    pick->item_selected.connect(this, [choose](int i) {
        // A negative index means no row, and cast to size_t it would turn into a huge number.
        if (i >= 0) choose(static_cast<size_t>(i));
    });
}

// Frees every child and makes the rows again from the stored settings, so pointers to earlier rows
// must not be kept across a call.
void SettingsPage::_build() {
    while (!children().empty()) children().back()->free_now();
    add(UiKit::label("Looks", 18, UiKit::TEXT, true));
    add(UiKit::button("Interface colour: " + theme_label(UiKit::ui_theme_choice()), 15))->pressed.connect(this, [this] {
        cycle_theme();
    });
    add(UiKit::button("Backdrop: " + backdrop_label(UiKit::backdrop()), 15))->pressed.connect(this, [this] {
        cycle_backdrop();
    });
    _size_choice("Text size", UiKit::text_scale(), [this](size_t row) { choose_text_size(row); });
    _size_choice("Chat text size", UiKit::chat_scale(), [this](size_t row) { choose_chat_size(row); });
    _row("Menu size " + percent(MenuScaler::menu_size()), [this](int d) { step_menu_size(d); });
    AudioManager* sound = audio();
    // Leaves out the whole sound part, the whoosh switch included, although that switch does not
    // go through AudioManager.
    if (!sound) return;
    add(UiKit::label("Sound", 18, UiKit::TEXT, true));
    _row("Music " + percent(sound->get_volume()), [this](int d) { step_music(d); });
    _row("Effects " + percent(sound->get_sfx_volume()), [this](int d) { step_effects(d); });
    add(UiKit::button(whoosh_text(ShotWhoosh::whoosh_enabled()), 15))->pressed.connect(this, [this] {
        toggle_whoosh();
    });
}

std::string SettingsPage::whoosh_text(bool on) { return std::string("Whoosh sounds: ") + (on ? "on" : "off"); }

void SettingsPage::toggle_whoosh() {
    ShotWhoosh::set_whoosh_enabled(!ShotWhoosh::whoosh_enabled());
    _build();
}

// Compares the theme in force, not the choice. Going from "match" to the very theme the backdrop
// already gives changes only the button's text, so rebuilding this page is enough; a real change
// of colour needs reload for the other widgets.
void SettingsPage::cycle_theme() {
    const std::string before = UiKit::ui_theme();
    UiKit::set_ui_theme(next_theme(UiKit::ui_theme_choice()));
    if (UiKit::ui_theme() != before && reload) reload();
    else _build();
}

void SettingsPage::cycle_backdrop() {
    // Must be read before set_backdrop, which can change the theme in force.
    const std::string before = UiKit::ui_theme();
    UiKit::set_backdrop(next_backdrop(UiKit::backdrop()), tree());
    // Under "match" the colour in force follows the backdrop.
    if (UiKit::ui_theme() != before && reload) reload();
    else _build();
}

// Calls reload even when the same row is picked again, as nothing here compares the old scale with
// the new one.
void SettingsPage::choose_text_size(size_t row) {
    if (row >= UiKit::TEXT_SIZES.size()) return;
    UiKit::set_text_scale(UiKit::TEXT_SIZES[row].factor);
    if (reload) reload();
    else if (SceneTree* t = tree()) t->call_deferred(this, [this] { _build(); });
}

// The new scale is stored even outside a tree, but the rows are then not rebuilt.
void SettingsPage::choose_chat_size(size_t row) {
    if (row >= UiKit::TEXT_SIZES.size()) return;
    UiKit::set_chat_scale(UiKit::TEXT_SIZES[row].factor);
    // Built again after the choice's own signal is done with the list.
    if (SceneTree* t = tree()) t->call_deferred(this, [this] { _build(); });
}

void SettingsPage::step_menu_size(int direction) {
    MenuScaler::set_menu_size(stepped(MenuScaler::menu_size(), direction * MenuScaler::STEP, MenuScaler::MENU_SIZE_MIN,
                                      MenuScaler::MENU_SIZE_MAX));
    // Applies the new size to the tree before this page builds its rows again.
    if (SceneTree* t = tree()) MenuScaler::apply_all(*t);
    _build();
}

void SettingsPage::step_music(int direction) {
    AudioManager* sound = audio();
    if (!sound) return;
    // At the ends the volume stays put: 1.0 with direction 1 is clamped back to 1.0.
    sound->set_music_volume(stepped(sound->get_volume(), direction * VOLUME_STEP, 0.0, 1.0));
    _build();
}

void SettingsPage::step_effects(int direction) {
    AudioManager* sound = audio();
    if (!sound) return;
    sound->set_sfx_volume(stepped(sound->get_sfx_volume(), direction * VOLUME_STEP, 0.0, 1.0));
    _build();
}

}  // namespace qel

#include "menu/SettingsPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "presentation/AudioManager.h"
#include "presentation/MenuScaler.h"
#include "ui/UiKit.h"
#include "ui/UiLookTables.h"

namespace qel {

namespace {

std::vector<std::string> theme_order() {
    std::vector<std::string> keys = {"match"};
    for (const auto& t : UiLookTables::UI_THEMES) keys.emplace_back(t.key);
    return keys;
}

std::vector<std::string> backdrop_order() {
    std::vector<std::string> keys;
    for (const auto& b : UiLookTables::BACKDROPS) keys.emplace_back(b.key);
    for (const auto& b : UiLookTables::MAP_BACKDROPS) keys.emplace_back(b.key);
    return keys;
}

std::string after(const std::vector<std::string>& order, const std::string& current) {
    auto it = std::find(order.begin(), order.end(), current);
    if (it == order.end() || it + 1 == order.end()) return order.front();
    return *(it + 1);
}

std::string percent(double v) { return std::to_string(static_cast<int>(std::lround(v * 100.0))) + "%"; }

}  // namespace

std::string SettingsPage::next_theme(const std::string& current) { return after(theme_order(), current); }

std::string SettingsPage::next_backdrop(const std::string& current) { return after(backdrop_order(), current); }

double SettingsPage::stepped(double value, double delta, double lo, double hi) {
    if (!std::isfinite(value)) value = lo;
    const double v = std::clamp(value + delta, lo, hi);
    return std::round(v * 100.0) / 100.0;
}

SettingsPage::SettingsPage() {
    set_name("SettingsPage");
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

void SettingsPage::_row(const std::string& text, std::function<void(int)> step) {
    auto* row = add(std::make_unique<HBoxContainer>());
    auto* less = row->add(UiKit::button("-", 15));
    less->pressed.connect(this, [step] { step(-1); });
    auto* more = row->add(UiKit::button("+", 15));
    more->pressed.connect(this, [step] { step(1); });
    row->add(UiKit::label(text, 15));
}

void SettingsPage::_build() {
    while (!children().empty()) children().back()->free_now();
    add(UiKit::label("Looks", 18, UiKit::TEXT, true));
    add(UiKit::button("Interface colour: " + UiKit::ui_theme_choice(), 15))->pressed.connect(this, [this] {
        cycle_theme();
    });
    add(UiKit::button("Backdrop: " + UiKit::backdrop(), 15))->pressed.connect(this, [this] { cycle_backdrop(); });
    _row("Text size " + percent(UiKit::text_scale()), [this](int d) { step_text_size(d); });
    _row("Chat text size " + percent(UiKit::chat_scale()), [this](int d) { step_chat_size(d); });
    _row("Menu size " + percent(MenuScaler::menu_size()), [this](int d) { step_menu_size(d); });
    AudioManager* sound = audio();
    if (!sound) return;
    add(UiKit::label("Sound", 18, UiKit::TEXT, true));
    _row("Music " + percent(sound->get_volume()), [this](int d) { step_music(d); });
    _row("Effects " + percent(sound->get_sfx_volume()), [this](int d) { step_effects(d); });
}

void SettingsPage::cycle_theme() {
    const std::string before = UiKit::ui_theme();
    UiKit::set_ui_theme(next_theme(UiKit::ui_theme_choice()));
    if (UiKit::ui_theme() != before && reload) reload();
    else _build();
}

void SettingsPage::cycle_backdrop() {
    const std::string before = UiKit::ui_theme();
    UiKit::set_backdrop(next_backdrop(UiKit::backdrop()), tree());
    // Under "match" the colour in force follows the backdrop.
    if (UiKit::ui_theme() != before && reload) reload();
    else _build();
}

void SettingsPage::step_text_size(int direction) {
    UiKit::set_text_scale(stepped(UiKit::text_scale(), direction * SIZE_STEP, UiKit::SCALE_MIN, UiKit::SCALE_MAX));
    if (reload) reload();
    else _build();
}

void SettingsPage::step_chat_size(int direction) {
    UiKit::set_chat_scale(stepped(UiKit::chat_scale(), direction * SIZE_STEP, UiKit::SCALE_MIN, UiKit::SCALE_MAX));
    _build();
}

void SettingsPage::step_menu_size(int direction) {
    MenuScaler::set_menu_size(stepped(MenuScaler::menu_size(), direction * MenuScaler::STEP, MenuScaler::MENU_SIZE_MIN,
                                      MenuScaler::MENU_SIZE_MAX));
    if (SceneTree* t = tree()) MenuScaler::apply_all(*t);
    _build();
}

void SettingsPage::step_music(int direction) {
    AudioManager* sound = audio();
    if (!sound) return;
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

/*
 * Builds one row per seat and keeps it current: setup fills bars and labels under the same seat
 * index and binds that index to the player's hp_changed signal, so on_hp_changed finds the row
 * without needing the player.
 */
#include "presentation/HealthBars.h"

#include <memory>
#include <string>

#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StyleBoxFlat.h"
#include "units/Player.h"

namespace qel {

HealthBars::HealthBars() : VBoxContainer("HealthBars") {
    set_position({10, 10});
    add_theme_constant_override("separation", 4);
    set_mouse_filter(MouseFilter::IGNORE);
}

// Meant to run once: a further call would append more rows, while the seat numbers bound to the
// signals would start at 0 again.
void HealthBars::setup(const std::vector<Player*>& players) {
    for (size_t seat = 0; seat < players.size(); ++seat) {
        Player* p = players[seat];
        // A null player still gets a row, red and with a bar at 0 of 1, so that later seats keep
        // their index.
        const Color colour = p ? p->player_color : Color(1, 0, 0);
        auto* row = make_child<HBoxContainer>("Row" + std::to_string(seat));
        row->add_theme_constant_override("separation", 6);
        row->set_mouse_filter(MouseFilter::IGNORE);
        auto* name = row->make_child<Label>("P" + std::to_string(seat + 1));
        name->add_theme_color_override("font_color", colour);
        name->set_custom_minimum_size({26, 0});
        name->set_mouse_filter(MouseFilter::IGNORE);
        auto* bar = row->make_child<ProgressBar>();
        bar->set_show_percentage(false);
        bar->set_custom_minimum_size({120, 18});
        bar->set_mouse_filter(MouseFilter::IGNORE);
        auto fill = std::make_shared<StyleBoxFlat>();
        fill->bg_color = colour;
        fill->set_corner_radius_all(2);
        auto back = std::make_shared<StyleBoxFlat>();
        back->bg_color = Color(0.15f, 0.15f, 0.15f, 0.8f);
        back->set_corner_radius_all(2);
        bar->add_theme_stylebox_override("fill", fill);
        bar->add_theme_stylebox_override("background", back);
        bar->set_max(p ? p->MAX_HP : 1);
        // Health is read directly only while the row is built; later changes arrive through the
        // signal.
        bar->set_value(p ? p->hp : 0);
        auto* value = row->make_child<Label>(std::to_string(p ? p->hp : 0));
        value->add_theme_font_size_override("font_size", 13);
        value->set_mouse_filter(MouseFilter::IGNORE);
        bars.push_back(bar);
        labels.push_back(value);
        if (p) p->hp_changed.connect(this, &HealthBars::on_hp_changed, static_cast<int>(seat));
    }
}

void HealthBars::on_hp_changed(int hp, int max_hp, int seat) {
    // bars and labels grow together in setup, so one range check covers both.
    if (seat < 0 || seat >= static_cast<int>(bars.size())) return;
    bars[static_cast<size_t>(seat)]->set_max(max_hp);
    bars[static_cast<size_t>(seat)]->set_value(hp);
    labels[static_cast<size_t>(seat)]->set_text(std::to_string(hp));
}

}  // namespace qel

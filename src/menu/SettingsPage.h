#pragma once
// The look, size and sound choices of the settings tab: the interface
// colour (one of the themes, or "match" to follow the backdrop), the menu
// backdrop (a sky or an arena picture), the text size of the menus and of
// the chat (one of the kit's five TEXT_SIZES rows each), the menu size, the music and effects volumes, and whether
// flying shots play their flight sound ("Whoosh sounds"). Each choice
// is stored at once; a change of text size or of the colour in force builds the screen again (reload), since widgets
// take their look when they are made.

#include <functional>
#include <string>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class AudioManager;
class Label;

class SettingsPage : public VBoxContainer {
public:
    static constexpr double VOLUME_STEP = 0.1;

    SettingsPage();
    // The program's music and volumes, from the tree's singleton (none: the volume rows are left out).
    AudioManager* audio() const;

    std::function<void()> reload;

    // The choice after `current` in the offered order (wrapping round).
    static std::string next_theme(const std::string& current);
    static std::string next_backdrop(const std::string& current);
    // The names the choices show: a theme's label ("Iron"; "Like the backdrop"
    // for "match"), a backdrop's ("Grassy Hills"; a sky's key with a capital:
    // "Midnight"); an unknown key as it is.
    static std::string theme_label(const std::string& key);
    static std::string backdrop_label(const std::string& key);
    // `value` moved by `delta`, kept in lo..hi and on whole steps of 1/100.
    static double stepped(double value, double delta, double lo, double hi);
    // "Large (115%)": a TEXT_SIZES row as the choice shows it.
    static std::string size_row_text(size_t row);
    // The row whose factor is nearest the scale.
    static size_t size_row_of(double scale);

    void cycle_theme();
    void cycle_backdrop();
    // A row of TEXT_SIZES (out of range: nothing).
    void choose_text_size(size_t row);
    void choose_chat_size(size_t row);
    void step_menu_size(int direction);
    void step_music(int direction);
    void step_effects(int direction);
    // The flight sounds' switch, kept in the settings file.
    void toggle_whoosh();
    // "Whoosh sounds: on" or "... off": the switch's button.
    static std::string whoosh_text(bool on);

protected:
    void on_enter_tree() override;

private:
    void _build();
    void _row(const std::string& text, std::function<void(int)> step);
    void _size_choice(const std::string& text, double scale, std::function<void(size_t)> choose);
};

}  // namespace qel

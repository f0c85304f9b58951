#pragma once
// The look, size and sound choices of the settings tab: the interface
// colour (one of the themes, or "match" to follow the backdrop), the menu
// backdrop (a sky or an arena picture), the text size of the menus and of
// the chat, the menu size, and the music and effects volumes. Each choice is
// stored at once; a change of text size or of the colour in force builds the
// screen again (reload), since widgets take their look when they are made.

#include <functional>
#include <string>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class AudioManager;
class Label;

class SettingsPage : public VBoxContainer {
public:
    static constexpr double SIZE_STEP = 0.05;
    static constexpr double VOLUME_STEP = 0.1;

    SettingsPage();
    // The program's music and volumes, from the tree's singleton (none: the volume rows are left out).
    AudioManager* audio() const;

    std::function<void()> reload;

    // The choice after `current` in the offered order (wrapping round).
    static std::string next_theme(const std::string& current);
    static std::string next_backdrop(const std::string& current);
    // `value` moved by `delta`, kept in lo..hi and on whole steps of 1/100.
    static double stepped(double value, double delta, double lo, double hi);

    void cycle_theme();
    void cycle_backdrop();
    void step_text_size(int direction);
    void step_chat_size(int direction);
    void step_menu_size(int direction);
    void step_music(int direction);
    void step_effects(int direction);

protected:
    void on_enter_tree() override;

private:
    void _build();
    void _row(const std::string& text, std::function<void(int)> step);
};

}  // namespace qel

#pragma once
// The spellbook editor as a screen: the page and the drawn view over it,
// the presets dialog with each preset's spells in a strip, and, run on its
// own rather than embedded in the main menu, the menu's drifting star
// backdrop, a "Back" link to the menu and the view 40 pixels lower.

#include <functional>
#include <memory>

#include "platform/ui/Control.h"
#include "progression/SpellbookPage.h"

namespace qel {

class Button;
class ClassicSpellbookView;
class PresetsDialog;

class SpellbookScreen : public Control {
public:
    static constexpr float OWN_SCREEN_TOP = 40.0f;
    static constexpr int BACK_SIZE = 17;

    explicit SpellbookScreen(bool embedded = true, std::function<bool()> staff_offered = {});
    ~SpellbookScreen() override;

    const bool embedded;
    SpellbookPage page;
    // Own screen: the "Back" link returns to the main menu.
    std::function<void()> back_to_menu;

    // Asks again whether the staff switch is offered (after a role change).
    void refresh_staff();
    PresetsDialog* open_presets();

    ClassicSpellbookView* view() const { return _view; }
    Button* back_link() const { return _back; }
    Control* stars() const { return _stars; }

protected:
    void on_process(double delta) override;

private:
    std::function<bool()> _staff_offered;
    ClassicSpellbookView* _view = nullptr;
    Button* _back = nullptr;
    Control* _stars = nullptr;
};

}  // namespace qel

#pragma once
// The two shared themes, built in code from the kit's palette, fonts and
// painted frames: the menu theme (scenes laid out by hand and the match's
// pause menu; widgets pick its variations by name) and the popup theme, the
// project-wide default that styles every popup menu and tooltip. Built
// under the interface colour in force, so their painted boxes come out
// tinted; UiKit::retint_theme takes fresh boxes from here.

#include <memory>

#include "platform/ui/Theme.h"

namespace qel {

class Button;

class UiThemeBuilder {
public:
    static std::shared_ptr<Theme> build();
    static std::shared_ptr<Theme> build_popups();
    // The two themes of the process, built on first use; the popup theme is
    // installed as the project theme.
    static const std::shared_ptr<Theme>& menu_theme();
    static const std::shared_ptr<Theme>& popup_theme();
    static void reset_shared();

    // The states, font colours, font and size of a factory button copied
    // into a variation of a theme.
    static void _copy_button(Theme& theme, const char* variation, const Button& button);
};

}  // namespace qel

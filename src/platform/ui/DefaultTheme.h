#pragma once
// The built-in theme every lookup ends in: a plain dark look with every item
// the widgets ask for, so a widget without any theme still draws sensibly.
// Its fonts are the DejaVu faces of the system font folder.

#include "platform/ui/Theme.h"

namespace qel {

class DefaultTheme {
public:
    static constexpr int FONT_SIZE = 16;
    static constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";

    static const Theme& get();

private:
    static void _build(Theme& theme);
};

}  // namespace qel

#pragma once
// The match's touch controls. For now only the rule of whether a match shows
// them, which the menus' scaling and the pause menu ask too.

namespace qel {

class TouchControls {
public:
    static constexpr const char* ENV = "QEL_TOUCH";

    // QEL_TOUCH set and not empty: on unless "0". Otherwise the "touch" entry
    // of section "ui" of the settings: "on", "off", or anything else (the
    // default "auto") for on exactly on a mobile device.
    static bool wanted();
};

}  // namespace qel

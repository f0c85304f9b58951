#pragma once
// Escape as the way back or out, whichever way the keyboard reports it: by
// its physical key, or by the layout's Escape where the device gives no
// physical code (some remote desktops and input methods).

namespace qel {

struct KeyInput;

class EscapeKey {
public:
    static bool is(const KeyInput& key);
};

}  // namespace qel

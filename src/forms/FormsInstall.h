#pragma once
// Connects the flame form's rules to the match and the combat side, and
// registers the flame entities by their records' names: once at start-up.

namespace qel {

class FormsInstall {
public:
    static void install();
};

}  // namespace qel

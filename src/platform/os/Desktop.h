#pragma once
// Handing things to the user's desktop.

#include <string>

namespace qel {

class Desktop {
public:
    // Opens an existing folder in the desktop's file manager (xdg-open, the
    // absolute path as its one argument). False with a log line when the
    // folder does not exist or the opener cannot start; the opener's own
    // result is not awaited.
    static bool open_folder(const std::string& path);
};

}  // namespace qel

#pragma once
// The client's one window: titled, cleared to the game's backdrop colour and
// known to the interface kit. Both the menu and a match started from the
// command line open it this way.

namespace qel {

class GlFrameLoop;

class GameWindow {
public:
    // False, with one line on standard error, when no window could be opened.
    static bool open(GlFrameLoop& loop, bool hidden);
};

}  // namespace qel

/*
 * Opens the frame loop's window and, only once that has worked, sets its clear colour and hands
 * its address to the interface kit.
 */
#include "GameWindow.h"

#include <cstdio>

#include "platform/gfx/gl/GlFrameLoop.h"
#include "ui/UiKit.h"

namespace qel {

bool GameWindow::open(GlFrameLoop& loop, bool hidden) {
    WindowSettings ws;
    ws.title = "Qel";
    ws.hidden = hidden;
    if (!loop.open(ws)) {
        std::fprintf(stderr, "qel: no window could be opened\n");
        return false;
    }
    loop.set_clear_color(Color(0.31f, 0.47f, 0.47f));
    UiKit::attach_window(&loop.window());
    return true;
}

}  // namespace qel

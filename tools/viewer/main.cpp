// Opens a window on an arena so a person can try the drawing backend:
// the wheel zooms, a right or middle drag or the arrow keys pan, a left
// click digs a disc.
//
//   qel-viewer <arena.png>
//   qel-viewer --map <type 0..10> <seed> [--content <dir>]
//   ... [--dig <x>,<y>]... [--screenshot <out.png>]
//
// --dig digs at a world point before the first frame; --screenshot draws
// one frame, saves it and quits (for scripted runs).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArenaView.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"

using namespace qel;

int main(int argc, char** argv) {
    std::string png, content = "/nonexistent-qel-content", screenshot;
    int type = -1;
    long long seed = 0;
    std::vector<Vector2> digs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--map" && i + 2 < argc) {
            type = std::atoi(argv[++i]);
            seed = std::atoll(argv[++i]);
        } else if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg == "--dig" && i + 1 < argc) {
            float x = 0, y = 0;
            if (std::sscanf(argv[++i], "%f,%f", &x, &y) == 2) digs.push_back({x, y});
        } else if (arg[0] != '-') {
            png = arg;
        }
    }
    if (png.empty() && type < 0) {
        std::fprintf(stderr, "usage: %s <arena.png> | --map <type> <seed> [--content <dir>] [--dig x,y]... "
                             "[--screenshot out.png]\n", argv[0]);
        return 2;
    }

    SceneTree tree;
    GlFrameLoop loop(tree);
    WindowSettings settings;
    settings.title = "Qel arena viewer";
    settings.hidden = !screenshot.empty();
    if (!loop.open(settings)) return 1;
    loop.set_clear_color(Color(0.31f, 0.47f, 0.47f));

    auto* view = tree.root()->make_child<ArenaView>(TextureRegistry::shared());
    if (!(type >= 0 ? view->load_map(type, seed, content) : view->load_png(png))) return 1;
    GlWindow& window = loop.window();
    view->fit_to({static_cast<float>(window.width()), static_cast<float>(window.height())});
    for (Vector2 d : digs) view->dig_at_world(d);

    // The view takes the input no other handler took.
    auto* router = tree.root()->make_child<InputRouter>();
    router->add_pre_widget_hook([view](InputEvent& e) { view->handle(e); }, view);
    loop.set_router(router);
    if (!screenshot.empty()) {
        loop.capture_next_frame();
        loop.frame(1.0 / 60);
        return ImageIO::save_png(screenshot, loop.captured()) ? 0 : 1;
    }
    while (loop.frame()) {
    }
    return 0;
}

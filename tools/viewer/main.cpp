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

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArenaView.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageIO.h"
#include "platform/input/sdl/SdlInputReader.h"
#include "platform/scene/FrameDriver.h"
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

    GlWindow window;
    WindowSettings settings;
    settings.title = "Qel arena viewer";
    settings.hidden = !screenshot.empty();
    if (!window.open(settings)) return 1;
    GlCanvasRenderer renderer;
    if (!renderer.init()) return 1;

    SceneTree tree;
    auto* view = tree.root()->make_child<ArenaView>(TextureRegistry::shared());
    if (!(type >= 0 ? view->load_map(type, seed, content) : view->load_png(png))) return 1;
    view->fit_to({static_cast<float>(window.width()), static_cast<float>(window.height())});
    for (Vector2 d : digs) view->dig_at_world(d);

    SdlInputReader reader;
    FrameDriver driver(tree);
    while (window.poll_events([&](const SDL_Event& e) {
        reader.set_window_size(window.width(), window.height());
        for (const InputEvent& in : reader.read(e)) view->handle(in);
    })) {
        driver.frame();
        const Vector2 viewport{static_cast<float>(window.width()), static_cast<float>(window.height())};
        renderer.set_content_scale(static_cast<float>(window.pixel_width()) / window.width());
        const CanvasFrame frame = CanvasFrameBuilder::build(tree, viewport);
        renderer.begin_screen(window.pixel_width(), window.pixel_height(), Color(0.31f, 0.47f, 0.47f));
        renderer.draw_frame(frame);
        if (!screenshot.empty()) return ImageIO::save_png(screenshot, renderer.read_pixels()) ? 0 : 1;
        window.swap();
    }
    return 0;
}

/*
 * Fills a viewport's hook table with closures that act on one window or on SDL directly, then
 * keeps the viewport's size in step with the window's. The overload taking a frame loop does the
 * same for the loop's window, then gives the loop a source that reads the viewport's current
 * mapping each time it is asked.
 */
#include "platform/ui/backend/GlWindowHooks.h"

#include <SDL.h>

#include <map>

#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

SDL_SystemCursor system_cursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::ARROW: return SDL_SYSTEM_CURSOR_ARROW;
        case CursorShape::IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::POINTING_HAND: return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::MOVE: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::HSIZE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::VSIZE: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::FORBIDDEN: return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added shape; a value matching no case gets the arrow.
    return SDL_SYSTEM_CURSOR_ARROW;
}

void set_cursor(CursorShape shape) {
    // Cursors are made once per shape and kept for the process.
    static std::map<int, SDL_Cursor*> cursors;
    const SDL_SystemCursor id = system_cursor(shape);
    // A reference into the map, so a cursor made below is stored at once. If SDL fails to make it,
    // the slot stays null, the pointer keeps its current cursor and the next request tries again.
    SDL_Cursor*& c = cursors[static_cast<int>(id)];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
}

}  // namespace

void GlWindowHooks::install(UiViewport& vp, GlWindow& window) {
    WindowHooks& h = vp.hooks();
    h.set_fullscreen = [&window](bool on) { window.set_fullscreen(on); };
    h.is_fullscreen = [&window] { return window.is_fullscreen(); };
    h.start_text_input = [](Rect2 caret) {
        SDL_Rect r{static_cast<int>(caret.position.x), static_cast<int>(caret.position.y),
                   static_cast<int>(caret.size.x), static_cast<int>(caret.size.y)};
        SDL_SetTextInputRect(&r);
        // The rectangle is passed on at every call, but input is started only when inactive, so a
        // moving caret does not restart it.
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    };
    h.stop_text_input = [] { SDL_StopTextInput(); };
    h.get_clipboard = [] { return GlWindow::clipboard_text(); };
    h.set_clipboard = [](const std::string& text) { GlWindow::set_clipboard_text(text); };
    h.set_cursor = [](CursorShape shape) { set_cursor(shape); };
    // The signal below reports later changes only, so the present size is set here first.
    vp.set_window_size({static_cast<float>(window.width()), static_cast<float>(window.height())});
    window.resized.connect(&vp, [&vp](int width, int height) {
        vp.set_window_size({static_cast<float>(width), static_cast<float>(height)});
    });
}

void GlWindowHooks::install(UiViewport& vp, GlFrameLoop& loop) {
    install(vp, loop.window());
    NodeRef<UiViewport> ref = &vp;
    loop.set_placement_source([ref]() -> std::optional<CanvasPlacement> {
        // Null once the viewport is gone; the loop then gets no placement.
        const UiViewport* v = ref.get();
        if (!v) return std::nullopt;
        const ContentScale::Mapping& m = v->mapping();
        return CanvasPlacement{m.logical_size, m.transform()};
    });
}

}  // namespace qel

#pragma once
// One hidden window per test program, of the size its first caller asks;
// tests that need it skip when none can be opened (no display, no GL 3.3).

#include <gtest/gtest.h>

#include "platform/gfx/gl/GlWindow.h"

namespace qel::test {

inline GlWindow* shared_window(int width = 320, int height = 240) {
    static GlWindow window;
    static bool tried = false;
    if (!tried) {
        tried = true;
        WindowSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.vsync = false;
        window.open(s);
    }
    if (!window.is_open()) return nullptr;
    window.make_current();
    return &window;
}

}  // namespace qel::test

#define QEL_REQUIRE_WINDOW(var)                                                  \
    ::qel::GlWindow* var = ::qel::test::shared_window();                         \
    if (!var) GTEST_SKIP() << "no display or no OpenGL 3.3: window tests skip"

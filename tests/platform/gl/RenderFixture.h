/*
 * Gives each drawing test a fresh renderer, font library and set of registries, while the GL
 * window beneath them is shared by the whole program. A test calls `begin` to get a cleared
 * target, draws, and checks the resulting image with `pixel_near`.
 */
#pragma once
// A renderer on the shared test window with private registries, helpers to
// read pixels with a tolerance, and the folder screenshots are saved in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/image/ImageIO.h"

namespace qel::test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a fatal failure in `SetUp` keeps the test body from running, so bodies can use
        // `renderer` without a null check.
        if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: drawing tests skip";
        fonts = std::make_unique<FontLibrary>(textures, font_registry);
        renderer = std::make_unique<GlCanvasRenderer>(textures, shaders, *fonts);
        ASSERT_TRUE(renderer->init());
    }

    // A render target of w x h, cleared and made current.
    TextureHandle begin(int w, int h, Color clear = Color::black()) {
        TextureHandle t = renderer->create_render_target(w, h);
        // EXPECT rather than ASSERT, because gtest's fatal macros need a function that returns
        // void.
        EXPECT_TRUE(t.valid());
        renderer->begin_target(t, clear);
        return t;
    }

    static std::filesystem::path artefact(const std::string& name) {
        auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "gl";
        std::filesystem::create_directories(dir);
        return dir / name;
    }

    // Members are destroyed in reverse order: renderer, then fonts, then the registries they were
    // built with. Keep the registries first.
    TextureRegistry textures;
    ShaderRegistry shaders;
    FontRegistry font_registry;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<GlCanvasRenderer> renderer;
};

// Alpha isn't compared. With the default tolerance a wanted 255 accepts 252 but not 251.
inline ::testing::AssertionResult pixel_near(const Image& img, int x, int y, int r, int g, int b, int tolerance = 3) {
    const Color8 p = img.get_pixel(x, y);
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << ", " << int(p.g)
                                         << ", " << int(p.b) << "; wanted " << r << ", " << g << ", " << b;
}

}  // namespace qel::test

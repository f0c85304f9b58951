// The looks' materials headless: the parameter names the shader files read,
// the outline's rim rule, the blur's bounds, and a missing shader file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/io/UserPaths.h"
#include "presentation/LookShaders.h"

namespace qel {
namespace {

// LookShaders keeps what it loaded in static state, so it is reset after the content root is set
// and again after the test. Setting the root each time also undoes the change the missing-file
// test makes.
struct LookShadersTest : ::testing::Test {
    void SetUp() override {
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        LookShaders::reset();
    }
    void TearDown() override { LookShaders::reset(); }
};

// The rim is each channel & 127: 200 gives 72, 128 gives 0, and 100 stays. Alpha is not masked but
// set to 255, as the seat with alpha 40 shows.
TEST_F(LookShadersTest, RimKeepsTheLowSevenBitsOfEachChannel) {
    struct Case {
        Color8 seat, rim;
    };
    const Case cases[] = {{{200, 100, 255, 255}, {72, 100, 127, 255}},
                          {{128, 127, 0, 40}, {0, 127, 0, 255}},
                          {{255, 255, 255, 255}, {127, 127, 127, 255}}};
    for (const Case& c : cases) EXPECT_EQ(LookShaders::rim_colour(c.seat), c.rim);
    const ShaderMaterial m = LookShaders::tower_outline(Color::from_rgba8(200, 100, 255));
    // get_if gives null both for a missing parameter and for one of another type, so the check
    // below must come before the dereference.
    const Color* rim = std::get_if<Color>(m.param("rim_color"));
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(*rim, Color::from_rgba8(72, 100, 127));
}

TEST_F(LookShadersTest, EveryShaderFileLoadsAndEveryMaterialNamesItsParameters) {
    const ClassicRecolour::Palette p;
    struct Case {
        ShaderMaterial m;
        std::vector<const char*> params;
    };
    const Case cases[] = {
        {LookShaders::classic_recolour(p, true),
         {"primary_color", "secondary_color", "hair_color", "skin_color", "halve"}},
        {LookShaders::layered_colour(p), {"primary_color", "secondary_color", "hair_color", "skin_color"}},
        {LookShaders::tower_outline(Color::white()), {"fill_color", "rim_color"}},
        {LookShaders::alpha_glow(Color::white()), {"glow_color"}},
        {LookShaders::tint_mix(Color::white()), {"tint_color"}},
        {LookShaders::sea_shading(Color::white(), 1, 2), {"top_color", "row_from", "row_to"}},
        {LookShaders::backdrop_blur(1), {"blur_amount"}},
        {LookShaders::sky_gradient(Color::white(), Color::black()), {"top_color", "bottom_color"}},
        {LookShaders::terrain_neutral(), {}},
        {LookShaders::arcane_tint(), {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.m.shader.valid());
        const ShaderSource* src = ShaderRegistry::shared().source(c.m.shader);
        ASSERT_NE(src, nullptr);
        // Equal counts, with each listed name found below, mean the material sets no parameter
        // beyond the list.
        EXPECT_EQ(c.m.params.size(), c.params.size()) << src->name;
        for (const char* name : c.params) {
            EXPECT_NE(c.m.param(name), nullptr) << src->name << " " << name;
            // Looks for the name in the shader's own text, which catches a parameter renamed on
            // one side only.
            EXPECT_NE(src->fragment.find(name), std::string::npos) << src->name << " reads no " << name;
        }
    }
}

TEST_F(LookShadersTest, BlurIsBoundedAndNotANumberIsSharp) {
    // The range is 0 to 5, so -2 becomes 0 and 9 becomes 5. Infinity gives 0 and not 5, so values
    // that are not finite must be caught before the clamp.
    const std::pair<float, float> cases[] = {{1.0f, 1.0f}, {-2.0f, 0.0f}, {9.0f, 5.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    for (auto [in, want] : cases)
        EXPECT_EQ(std::get<float>(*LookShaders::backdrop_blur(in).param("blur_amount")), want);
}

TEST_F(LookShadersTest, AMissingShaderFileGivesAnInvalidHandleOnce) {
    // Asked twice so that the repeated request for a path that failed is covered as well.
    EXPECT_FALSE(LookShaders::shader("shaders/no_such_look.glsl").valid());
    EXPECT_FALSE(LookShaders::shader("shaders/no_such_look.glsl").valid());
    UserPaths::set_content_root(std::filesystem::temp_directory_path() / "qel-no-content");
    // Drops what was loaded from the earlier root; a remembered sky shader could otherwise still
    // come back valid.
    LookShaders::reset();
    EXPECT_FALSE(LookShaders::sky_gradient(Color::white(), Color::black()).shader.valid());
}

}  // namespace
}  // namespace qel

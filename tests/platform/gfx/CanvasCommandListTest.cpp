/*
 * Checks what CanvasCommandList records for drawing and state calls, and what it refuses. Calls
 * append variants to one ordered list, which the tests read back by index with std::get, so both
 * the position and the kind of a command are verified. Drawing and state changes share that list,
 * since a state command affects the drawing that follows it. Bad arguments must leave the list
 * untouched and log a single warning, while empty text is dropped without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// The values are arbitrary but must differ from a default-made handle, which the draw calls
// refuse.
constexpr TextureHandle TEX{7};
constexpr FontHandle FONT{3};

TEST(CanvasCommandList, RecordsEveryKindInCallOrderWithItsArguments) {
    CanvasCommandList list;
    const Color red{1, 0, 0, 1};
    list.draw_line({0, 0}, {10, 0}, red, 2.0f, true);
    // A single colour is stored as a list of one rather than copied out per point, as the size
    // check below shows.
    list.draw_polyline({{0, 0}, {1, 1}, {2, 0}}, red);
    // Four points make two separate segments, so two colours means one per segment.
    list.draw_multiline_colors({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {red, Color::white()}, 3.0f);
    list.draw_arc({5, 5}, 4.0f, 0.0f, 3.0f, 16, red, 1.5f);
    list.draw_circle({1, 2}, 3.0f, red, false, 1.0f, true);
    list.draw_rect({1, 2, 3, 4}, red, false, 2.0f);
    list.draw_polygon({{0, 0}, {4, 0}, {0, 4}}, {red, Color::white(), Color::black()});
    TextureDrawOptions opt;
    opt.flip_h = true;
    opt.rotation = 0.5f;
    opt.filter = TextureFilter::NEAREST;
    opt.modulate = Color{1, 1, 1, 0.5f};
    list.draw_texture_rect_region(TEX, {0, 0, 32, 32}, {16, 0, 16, 16}, opt);
    list.draw_nine_slice(TEX, {0, 0, 100, 40}, {0, 0, 24, 24}, 8, 8, 8, 8, false);
    TextStyle style;
    style.size = 22;
    style.outline_size = 2;
    style.shadow_offset = {1, 1};
    style.shadow_color = Color::black();
    list.draw_text(FONT, {4, 20}, "Fireball", style);

    // This has to be an ASSERT: the lines below index up to c[9], and reading past the end of a
    // shorter list would be undefined behaviour.
    ASSERT_EQ(list.size(), 10u);
    const auto& c = list.commands();
    // std::get throws std::bad_variant_access if the command at this index has another kind, so a
    // wrong order fails the test here.
    const auto& line = std::get<canvas::Line>(c[0]);
    EXPECT_EQ(line.to, Vector2(10, 0));
    EXPECT_EQ(line.width, 2.0f);
    EXPECT_TRUE(line.antialiased);
    EXPECT_EQ(std::get<canvas::Polyline>(c[1]).colors.size(), 1u);
    EXPECT_EQ(std::get<canvas::Multiline>(c[2]).colors.size(), 2u);
    EXPECT_EQ(std::get<canvas::Arc>(c[3]).point_count, 16);
    EXPECT_FALSE(std::get<canvas::Circle>(c[4]).filled);
    EXPECT_EQ(std::get<canvas::RectShape>(c[5]).rect, Rect2(1, 2, 3, 4));
    EXPECT_EQ(std::get<canvas::Polygon>(c[6]).colors.size(), 3u);
    const auto& tex = std::get<canvas::TextureRect>(c[7]);
    ASSERT_TRUE(tex.source.has_value());
    EXPECT_EQ(*tex.source, Rect2(16, 0, 16, 16));
    EXPECT_TRUE(tex.flip_h);
    EXPECT_FALSE(tex.flip_v);
    EXPECT_EQ(tex.rotation, 0.5f);
    EXPECT_EQ(tex.filter, TextureFilter::NEAREST);
    EXPECT_EQ(tex.modulate.a, 0.5f);
    EXPECT_FALSE(std::get<canvas::NineSlice>(c[8]).draw_center);
    const auto& text = std::get<canvas::Text>(c[9]);
    EXPECT_EQ(text.text, "Fireball");
    EXPECT_EQ(text.size, 22);
    EXPECT_EQ(text.outline_size, 2);
    EXPECT_EQ(text.shadow_offset, Vector2(1, 1));

    // The polyline and multiline recorded above are kinds of their own and do not count as lines.
    EXPECT_EQ(list.of_kind<canvas::Line>().size(), 1u);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(CanvasCommandList, StateCommandsSitBetweenTheDrawingTheyAffect) {
    CanvasCommandList list;
    ShaderMaterial glow;
    glow.shader = ShaderHandle{2};
    glow.set_param("strength", 0.5f).set_param("tint", Color{1, 0, 0, 1});
    list.set_blend_mode(BlendMode::ADD);
    list.set_material(glow);
    list.set_clip_rect({0, 0, 50, 50});
    list.draw_rect({0, 0, 10, 10}, Color::white());
    // Clearing records a command of the same kind as setting, with an empty optional. It therefore
    // keeps its place after the rectangle, at index 4, and ends the clip for what is drawn later.
    list.clear_clip_rect();
    list.clear_material();
    list.set_blend_mode(BlendMode::MIX);
    list.draw_texture(TEX, {5, 5}, {16, 16});

    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(std::get<canvas::SetBlend>(list.commands()[0]).mode, BlendMode::ADD);
    const auto& mat = std::get<canvas::SetMaterial>(list.commands()[1]).material;
    ASSERT_TRUE(mat.has_value());
    // The lookup returns a pointer that is null for an unknown name, so it is checked before being
    // dereferenced.
    ASSERT_NE(mat->param("strength"), nullptr);
    EXPECT_EQ(std::get<float>(*mat->param("strength")), 0.5f);
    EXPECT_EQ(mat->param("missing"), nullptr);
    EXPECT_TRUE(std::get<canvas::SetClip>(list.commands()[2]).rect.has_value());
    EXPECT_FALSE(std::get<canvas::SetClip>(list.commands()[4]).rect.has_value());
    EXPECT_FALSE(std::get<canvas::SetMaterial>(list.commands()[5]).material.has_value());
    // Position (5, 5) and size (16, 16) become one target rectangle. The source stays empty
    // because no region was given, unlike draw_texture_rect_region.
    const auto& whole = std::get<canvas::TextureRect>(list.commands()[7]);
    EXPECT_FALSE(whole.source.has_value());
    EXPECT_EQ(whole.rect, Rect2(5, 5, 16, 16));
}

TEST(CanvasCommandList, UnusableCallsLogOneLineAndRecordNothing) {
    const Color c = Color::white();
    // Each case holds a label for failure messages and one call with a single thing wrong in it,
    // so that a refusal can be traced to one check. The lambdas capture the local colour by
    // reference and must run before this test returns.
    const std::vector<std::pair<const char*, std::function<void(CanvasCommandList&)>>> cases = {
        {"line through NaN", [&](auto& l) { l.draw_line({0, 0}, {NaN, 0}, c); }},
        {"line of infinite width", [&](auto& l) { l.draw_line({0, 0}, {1, 0}, c, INF); }},
        {"polyline of one point", [&](auto& l) { l.draw_polyline({{0, 0}}, c); }},
        {"polyline colour count", [&](auto& l) { l.draw_polyline_colors({{0, 0}, {1, 1}, {2, 2}}, {c, c}); }},
        {"polyline NaN width", [&](auto& l) { l.draw_polyline({{0, 0}, {1, 1}}, c, NaN); }},
        {"multiline odd points", [&](auto& l) { l.draw_multiline({{0, 0}, {1, 1}, {2, 2}}, c); }},
        {"multiline colours per point", [&](auto& l) {
             // Four points are two segments, so two colours would be accepted; four, one per
             // point, are not.
             l.draw_multiline_colors({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {c, c, c, c});
         }},
        {"arc of one point", [&](auto& l) { l.draw_arc({0, 0}, 5, 0, 1, 1, c); }},
        {"arc of too many points", [&](auto& l) {
             // One past the limit is the smallest count that must fail, so the test follows the
             // constant if it changes.
             l.draw_arc({0, 0}, 5, 0, 1, CanvasCommandList::MAX_ARC_POINTS + 1, c);
         }},
        {"arc negative radius", [&](auto& l) { l.draw_arc({0, 0}, -1, 0, 1, 8, c); }},
        {"circle NaN radius", [&](auto& l) { l.draw_circle({0, 0}, NaN, c); }},
        {"rect infinite", [&](auto& l) { l.draw_rect({0, 0, INF, 1}, c); }},
        {"polygon of two points", [&](auto& l) { l.draw_colored_polygon({{0, 0}, {1, 1}}, c); }},
        {"polygon uv count", [&](auto& l) {
             // One texture coordinate for three points is a mismatch; leaving the coordinates out
             // altogether is allowed, as in the two-point case above, which fails for its point
             // count.
             l.draw_colored_polygon({{0, 0}, {1, 0}, {0, 1}}, c, {{0, 0}}, TEX);
         }},
        {"polygon too many points", [&](auto& l) {
             l.draw_colored_polygon(std::vector<Vector2>(CanvasCommandList::MAX_POINTS + 1), c);
         }},
        {"texture without handle", [&](auto& l) { l.draw_texture(TextureHandle{}, {0, 0}, {4, 4}); }},
        {"texture NaN rotation", [&](auto& l) {
             TextureDrawOptions o;
             o.rotation = NaN;
             l.draw_texture_rect(TEX, {0, 0, 4, 4}, o);
         }},
        {"nine slice margins wider than source", [&](auto& l) {
             // The two margins of 6 add up to 12, more than the source's 10, though neither is too
             // wide alone. The margins of 1 would fit.
             l.draw_nine_slice(TEX, {0, 0, 50, 50}, {0, 0, 10, 10}, 6, 1, 6, 1);
         }},
        {"nine slice negative margin", [&](auto& l) {
             l.draw_nine_slice(TEX, {0, 0, 50, 50}, {0, 0, 10, 10}, -1, 1, 1, 1);
         }},
        {"text without font", [&](auto& l) { l.draw_text(FontHandle{}, {0, 0}, "x"); }},
        {"text size zero", [&](auto& l) {
             TextStyle s;
             s.size = 0;
             l.draw_text(FONT, {0, 0}, "x", s);
         }},
        {"text too long", [&](auto& l) {
             // The limit counts bytes, not characters; with plain 'a' the two are equal.
             l.draw_text(FONT, {0, 0}, std::string(CanvasCommandList::MAX_TEXT_BYTES + 1, 'a'));
         }},
        {"material without shader", [&](auto& l) { l.set_material(ShaderMaterial{}); }},
        {"clip NaN", [&](auto& l) { l.set_clip_rect({NaN, 0, 1, 1}); }},
    };
    for (const auto& [what, call] : cases) {
        // A fresh list and log capture per case keep one case's commands and warnings out of the
        // next one's counts.
        CanvasCommandList list;
        LogCapture log;
        call(list);
        EXPECT_TRUE(list.empty()) << what;
        // Exactly one is required, so a call that warns from two checks fails as surely as a
        // silent one.
        EXPECT_EQ(log.count(LogLevel::WARN), 1u) << what;
    }
}

TEST(CanvasCommandList, EmptyTextRecordsNothingQuietly) {
    CanvasCommandList list;
    LogCapture log;
    // The font is valid here, so the empty string alone decides the outcome. It counts as nothing
    // to draw, not as misuse.
    list.draw_text(FONT, {0, 0}, "");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.errors_and_warnings(), 0u);
}

}  // namespace
}  // namespace qel

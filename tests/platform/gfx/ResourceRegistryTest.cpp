/*
 * Checks that the font and shader registries hand out one handle per distinct source, return the
 * same handle when that source is added again, and answer unusable input with an invalid handle
 * and one warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

TEST(FontRegistry, SameSourceSameHandleEmptyRefused) {
    FontRegistry reg;
    const FontHandle a = reg.add({FontKind::TTF_FILE, "fonts/Body.ttf"});
    // The kind is part of the identity: the same path under another kind gets its own handle.
    const FontHandle b = reg.add({FontKind::SYSTEM, "fonts/Body.ttf"});
    EXPECT_TRUE(a.valid());
    EXPECT_NE(a, b);
    EXPECT_EQ(reg.add({FontKind::TTF_FILE, "fonts/Body.ttf"}), a);
    EXPECT_EQ(reg.source(b)->kind, FontKind::SYSTEM);
    LogCapture log;
    EXPECT_FALSE(reg.add({FontKind::BITMAP, ""}).valid());
    EXPECT_EQ(log.count(LogLevel::WARN), 1u);
    // Only two sources were accepted above, so this made-up id belongs to neither.
    EXPECT_FALSE(reg.is_valid(FontHandle{77}));
}

TEST(ShaderRegistry, SameTextSameHandleEmptyOrHugeRefused) {
    ShaderRegistry reg;
    const ShaderHandle a = reg.add("glow", "void main() {}");
    EXPECT_TRUE(reg.is_valid(a));
    EXPECT_EQ(reg.add("glow", "void main() {}"), a);
    // A single extra space makes it a different shader, even under the same name.
    EXPECT_NE(reg.add("glow", "void main() { }"), a);
    EXPECT_EQ(reg.source(a)->name, "glow");
    LogCapture log;
    EXPECT_FALSE(reg.add("empty", "").valid());
    // One byte past the limit, so this pins the upper bound itself and not just some very large
    // size.
    EXPECT_FALSE(reg.add("huge", std::string(ShaderRegistry::MAX_SOURCE_BYTES + 1, ' ')).valid());
    EXPECT_EQ(log.count(LogLevel::WARN), 2u);
}

}  // namespace
}  // namespace qel

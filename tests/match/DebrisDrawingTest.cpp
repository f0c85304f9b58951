// The shrine debris drawn: one cell of the sheet per piece at its pose, and
// nothing when the sheet is missing.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/DebrisPlacement.h"

namespace qel {
namespace {

// Compares the draw commands of a debris node with the poses of its pieces, index by index, so the
// commands must keep the order of the pieces. The content is set before the node is made because
// the sheet is expected right after construction. The drawing is updated after the advance, so
// commands and poses show the same moment.
TEST(DebrisDrawing, EachPieceIsItsKindsCellAtItsPose) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    DebrisNode node;
    ASSERT_TRUE(node.sheet.valid()) << "the committed sheet loads";
    node.debris.setup(500.0, 1280, 99);
    node.debris.advance(2.5);
    ASSERT_FALSE(node.debris.pieces.empty());
    ASSERT_TRUE(node.update_drawing());
    const auto& cmds = node.commands().commands();
    ASSERT_EQ(cmds.size(), node.debris.pieces.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        const auto* r = std::get_if<canvas::TextureRect>(&cmds[i]);
        ASSERT_NE(r, nullptr);
        const DebrisPose pose = node.debris.pose(node.debris.pieces[i]);
        // The pose is the middle of the piece, 32 right of and 20 below the rectangle's corner.
        EXPECT_FLOAT_EQ(r->rect.position.x + 32.0f, static_cast<float>(pose.at.x));
        EXPECT_FLOAT_EQ(r->rect.position.y + 20.0f, static_cast<float>(pose.at.y));
        ASSERT_TRUE(r->source.has_value());
        // The cells lie side by side, 64 wide: kind 2 starts at x 128.
        EXPECT_FLOAT_EQ(r->source->position.x, 64.0f * static_cast<float>(pose.kind));
        EXPECT_EQ(r->flip_h, pose.flip);
        EXPECT_FLOAT_EQ(r->rotation, static_cast<float>(pose.angle));
    }
    // No content: no sheet, nothing drawn.
    SpellLoader::set_content(nullptr);
    // A new node is needed, as the first one already holds its sheet.
    DebrisNode bare;
    bare.debris.setup(500.0, 1280, 99);
    ASSERT_TRUE(bare.update_drawing());
    EXPECT_TRUE(bare.commands().empty());
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
}

}  // namespace
}  // namespace qel

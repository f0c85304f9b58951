// Spell pictures are cached per registry: a registry made where a freed one
// stood gets its own textures, never handles that belonged to the old one.

#include <gtest/gtest.h>

#include <new>

#include "platform/gfx/TextureRegistry.h"
#include "platform/io/UserPaths.h"
#include "presentation/LookPictures.h"

namespace qel {
namespace {

constexpr const char* SHEET = "Spells/Familiars/Original/familiars.png";

TEST(LookPictures, ARegistryInAFreedOnesPlaceLoadsItsOwnTexture) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    alignas(TextureRegistry) unsigned char storage[sizeof(TextureRegistry)];
    TextureRegistry* slot = new (storage) TextureRegistry;
    const TextureHandle first = LookPictures::texture(*slot, SHEET);
    const bool first_loaded = slot->is_valid(first);
    const int width = slot->width(first), height = slot->height(first);
    EXPECT_EQ(LookPictures::texture(*slot, SHEET), first) << "the same registry keeps its texture";

    slot->~TextureRegistry();
    slot = new (storage) TextureRegistry;  // the same address
    const TextureHandle blank = slot->create_blank(3, 3);
    const TextureHandle again = LookPictures::texture(*slot, SHEET);
    const bool loaded = slot->is_valid(again);
    const int again_width = slot->width(again), again_height = slot->height(again);
    slot->~TextureRegistry();
    ASSERT_TRUE(first_loaded);
    ASSERT_TRUE(loaded);
    EXPECT_NE(again, blank);
    EXPECT_EQ(again_width, width);
    EXPECT_EQ(again_height, height);
}

}  // namespace
}  // namespace qel

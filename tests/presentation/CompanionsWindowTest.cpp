// Wendrels in towers and on wings and every familiar, on a real screen: the
// outline's rim is the seat colour's low seven bits, and a strip familiar's
// pixels are its sheet recoloured by the CPU rule. Pictures under
// test-output/looks/.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/NullLookPorts.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/FamiliarLooks.h"
#include "presentation/OutfitPictures.h"
#include "presentation/TransformPicture.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelTower.h"
#include "units/Familiars.h"

namespace qel {
namespace {

Player* wendrel(SceneTree& tree, int seat, Vec2 at, bool right) {
    auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
    p->set_player_index(seat);
    Outfit o = Outfit::from_dict(Outfit::new_player_dict());
    o.original["hat"] = 3 * seat;
    o.primary_color = Color::from_rgba8(40 * seat, 90, 200);
    p->set_outfit(o);
    p->position = at;
    p->facing_right = right;
    return p;
}

TEST(CompanionsWindow, TowersWingsAndFamiliarsDrawTheirPixels) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    OutfitPictures::reset_caches();
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 1280, 720)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    TextureRegistry& textures = TextureRegistry::shared();

    // Towers: four pictures, one seat colour each.
    const char* towers[4] = {"Stone Tower", "Clock Tower", "Ice Castle", "Sanctuary"};
    const Color8 seats[4] = {{200, 100, 255, 255}, {255, 40, 40, 255}, {60, 220, 90, 255}, {240, 200, 30, 255}};
    std::vector<WendrelLook*> in_towers;
    for (int i = 0; i < 4; ++i) {
        Player* p = wendrel(tree, i, Vec2(160.0f + 250.0f * i, 220.0f), i % 2 == 0);
        p->player_color = Color::from_rgba8(seats[i].r, seats[i].g, seats[i].b);
        auto spell = std::make_shared<Spell>();
        spell->spell_id = i == 3 ? WendrelTower::SANCTUARY_ID : 60 + i;
        spell->tower_sprite.path = std::string("Spells/Spell Texture/Towers/") + towers[i] + ".png";
        p->is_in_tower = true;
        p->tower_spell = spell;
        auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
        look->sync();
        in_towers.push_back(look);
    }
    // On wings: both sizes, both facings.
    std::vector<WendrelLook*> winged;
    for (int i = 0; i < 4; ++i) {
        Player* p = wendrel(tree, i + 2, Vec2(160.0f + 250.0f * i, 400.0f), i % 2 == 1);
        p->CHARACTER_SIZE = i < 2 ? 32 : 64;
        p->set_transform_visual("Spells/none.png", 4, 8.0, Vec2{});
        auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
        look->sync();
        winged.push_back(look);
    }
    // Every familiar, each with an owner of its own seat colour.
    auto* fam = tree.root()->make_child<Familiars>();
    const int kinds[11] = {Familiars::HARPY,        Familiars::CHERUB,   Familiars::TIME_BOOST, Familiars::FUNGUS,
                           Familiars::STORM_CLOUD,  Familiars::SOUL_JAR, Familiars::PET_ROCK,   Familiars::SEAHORSE,
                           Familiars::FROST_SPRITE, Familiars::VOID_ORB, Familiars::RAVEN};
    std::vector<Player*> owners;
    for (int k = 0; k < 11; ++k) {
        auto* o = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        o->set_player_index(k % 6);
        o->position = Vec2(80.0f + 105.0f * k, 560.0f);
        owners.push_back(o);
        fam->key_of_index(k);
        Familiars::SeatState* s = fam->_state_of(k);
        s->book = kinds[k];
        s->charge = 5;
        s->anchor = Familiars::Point{80.0 + 105.0 * k, 640.0};
        s->shown = Vec2i{80 + 105 * k, 640};
    }
    auto* looks = tree.root()->add(std::make_unique<FamiliarLooks>(textures));
    looks->familiars = [&] { return fam; };
    looks->owner = [&](int key) {
        FamiliarLooks::Owner o;
        o.wendrel = key >= 0 && key < 11 ? owners[key] : nullptr;
        return o;
    };

    for (int i = 0; i < 3; ++i) loop.frame(1.0 / 60);
    // Held still while the picture is taken: every familiar on its first frame.
    fam->draw_counter = 0;
    for (WendrelLook* w : winged) w->transform_picture()->step(0.0);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image shot = loop.captured();
    ASSERT_FALSE(shot.empty());
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "towers_wings_familiars.png").string(), shot);

    // The outline's rim: on each row of an ordinary tower, the outline's first
    // pixel, where the tower picture (standing 2 px lower, as the outline's
    // bottom is on the feet too) leaves it uncovered.
    for (int i = 0; i < 3; ++i) {
        WendrelTower* t = in_towers[i]->tower();
        ASSERT_TRUE(t->outline()->is_visible()) << towers[i];
        const Image& outline = t->outline_pixels();
        const Rect2 r = t->outline()->drawn_rect();
        const Vector2 at = in_towers[i]->position() + r.position;
        const Rect2 tr = t->tower()->drawn_rect();
        const Image& picture = *t->tower_pixels();
        int rows = 0, same = 0;
        for (int y = 4; y < outline.height() - 4; y += 5) {
            int x = 0;
            while (x < outline.width() && outline.get_pixel(x, y).a == 0) ++x;
            if (x >= outline.width()) continue;
            ASSERT_EQ(outline.get_pixel(x, y), WendrelTower::rim_of(seats[i])) << towers[i];
            const int px = x + static_cast<int>(r.position.x - tr.position.x);
            const int py = y + static_cast<int>(r.position.y - tr.position.y);
            if (picture.get_pixel(px, py).a > 0) continue;
            // The screen pixel under the texel's centre.
            const Color8 got = shot.get_pixel(static_cast<int>(at.x + x + 0.5f), static_cast<int>(at.y + y + 0.5f));
            ++rows;
            same += got.r == (seats[i].r & 127) && got.g == (seats[i].g & 127) && got.b == (seats[i].b & 127);
        }
        EXPECT_GT(rows, 5) << towers[i];
        EXPECT_EQ(same, rows) << towers[i] << ": the rim is the seat colour ANDed with 127";
    }
    EXPECT_TRUE(in_towers[3]->tower()->tower()->is_visible()) << "the Sanctuary's composite";
    for (WendrelLook* w : winged) EXPECT_TRUE(w->transform_picture()->showing_wings());

    // The Time Boost's opaque pixels are its sheet's, recoloured by the owner's colours.
    const FamiliarLooks::Strip* strip = FamiliarLooks::strip_of(Familiars::TIME_BOOST);
    const auto palette = looks->palette_of(2);
    ASSERT_TRUE(palette);
    const Image sheet = ImageIO::load(UserPaths::resolve(FamiliarLooks::SHEET).string());
    ASSERT_FALSE(sheet.empty());
    const Image baked = ClassicRecolour::apply(sheet, *palette);
    const int left = 80 + 105 * 2 - strip->w / 2, top = 640 - strip->h;
    int checked = 0, same = 0;
    for (int y = 1; y < strip->h - 1; ++y)
        for (int x = 1; x < strip->w - 1; ++x) {
            const Color8 want = baked.get_pixel(strip->x0 + x, strip->y0 + y);
            // Inside runs of one colour only: edges may round either way.
            if (want.a != 255 || baked.get_pixel(strip->x0 + x - 1, strip->y0 + y) != want ||
                baked.get_pixel(strip->x0 + x + 1, strip->y0 + y) != want)
                continue;
            const Color8 got = shot.get_pixel(left + x, top + y);
            ++checked;
            same += got.r == want.r && got.g == want.g && got.b == want.b;
        }
    EXPECT_GT(checked, 50);
    EXPECT_EQ(same, checked);
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel

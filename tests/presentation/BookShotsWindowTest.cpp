// Shipped shots of two books in a real window: a fireball and a shadow ball
// fly right leaving their books' trail puffs, then burst with their books'
// explosion sheets. Pixels are checked where the puffs and the bursts stand;
// the pictures are kept as test-output/looks/book_shots_flight.png and
// book_shots_burst.png. And a fireball fired in a headless match: the match's
// looks show its trail in flight and its burst once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/SheetAnimation.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/LookPictures.h"
#include "presentation/MatchLooks.h"
#include "presentation/ShotLook.h"
#include "PixelNear.h"

namespace qel {
namespace {

struct BookShot {
    const char* record;
    float y;
    const char* puff_sheet;
    const char* burst_sheet;
    std::function<bool(Color8)> puff_colour;  // what a trail puff's centre looks like
    Color8 burst_core;                        // the first burst frame's core
};

Image capture(GlFrameLoop& loop, const char* name) {
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    Image img = loop.captured();
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(dir);
    if (!img.empty()) ImageIO::save_png((dir / name).string(), img);
    return img;
}

// The live trail puffs and bursts under the layer, by the sheet they play.
std::vector<SheetAnimation*> effects(Node* layer, TextureRegistry& textures, const std::string& sheet) {
    const TextureHandle picture = LookPictures::texture(textures, sheet);
    std::vector<SheetAnimation*> out;
    for (const auto& n : layer->children())
        if (auto* a = dynamic_cast<SheetAnimation*>(n.get()); a && !a->is_being_freed() && a->texture() == picture)
            out.push_back(a);
    return out;
}

TEST(BookShotsWindow, TwoBooksShotsLeaveTheirTrailsAndBurstWithTheirSheets) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 640, 360)) {
        SpellLoader::set_content(nullptr);
        GTEST_SKIP() << "no display or no OpenGL 3.3";
    }
    TextureRegistry& textures = TextureRegistry::shared();
    auto* layer = tree.root()->make_child<Node2D>("Looks");

    const BookShot books[] = {
        {"Spells/Book of Flame/Spells/fireball", 100, "Spells/Puff sprite sheets/flamepuff.png",
         "Spells/Explosion sprite sheets/flameexplosion.png", [](Color8 c) { return c.r > 120 && c.r > c.b + 60; },
         Color8{255, 240, 170, 255}},
        {"Spells/Book of Undardark/Spells/shadow_ball", 250, "Spells/Puff sprite sheets/decaypuff.png",
         "Spells/Explosion sprite sheets/decayexplosion.png",
         [](Color8 c) { return c.g > 60 && c.g > c.r + 25 && c.g > c.b + 20; }, Color8{183, 220, 188, 255}},
    };
    std::vector<Projectile*> shots;
    std::vector<ShotLook*> looks;
    for (const BookShot& b : books) {
        SpellPtr spell = SpellLoader::fetch(b.record);
        ASSERT_NE(spell, nullptr) << b.record;
        ASSERT_EQ(spell->puff_sprite_sheet.path, b.puff_sheet);
        ASSERT_EQ(spell->explosion_sprite_sheet.path, b.burst_sheet);
        auto* p = tree.root()->make_child<Projectile>();
        p->spell = spell;
        p->vel_x = 10;
        p->vel_y = 0;
        p->position = p->_prev_sim_pos = p->_curr_sim_pos = {60, b.y};
        auto* look = layer->add(std::make_unique<ShotLook>(*p, textures));
        look->effects_parent = layer;
        shots.push_back(p);
        looks.push_back(look);
    }
    for (int i = 0; i < 14; ++i) {
        for (size_t k = 0; k < shots.size(); ++k) {
            Projectile* p = shots[k];
            p->position = {p->position.x + 10, books[k].y};
            p->_prev_sim_pos = p->_curr_sim_pos = p->position;
            looks[k]->sync(1.0 / 60);
        }
        loop.frame(1.0 / 60);
    }
    const Image flight = capture(loop, "book_shots_flight.png");
    ASSERT_FALSE(flight.empty());

    // In flight: each shot has left puffs of its own book's sheet behind it,
    // and the pixel at each puff's place shows the book's colour.
    for (const BookShot& b : books) {
        SCOPED_TRACE(b.record);
        const std::vector<SheetAnimation*> puffs = effects(layer, textures, b.puff_sheet);
        ASSERT_GE(puffs.size(), 2u);
        for (SheetAnimation* puff : puffs) {
            const Vector2 at = puff->position();
            EXPECT_FLOAT_EQ(at.y, b.y);
            EXPECT_LE(at.x, 200.0f) << "behind the shot";
            if (at.x > 200.0f - 8) continue;  // under the shot's own 14 px picture
            const Color8 c = flight.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_TRUE(b.puff_colour(c))
                << "puff at " << at.x << ": " << int(c.r) << ", " << int(c.g) << ", " << int(c.b);
        }
        // The other book's colour is not in this trail.
        for (const BookShot& other : books)
            if (&other != &b)
                for (SheetAnimation* puff : effects(layer, textures, b.puff_sheet)) {
                    if (puff->position().x > 200.0f - 8) continue;
                    const Color8 c = flight.get_pixel(static_cast<int>(puff->position().x), static_cast<int>(b.y));
                    EXPECT_FALSE(other.puff_colour(c));
                }
    }
    // Above the trails and past the shots nothing was drawn.
    EXPECT_TRUE(test::near(flight, 120, 40, Color8{0, 0, 0, 255}, 4));
    EXPECT_TRUE(test::near(flight, 400, 175, Color8{0, 0, 0, 255}, 4));

    for (size_t k = 0; k < shots.size(); ++k) {
        Projectile* p = shots[k];
        p->exploded.emit(p->position, p->spell->explosion_radius, p->spell.get(), UnitRef{}, Point2{});
        p->has_exploded = true;
        looks[k]->sync(1.0 / 60);
    }
    const Image burst = capture(loop, "book_shots_burst.png");
    ASSERT_FALSE(burst.empty());
    // Burst: one animation of the book's explosion sheet where the shot ended,
    // its bright core on the shot's last point, and nothing far outside it.
    for (const BookShot& b : books) {
        SCOPED_TRACE(b.record);
        const std::vector<SheetAnimation*> bursts = effects(layer, textures, b.burst_sheet);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->position(), (Vector2{200, b.y}));
        EXPECT_TRUE(test::near(burst, 200, static_cast<int>(b.y), b.burst_core, 16));
        EXPECT_TRUE(test::near(burst, 200, static_cast<int>(b.y) - 60, Color8{0, 0, 0, 255}, 4));
        EXPECT_TRUE(test::near(burst, 270, static_cast<int>(b.y), Color8{0, 0, 0, 255}, 4));
    }
    SpellLoader::set_content(nullptr);
    UserPaths::set_content_root({});
}

TEST(BookShotsInAMatch, AFireballFiredInAMatchLeavesItsTrailAndBurstsOnce) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    Loadout::reset_catalog();
    const SpellPtr fireball = SpellLoader::fetch("Spells/Book of Flame/Spells/fireball");
    ASSERT_NE(fireball, nullptr);
    TextureRegistry textures;
    std::shared_ptr<MatchCombat> combat;
    test::MatchRig rig(nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, test::flat_land(960, 480, 400),
                       nullptr, test::assembled(&combat));
    ASSERT_TRUE(rig.start());
    auto* looks = rig.tree.root()->add(std::make_unique<MatchLooks>(*rig.game, textures));
    looks->shots = [&] { return combat->combat().shots(); };
    looks->visible_world_width = [] { return 1280.0f; };

    Game& g = *rig.game;
    const int seat = g.current_player_index();
    Player* caster = g.player(seat);
    ASSERT_NE(caster, nullptr);
    g.set_picked_spell(fireball);
    Projectile* shot = combat->combat()._spawn_single_projectile(Point2{caster->position.x, caster->position.y - 60},
                                                                 Point2{0.6, -0.8}, 250, UnitRef(caster), seat);
    ASSERT_NE(shot, nullptr);
    std::vector<Vector2> blasts;
    shot->exploded.connect([&](Point2 at, double, const Spell*, UnitRef, Point2) {
        blasts.push_back({static_cast<float>(at.x), static_cast<float>(at.y)});
    });
    // The match's own frames sync the looks; the fireball lands on the flat land.
    size_t most_puffs = 0;
    std::vector<SheetAnimation*> bursts;
    for (int i = 0; i < 600 && combat->combat().live_shots() > 0; ++i) {
        rig.tick();
        most_puffs = std::max(most_puffs, effects(looks, textures, fireball->puff_sprite_sheet.path).size());
        bursts = effects(looks, textures, fireball->explosion_sprite_sheet.path);
    }
    ASSERT_EQ(combat->combat().live_shots(), 0u) << "the fireball came down";
    ASSERT_EQ(blasts.size(), 1u) << "it exploded";
    EXPECT_GE(most_puffs, 3u) << "a trail while it flew";
    ASSERT_EQ(bursts.size(), 1u) << "one burst";
    EXPECT_EQ(bursts[0]->position(), blasts[0]) << "where it exploded (the fireball has no blast offset)";
    (void)rig.tree.root()->remove_child(looks);
    SpellLoader::set_content(nullptr);
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel

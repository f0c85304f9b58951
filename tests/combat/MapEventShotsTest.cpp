/*
 * Checks the shots that map events add to a running combat, and the smoke rules laid over the same
 * combat. The fixture builds a two-seat match on flat ground with spell records read from the
 * content folder, and runs it for a while before each test. Most checks count live projectiles
 * before and after an event, which tells a shot that was made from one that was only queued or
 * skipped. Volcano and monkey events move on only when a test steps them by hand, apart from the
 * match's own tick.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/CombatMatch.h"
#include "combat/MapEventShots.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "world/MapEventRules.h"
#include "world/VolcanoStamp.h"

namespace qel {
namespace {

// y grows downwards: ground is the row where the solid part starts, and it is filled from there to
// the bottom edge.
std::shared_ptr<Image> flat(int w, int h, int ground) {
    auto img = std::make_shared<Image>(w, h);
    img->fill_rect({0, ground, w, h - ground}, Color8{90, 80, 60, 255});
    return img;
}

// Built once and kept for the whole run, so the returned reference stays valid between ticks.
const nlohmann::json& idle() {
    static const nlohmann::json s = nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()});
    return s;
}

SpellPtr monkey() {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Monkey";
    s->summon_creature = true;
    s->creature_type_id = MapEventRules::MONKEY_STATE;
    s->creature_hp = 40;
    s->creature_size = 24;
    return s;
}

class MapEventShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        m = std::make_unique<CombatMatch>(flat(1200, 600, 400), 77, MatchRules{});
        m->add_player(Vec2{200.0f, 0.0f});
        m->add_player(Vec2{900.0f, 0.0f});
        m->give_control(0);
        // The seats are added at y 0 while the ground starts at y 400, so the match gets 60 idle
        // ticks before a test relies on where they are.
        for (int i = 0; i < 60; ++i) m->tick(idle());
    }
    void TearDown() override {
        // The match goes first, while the caches and the content it was built with are still in
        // place.
        m.reset();
        Silhouette::clear_caches();
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    size_t live() const {
        size_t n = 0;
        // The list can hold empty slots, so its size is not the number of live shots.
        for (const auto& p : m->combat().active_projectiles)
            if (p.get()) ++n;
        return n;
    }
    std::unique_ptr<CombatMatch> m;
};

TEST_F(MapEventShotsTest, ExactVelocityReplacesTheLaunchAndAMissingRecordMakesNothing) {
    const SpellPtr fb = SpellLoader::fetch("Spells/Book of Flame/Spells/fireball");
    ASSERT_TRUE(fb);
    // The direction and the speed of 900 would otherwise set the launch. Both parts have exact
    // binary values, so the test can compare them with plain equality.
    const Point2 v{1.25, -7.5};
    Projectile* p =
        MapEventShots::projectile(m->combat(), fb, UnitRef(m->player(0)), 0, Point2{600, 100}, Point2{1, 0}, 900.0, &v);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vel_x, 1.25);
    EXPECT_EQ(p->vel_y, -7.5);
    EXPECT_EQ(live(), 1u);
    EXPECT_EQ(
        MapEventShots::projectile(m->combat(), nullptr, UnitRef(m->player(0)), 0, Point2{600, 100}, Point2{1, 0}, 1.0),
        nullptr);
    EXPECT_EQ(live(), 1u);
}

TEST_F(MapEventShotsTest, VolcanoFiresRealShotsAndStampsTheTerrain) {
    auto picture = std::make_shared<Image>(40, 10, Color8{200, 60, 20, 255});
    CombatVolcanoHost host(m->combat(), UnitRef(m->player(1)), 1, nullptr,
                           SpellLoader::fetch("Spells/Book of Flame/Spells/fireball"),
                           SpellLoader::fetch("Spells/Book of Flame/Spells/napalm_bomb"), picture);
    // A hash over all the pixels shows that the eruption changed the terrain, wherever the stamp
    // falls.
    const int64_t before = DetHasher::hash_bytes(m->terrain()->terrain_image->bytes());
    Volcano v;
    v.setup({600.0, 590.0}, 1);
    v.start_eruption();
    for (int t = 0; t < 10; ++t) v.step(host);
    EXPECT_EQ(live(), 1u);
    EXPECT_NE(DetHasher::hash_bytes(m->terrain()->terrain_image->bytes()), before);
    EXPECT_EQ(m->terrain()->terrain_image->get_pixel(600, 585).a, 255);
    // Without a picture the stamp is skipped and the age runs on.
    Volcano bare;
    CombatVolcanoHost no_picture(m->combat(), UnitRef(m->player(1)), 1, nullptr, nullptr, nullptr, nullptr);
    bare.setup({100.0, 590.0}, 1);
    bare.start_eruption();
    for (int t = 0; t < 20; ++t) bare.step(no_picture);
    EXPECT_EQ(bare.age, 20);
    EXPECT_EQ(bare.shots_fired, 3);  // no record: each shot is drawn but makes no projectile
}

TEST(VolcanoStamp, NearestNeighbourResize) {
    Image src(2, 1);
    src.set_pixel(0, 0, Color8{255, 0, 0, 255});
    src.set_pixel(1, 0, Color8{0, 0, 255, 255});
    const Image out = VolcanoStamp::resized(src, 8, 2);
    ASSERT_EQ(out.width(), 8);
    // Eight columns from two pixels give each source pixel four: 0 to 3 are red, 4 to 7 blue, with
    // no blend between. A width of 0 gives an empty image.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out.get_pixel(x, 1).r, x < 4 ? 255 : 0);
    EXPECT_TRUE(VolcanoStamp::resized(src, 0, 3).empty());
}

TEST_F(MapEventShotsTest, MonkeyThrowsAfterSixRunningTicksAndNeverFromItsWendrelsColumn) {
    Creature* far = m->summon(monkey(), 0, Vec2{500.0f, 370.0f});
    ASSERT_NE(far, nullptr);
    for (int i = 0; i < 30; ++i) m->tick(idle());
    MonkeyThrows throws;
    const size_t before = live();
    // The return value counts throws queued now. The projectile comes only after THROW_DELAY_TICKS
    // calls to tick, so the loop below stops one short to show that nothing is made early.
    EXPECT_EQ(throws.monkeys_throw(m->combat(), 0, false), 1);
    EXPECT_EQ(throws.pending(), 1);
    for (int i = 0; i < MonkeyThrows::THROW_DELAY_TICKS - 1; ++i) throws.tick(m->combat(), false);
    EXPECT_EQ(throws.pending(), 1);
    EXPECT_EQ(live(), before);
    throws.tick(m->combat(), false);
    EXPECT_EQ(throws.pending(), 0);
    EXPECT_EQ(live(), before + 1);
    // Same column as the wendrel: no throw.
    far->position.x = m->player(0)->position.x;
    EXPECT_EQ(throws.monkeys_throw(m->combat(), 0, false), 0);
    // A throw whose match ends in the delay falls from pending and makes nothing.
    far->position.x = 500.0f;
    EXPECT_EQ(throws.monkeys_throw(m->combat(), 0, false), 1);
    for (int i = 0; i < MonkeyThrows::THROW_DELAY_TICKS; ++i) throws.tick(m->combat(), true);
    EXPECT_EQ(throws.pending(), 0);
    EXPECT_EQ(live(), before + 1);
    // Another seat's monkeys do not throw for this seat.
    EXPECT_EQ(throws.monkeys_throw(m->combat(), 1, false), 0);
    EXPECT_EQ(throws.monkeys_throw(m->combat(), 7, false), 0);
}

}  // namespace
}  // namespace qel

#include "combat/SmokeCombat.h"

namespace qel {
namespace {

TEST_F(MapEventShotsTest, SmokeSeamsOverTheCombat) {
    SmokeCombat smoke(m->combat());
    const UnitRef a(m->player(0));
    const UnitRef b(m->player(1));
    EXPECT_FALSE(smoke.hidden(b));
    // A vanish of 2 turns is counted down at the turn starts of the hidden unit's own seat: it
    // outlasts the first and ends at the second. A unit is never hidden from itself.
    smoke.set_vanish(b, 2);
    EXPECT_TRUE(smoke.hidden(b));
    EXPECT_TRUE(smoke.hidden_from(a, b));
    EXPECT_FALSE(smoke.hidden_from(b, b));
    smoke.turn_start(1);
    EXPECT_TRUE(smoke.hidden(b));
    smoke.turn_start(1);
    EXPECT_FALSE(smoke.hidden(b));
    smoke.set_vanish(b, 2);
    smoke.struck(b);  // striking ends the striker's vanish
    EXPECT_FALSE(smoke.hidden(b));
    // Marks b for seat 0 for 2 turns. The mark counts down at seat 0's turn starts, not at those
    // of the marked seat. While it lasts it overrides the night; once it ends, the 700 px between
    // them hides b again.
    smoke.mark(b, 0, 2);
    EXPECT_TRUE(smoke.marked_by(b, a));
    EXPECT_FALSE(smoke.marked_by(b, b));
    EXPECT_FALSE(smoke.marked_by(a, b));
    smoke.night = [] { return true; };
    EXPECT_FALSE(smoke.hidden_from(a, b));  // marked: seen even at night 700 px away
    smoke.turn_start(0);
    smoke.turn_start(0);
    EXPECT_FALSE(smoke.marked_by(b, a));
    EXPECT_TRUE(smoke.hidden_from(a, b));  // night, nobody of seat 0 within 240 px
}

}  // namespace
}  // namespace qel

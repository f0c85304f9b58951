// The flame form in a real match: who takes it, what the first turn start
// makes, the crown's first burn, and the same state hashes whatever the
// frame pacing (which moves only the heated world).

#include <gtest/gtest.h>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "combat/Projectile.h"
#include "combat/SkyVolley.h"
#include "core/SpellLoader.h"
#include "forms/FirewalkTrail.h"
#include "forms/FlameCrown.h"
#include "forms/FlameForm.h"
#include "forms/FlameWallEntity.h"
#include "forms/FlameWorld.h"
#include "forms/FormsInstall.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "units/Player.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// Plays whole two-player matches through a MatchRig to check the flame form from the first turn
// on. FlameMatch sets the content folder, resets the catalogue and installs the forms before it
// builds the rig, with an empty loadout at seat 0 and the flame spells at seat 1. The tests start
// the rig themselves, then read the game, the combat side and the first crown on the volcano list.
// play() runs one scripted match under a given frame pacing and returns the figures that the last
// test compares.
SpellList flame_book() {
    SpellList book;
    for (int id = 12; id <= 23; ++id)
        if (SpellPtr s = Loadout::by_id(id)) book.push_back(s);
    return book;
}

struct FlameMatch {
    std::unique_ptr<test::MatchRig> rig;
    std::shared_ptr<MatchCombat> combat;
    explicit FlameMatch(bool staff = true, json settings = json{{"players", 2}, {"seed", 5}, {"turn_time", 0}}) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        FormsInstall::install();
        rig = std::make_unique<test::MatchRig>(
            StandardRules::build(), std::move(settings), test::flat_land(960, 480, 400),
            [&](Game& g) {
                // Seat 1 is the one that can become the lord: the staff flag and the flame book
                // both go to it, while seat 0 gets neither.
                g.state().staff_flags = {false, staff};
                g.state().player_loadouts = {SpellList{}, flame_book()};
            },
            test::assembled(&combat));
    }
    Game& g() { return *rig->game; }
    FlameCrown* crown() {
        // Returns the first crown on the list; null means no form was taken, which the rated and
        // non-staff cases expect.
        for (auto& e : combat->combat().volcanoes.active_volcanos)
            if (auto* c = dynamic_cast<FlameCrown*>(e.get())) return c;
        return nullptr;
    }
};

TEST(FlameFormMatch, AStaffSeatFieldingTheHarpyBecomesTheLordAtTheFirstTurn) {
    FlameMatch m;
    // The book is counted after FlameMatch is built, because its constructor sets the content and
    // resets the catalogue the book is read from.
    if (flame_book().size() != 12) GTEST_SKIP() << "no spell catalogue in this run";
    ASSERT_TRUE(m.rig->start());
    Game& g = m.g();
    Player* lord = g.player(1);
    ASSERT_NE(lord, nullptr);
    EXPECT_TRUE(lord->flame_form);
    EXPECT_FALSE(g.player(0)->flame_form);
    EXPECT_EQ(g.current_player_index(), 1) << "the seat due a form opens";
    EXPECT_EQ(lord->MAX_HP, 500);
    ASSERT_NE(m.crown(), nullptr);
    EXPECT_EQ(m.crown()->turn_count, 1) << "the crown counts the opening turn";
    EXPECT_EQ(g.player(0)->hp, Player::DEFAULT_MAX_HP - 1);
    EXPECT_NE(dynamic_cast<FirewalkTrail*>(g.find_child("Firewalk1")), nullptr);
    EXPECT_NE(dynamic_cast<FlameWorld*>(g.find_child(FlameWorld::NAME)), nullptr);
    ASSERT_NE(g.pixel_terrain(), nullptr);
    EXPECT_TRUE(g.pixel_terrain()->fire_palette);
    EXPECT_TRUE(FlameForm::due(g, 1));
    EXPECT_FALSE(FlameForm::due(g, 0));
    // Seat 7 does not exist in a two-player match, so due() has to answer false for an index
    // outside the seats.
    EXPECT_FALSE(FlameForm::due(g, 7));
}

TEST(FlameFormMatch, NoFormInARatedGameNorForAPlayerWhoIsNotStaff) {
    // The comma expression sets the content and resets the catalogue before flame_book() reads it,
    // as no FlameMatch exists yet to do so.
    if (SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR)), Loadout::reset_catalog(),
        flame_book().size() != 12)
        GTEST_SKIP() << "no spell catalogue in this run";
    struct Case {
        const char* what;
        bool staff;
        json settings;
    };
    // Each case breaks one condition and keeps the other: the rated game still has a staff seat,
    // and the non-staff game is unrated.
    const Case cases[] = {
        {"rated", true, json{{"players", 2}, {"seed", 5}, {"turn_time", 0}, {"rated", true}}},
        {"not staff", false, json{{"players", 2}, {"seed", 5}, {"turn_time", 0}}},
    };
    for (const Case& k : cases) {
        FlameMatch m(k.staff, k.settings);
        ASSERT_TRUE(m.rig->start()) << k.what;
        EXPECT_FALSE(m.g().player(1)->flame_form) << k.what;
        EXPECT_EQ(m.crown(), nullptr) << k.what;
        EXPECT_EQ(m.g().find_child(FlameWorld::NAME), nullptr) << k.what;
    }
}

TEST(FlameFormMatch, TheLordsRainOfFireFallsAcrossTheWholeMap) {
    FlameMatch m;
    if (flame_book().size() != 12) GTEST_SKIP() << "no spell catalogue in this run";
    ASSERT_TRUE(m.rig->start());
    Game& g = m.g();
    const SpellPtr rain = SpellLoader::fetch("Spells/Book of Flame/Spells/rain_of_fire");
    ASSERT_NE(rain, nullptr);
    Combat& c = m.combat->combat();
    EXPECT_FALSE(FlameForm::map_rain(g, *m.combat, 0, *rain)) << "not the lord";
    EXPECT_FALSE(FlameForm::map_rain(g, *m.combat, 1, *SpellLoader::fetch("Spells/Book of Flame/Spells/fireball")));
    // Counted after the two refused calls, so the difference below belongs to the accepted rain
    // alone.
    const size_t before = c.active_projectiles.size();
    ASSERT_TRUE(FlameForm::map_rain(g, *m.combat, 1, *rain));
    const std::vector<int> columns = FlameForm::rain_columns(g.pixel_terrain()->width, *rain);
    // This plan is made at a sample point just for its size. The rain must add one full volley per
    // column, so 4 columns of 6 shots would add 24.
    const size_t per_volley = SkyVolley::plan(*rain, Point2{480, 100}, 0).size();
    ASSERT_GT(columns.size(), 1u);
    EXPECT_EQ(c.active_projectiles.size() - before, columns.size() * per_volley);
    // The tag holds the seat that cast the rain, here 1, and not a plain yes or no.
    for (size_t i = before; i < c.active_projectiles.size(); ++i)
        EXPECT_EQ(c.active_projectiles[i].get()->get_tag(FlameForm::RAIN_TAG).get<int>(), 1);
    // The active shot must be the first one the rain added, not the last.
    EXPECT_TRUE(c.active_projectile == c.active_projectiles[before].get());
}

// One scripted flame-form match: an eruption while the lord walks, then a
// wall dropped on a wendrel; frames paced by `pacing` (wall seconds per
// frame, ticks), `frames` before the wall and as many after it.
struct Outcome {
    int64_t hash = 0;
    int64_t rest = 0;
    double world = 0.0;  // the heated world's amount before the wall
    int shots = 0;
    int bursts = 0;
    int drops = 0;
};

Outcome play(const std::vector<std::pair<double, int>>& pacing, int frames) {
    FlameMatch m;
    Outcome r;
    // A failed start or a missing crown returns the default Outcome, whose 0 shots then fail the
    // check for 15.
    if (!m.rig->start()) return r;
    Game& g = m.g();
    FlameCrown* crown = m.crown();
    if (!crown) return r;
    // The counter lives outside run(), so the second call carries on in the pacing where the first
    // one stopped instead of starting over.
    size_t f = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i, ++f) {
            const auto& [wall_delta, ticks] = pacing[f % pacing.size()];
            m.rig->tree.run_frame_ticks(ticks, wall_delta);
        }
    };
    for (int t = 0; t < 4; ++t) crown->tick_turn();  // the fifth owner turn: an eruption
    // The lord walks right in its turn while the crown erupts.
    for (int i = 0; i < 150; ++i) m.rig->script.push_back(json::array({2, i == 0 ? 2 : 0, 0, 0, 0, json::array()}));
    run(frames);
    // Every pacing has run 120 ticks by now, but over 2.0 or 3.06 wall seconds, which is what sets
    // the amounts apart.
    if (auto* fw = dynamic_cast<FlameWorld*>(g.find_child(FlameWorld::NAME))) r.world = fw->amount;
    const SpellPtr wall = SpellLoader::fetch("Spells/Book of Flame/Spells/flame_wall");
    Player* target = g.player(0);
    DeflectionEntity* w = m.combat->combat().deflectors._execute_wall_placement(
        1, UnitRef(g.player(1)), Point2{target->position.x, target->position.y - 150.0}, wall);
    run(frames);
    // Taken after both runs, so the hash comes after the walk, the eruption and the wall.
    r.hash = g.full_state_hash();
    r.shots = crown->shots_fired;
    // If the trail or the wall is missing, its count stays 0, which the checks on drops and bursts
    // reject.
    if (auto* trail = dynamic_cast<FirewalkTrail*>(g.find_child("Firewalk1"))) r.drops = trail->drops;
    if (auto* fwall = dynamic_cast<FlameWallEntity*>(w)) r.bursts = fwall->bursts;
    return r;
}

TEST(FlameFormMatch, TheSameHashesAtAnyFramePacing) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    if (flame_book().size() != 12) GTEST_SKIP() << "no spell catalogue in this run";
    // 240 ticks each: one a frame, or frames of 0 and 2 ticks at other wall steps.
    const Outcome a = play({{1.0 / 60.0, 1}}, 120);
    // Repeating the first pacing tells a match that varies from run to run apart from one that
    // depends on its pacing.
    const Outcome b = play({{1.0 / 60.0, 1}}, 120);
    // Each half has 60 pairs of frames: 60 * 2 = 120 ticks, as in the other runs, but 60 * 0.05 +
    // 60 * 0.001 = 3.06 wall seconds instead of 2.0.
    const Outcome c = play({{0.05, 0}, {0.001, 2}}, 120);
    EXPECT_EQ(a.shots, 15);
    EXPECT_EQ(a.bursts, 1);
    EXPECT_GT(a.drops, 0) << "the walk left a trail";
    EXPECT_EQ(a.drops, c.drops);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.hash, c.hash);
    EXPECT_EQ(c.shots, 15);
    // Equal amounts would mean that the different wall steps had no effect, and the hash
    // comparison above would then prove little.
    EXPECT_NE(a.world, c.world) << "only the heated world follows the wall clock";
}

}  // namespace
}  // namespace qel

// What a recording keeps beside the frames and the player shows of it: blasts
// named through the recording's spell list, and minions and shots as copies
// that the frames place and free.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "combat/Projectile.h"
#include "combat/UnitRef.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "units/MinionMaker.h"
#include "rules/StandardRules.h"

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Serves both as the path to load and as the text expected in the recording's spell list.
constexpr const char* SYLPH = "Spells/Book of Frost/Spells/summon_sylph.json";

// Resets the catalogue after the content is set, so lookups by number are answered from this
// folder.
void use_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
}

// The process number in the name keeps test processes running at once apart, and emptying the
// folder first clears what an earlier process with the same number left. The caller removes it at
// the end.
fs::path temp_dir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("qel_events_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A started two-seat match with its combat side and a recorder into `dir`.
struct RecordedMatch {
    // This and rec must stand before rig. Members are set up in order of declaration, so if they
    // came later their own initialisation would wipe whatever building the rig had put in them.
    std::shared_ptr<MatchCombat> combat;
    // Empty until the match asks its port for a recorder, so tests check it after the start.
    std::shared_ptr<ReplayRecorder> rec;
    test::MatchRig rig;
    // Only wires the match; the test calls rig.start() itself. The lambdas keep this pointer, so
    // the object must stay where it was built.
    explicit RecordedMatch(const fs::path& dir)
        : rig(
              StandardRules::build(), json{{"players", 2}, {"sim_seed", 5}, {"turn_time", 0}}, test::script_arena(),
              [this, dir](Game& g) {
                  change_ports(g, [&](MatchPorts& p) {
                      // Holds its own copy of dir, since the port can be called after the
                      // constructor's argument is gone.
                      p.make_recorder = [this, dir](Game&) {
                          rec = std::make_shared<ReplayRecorder>(RecordedShots::none());
                          rec->folder = dir;
                          return rec;
                      };
                  });
              },
              test::assembled(&combat)) {}
};

// An event row is the frame number, the kind and then the kind's own values. Rows that are no list
// or are too short are passed over, the order is kept, and the results are copies that the caller
// may change.
std::vector<json> events_of(const json& data, const std::string& kind) {
    std::vector<json> out;
    for (const auto& e : data["events"])
        if (e.is_array() && e.size() >= 2 && e[1] == kind) out.push_back(e);
    return out;
}

}  // namespace

TEST(ReplayEvents, BlastsAreRecordedWithTheirSpellAndShownWhenReached) {
    use_content();
    // The shared pointer is kept for the whole test, as the blasts below are given only the raw
    // one.
    const SpellPtr spell = Loadout::by_id(0);
    if (!spell) GTEST_SKIP() << "no spell catalogue in this run";
    const fs::path dir = temp_dir("boom");
    RecordedMatch m(dir);
    ASSERT_TRUE(m.rig.start());
    ASSERT_TRUE(m.rec);
    Combat& c = m.combat->combat();
    // The places are chosen to show rounding to whole units: 300.4 becomes 300, 200.6 becomes 201,
    // and -20.5 goes away from zero to -21.
    c._apply_explosion(Point2{300.4, 200.6}, 30.0, spell.get(), UnitRef());
    c._apply_explosion(Point2{500.0, 210.0}, 30.0, spell.get(), UnitRef());
    c._apply_explosion(Point2{-20.5, 100.0}, 10.0, nullptr, UnitRef());
    // The recorder hears of the blasts once the tick is over.
    m.rig.game->drain_events();
    // A successful save also leaves the path in saved_path, which is read next.
    ASSERT_TRUE(m.rec->save());

    const json file = ReplayFile::read(m.rec->saved_path);
    ASSERT_TRUE(file.contains("data"));
    const json& data = file["data"];
    std::vector<json> booms = events_of(data, "boom");
    ASSERT_EQ(booms.size(), 3u);
    // A spell is recorded by its path, or by its name if it has no path, so the test picks its key
    // in the same way.
    const std::string key = spell->resource_path.empty() ? spell->spell_name : spell->resource_path;
    ASSERT_TRUE(data["spells"].is_array());
    EXPECT_EQ(std::count(data["spells"].begin(), data["spells"].end(), json(key)), 1) << "each spell listed once";
    // The place in the list is looked up, not assumed, so the test holds wherever the spell ends
    // up.
    const int index =
        static_cast<int>(std::find(data["spells"].begin(), data["spells"].end(), json(key)) - data["spells"].begin());
    for (json& b : booms) {
        ASSERT_TRUE(b[0].is_number_integer());
        EXPECT_LT(b[0].get<size_t>(), data["frames"].size()) << "the picture frame it happened in";
        // The frame number is checked on its own above and then dropped, so the rest of the row
        // can be compared whole.
        b.erase(0);
    }
    EXPECT_EQ(booms[0], json::array({"boom", 300, 201, index}));
    EXPECT_EQ(booms[1], json::array({"boom", 500, 210, index}));
    EXPECT_EQ(booms[2], json::array({"boom", -21, 100, -1})) << "a blast without a record";

    // Shown as the player reaches them.
    test::MatchRig view(StandardRules::build(), json{{"players", 2}}, test::script_arena());
    ASSERT_TRUE(view.start());
    Node shots("Shots");
    auto* player = view.game->make_child<ReplayPlayer>();
    player->begin(*view.game, data, shots);
    // The player lists only the blasts of its latest step. Those shown at the start are copied
    // first, and each tick's are added before the next tick replaces them.
    std::vector<ReplayPlayer::Boom> shown = player->booms;
    for (int i = 0; i < 10; ++i) {
        view.tick();
        shown.insert(shown.end(), player->booms.begin(), player->booms.end());
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].x, 300);
    EXPECT_EQ(shown[0].y, 201);
    EXPECT_EQ(shown[0].spell, key);
    // The recorded index of -1 comes back as an empty name, and the blast is still shown.
    EXPECT_EQ(shown[2].spell, "");
    // Going back to the start must clear the list, even though the blasts lie near it.
    player->_seek_to(0.0);
    EXPECT_TRUE(player->booms.empty()) << "a seek shows no old blasts";
    fs::remove_all(dir);
}

TEST(ReplayEvents, BadBlastRowsAreSkipped) {
    test::MatchRig view(StandardRules::build(), json{{"players", 2}}, test::script_arena());
    ASSERT_TRUE(view.start());
    // All five rows belong to frame 0, so begin() alone shows them. The first lacks its spell and
    // the second has text for a place, so both are dropped; the other three only have odd values
    // and are kept.
    const json data = {{"frames", json::array({json::object()})},
                       {"spells", json::array({"Spells/a.json", 7})},
                       {"events", json::array({json::array({0, "boom", 1, 2}), json::array({0, "boom", "x", 2, 0}),
                                               json::array({0, "boom", 1, 2, 99}),
                                               json::array({0, "boom", 4000000000LL, -4000000000LL, 1}),
                                               json::array({0, "boom", 3, 4, 0})})}};
    Node shots("Shots");
    auto* player = view.game->make_child<ReplayPlayer>();
    player->begin(*view.game, data, shots);
    ASSERT_EQ(player->booms.size(), 3u);
    EXPECT_EQ(player->booms[0].spell, "") << "an index beyond the list";
    // The recorded 4000000000 would not fit a 32-bit integer, so it is limited to 1000000.
    EXPECT_EQ(player->booms[1].x, 1000000) << "held inside the world's reach";
    // Index 1 is inside the list, but the entry there is the number 7.
    EXPECT_EQ(player->booms[1].spell, "") << "a list entry that is no text";
    EXPECT_EQ(player->booms[2].spell, "Spells/a.json");
}

// Records a summoned minion, then plays the recording in a second match that has no such minion,
// so whatever appears there comes from the frames.
TEST(ReplayEvents, MinionsAreRecordedAndShownAsCopies) {
    use_content();
    const SpellPtr sylph = SpellLoader::fetch(SYLPH);
    if (!sylph) GTEST_SKIP() << "no content in this run";
    const fs::path dir = temp_dir("minion");
    RecordedMatch m(dir);
    ASSERT_TRUE(m.rig.start());
    Creature* made = MinionMaker::summon(*m.rig.game, *m.rig.game, sylph, 1, Vec2{400.0f, 200.0f});
    ASSERT_TRUE(made);
    // Lets the match record frames with the minion in them; the last of these is read below.
    m.rig.tick(10);
    const json frame = m.rec->data()["frames"].back();
    ASSERT_EQ(frame["c"].size(), 1u);
    ASSERT_EQ(frame["c"][0].size(), 6u) << "owner, x, y, hp, spell, id";
    // Taken from the recorded row and not from the summon point, since the minion may have moved
    // during the ten ticks.
    const double at_x = frame["c"][0][1].get<double>(), at_y = frame["c"][0][2].get<double>();
    // The fifth value is an index into the recording's spell list, not a spell number.
    EXPECT_EQ(m.rec->spells().at(frame["c"][0][4].get<size_t>()), SYLPH);

    test::MatchRig view(StandardRules::build(), json{{"players", 2}}, test::script_arena());
    ASSERT_TRUE(view.start());
    Game& g = *view.game;
    // The match may have creatures of its own, so copies are counted against this number.
    const size_t before = g.state().creatures.size();
    json data = m.rec->data();
    Node shots("Shots");
    auto* player = g.make_child<ReplayPlayer>();
    player->begin(g, data, shots);
    // The end of the recording is where the minion is sure to be present.
    player->_seek_to(player->duration());
    ASSERT_EQ(player->minion_copies(), 1u);
    ASSERT_EQ(g.state().creatures.size(), before + 1);
    // The new copy is the last entry of the game's list.
    const Creature* copy = g.state().creatures.back();
    EXPECT_EQ(copy->owner_player_index, 1);
    EXPECT_EQ(copy->summon_spell->resource_path, SYLPH);
    // The row holds only the current hp; the maximum and the type must come from the spell record.
    EXPECT_EQ(copy->creature_max_hp, sylph->creature_hp);
    EXPECT_EQ(copy->creature_type_id, sylph->creature_type_id);
    EXPECT_NEAR(copy->position.x, at_x, 0.01);
    EXPECT_NEAR(copy->position.y, at_y, 0.01);
    // Seeking back must free the copy and also take it off the game's list, or a stale pointer
    // would remain there.
    player->_seek_to(0.0);
    EXPECT_EQ(player->minion_copies(), 0u) << "not in the opening frame";
    EXPECT_EQ(g.state().creatures.size(), before);
    fs::remove_all(dir);
}

TEST(ReplayEvents, MinionRowsThatShowNothing) {
    use_content();
    if (!SpellLoader::fetch(SYLPH)) GTEST_SKIP() << "no content in this run";
    test::MatchRig view(StandardRules::build(), json{{"players", 2}}, test::script_arena());
    ASSERT_TRUE(view.start());
    Game& g = *view.game;
    const size_t before = g.state().creatures.size();
    // Each row breaks one thing and is otherwise well formed, so a copy can only be missing for
    // the reason given. The fifth value picks from the three-entry list below: 0 is a real minion
    // spell, 1 and 2 are paths to be refused. With two seats the owners are 0 and 1.
    const struct {
        json row;
        const char* why;
    } cases[] = {
        {json::array({2, 10, 10, 5, 0, 1}), "the owner is not a seat"},
        {json::array({-1, 10, 10, 5, 0, 2}), "no owner"},
        {json::array({0, 10, 10, 5, 1, 3}), "a path that climbs out of the content"},
        {json::array({0, 10, 10, 5, 2, 4}), "a record outside the spell folder"},
        {json::array({0, 10, 10, 5, 9, 5}), "an index beyond the list"},
        {json::array({0, 10, 10, 5}), "a row without spell and id"},
        {json::array({0, 10, 10, 5, "0", 6}), "a spell index that is no number"},
    };
    for (const auto& c : cases) {
        const json data = {{"frames", json::array({json{{"c", json::array({c.row})}}})},
                           {"spells", json::array({SYLPH, "Spells/../../etc/passwd", "Maps/flat.json"})}};
        // A fresh node and player for each row, with the player removed at the end, so no case
        // sees another's copies.
        Node shots("Shots");
        auto* player = g.make_child<ReplayPlayer>();
        player->begin(g, data, shots);
        EXPECT_EQ(player->minion_copies(), 0u) << c.why;
        // Checked besides the player's own count, so a creature that was made but not counted
        // would show too.
        EXPECT_EQ(g.state().creatures.size(), before) << c.why;
        g.remove_child(player);
    }
    EXPECT_FALSE(g.recording().spawn_replay_creature(nullptr, 0)) << "no record";
}

TEST(ReplayEvents, ShotRowsMakeCopiesAndRowsOfOtherShapesShowNothing) {
    use_content();
    constexpr const char* ORB = "Spells/Book of Arcane/Spells/arcane_glyph_blast.json";
    if (!SpellLoader::fetch(ORB)) GTEST_SKIP() << "no content in this run";
    test::MatchRig view(StandardRules::build(), json{{"players", 2}}, test::script_arena());
    ASSERT_TRUE(view.start());
    // A shot row holds id, spell index, x, y and the angle in hundredths of a radian. The order of
    // the cases matters, as the sixth is used again below by its index.
    const struct {
        json rows;
        size_t copies;
        const char* why;
    } cases[] = {
        {json::array({"Orb@120,80"}), 0, "a text line of an older file"},
        {json::array({json::array({1, 0, 120, 80})}), 0, "a row without its angle"},
        {json::array({json::array({"1", 0, 120, 80, 0})}), 0, "an id that is no number"},
        {json::array({json::array({1, 0, "x", 80, 0})}), 0, "a place that is no number"},
        {json::object(), 0, "no list"},
        {json::array({json::array({1, 0, 120, 80, 157}), json::array({1, 0, 300, 90, 0})}), 1, "one copy an id"},
        {json::array({json::array({2, 9, 4e12, -4e12, 0})}), 1, "a spell beyond the list: the plain look"},
    };
    for (const auto& c : cases) {
        // The second frame is empty, which is what lets the seek below test the freeing of copies.
        const json data = {{"frames", json::array({json{{"p", c.rows}}, json::object()})},
                           {"spells", json::array({ORB})}};
        Node shots("Shots");
        auto* player = view.game->make_child<ReplayPlayer>();
        player->begin(*view.game, data, shots);
        EXPECT_EQ(player->shot_copies()->count(), c.copies) << c.why;
        // Copies are children of the shots node, not of the player, so both counts must agree.
        EXPECT_EQ(shots.child_count(), c.copies) << c.why;
        // One and a half frames in is the middle of the second frame, so rounding cannot land on
        // the first or a third.
        player->_seek_to(1.5 / ReplayPlayer::FPS);
        EXPECT_EQ(shots.child_count(), 0u) << c.why << ": a frame without the shot frees it";
        // Removed while the shots node still exists, since the player's copies hang on that node.
        view.game->remove_child(player);
    }
    // The copy: the recorded spell and place, its angle, no rule of its own.
    Node shots("Shots");
    auto* player = view.game->make_child<ReplayPlayer>();
    // Two rows share id 1 in this case. The first one wins, so the copy is expected at (120, 80)
    // and not at (300, 90).
    player->begin(*view.game,
                  json{{"frames", json::array({json{{"p", cases[5].rows}}})}, {"spells", json::array({ORB})}}, shots);
    // Looked up by the recorded id, not by its place in the row list.
    const Projectile* copy = player->shot_copies()->copy(1);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->spell);
    EXPECT_EQ(copy->spell->resource_path, ORB);
    EXPECT_EQ(copy->position, (Point2{120, 80}));
    // The recorded 157 divided by 100.
    EXPECT_FLOAT_EQ(ShotCopies::turn_of(*copy), 1.57f);
    EXPECT_FALSE(copy->is_authoritative);
    EXPECT_FALSE(copy->monitoring);
    EXPECT_TRUE(copy->has_tag(ShotCopies::TAG));
    // The shots node stays, so the player has to take its copies off it when it leaves.
    view.game->remove_child(player);
    EXPECT_EQ(shots.child_count(), 0u) << "the player's copies leave with it";
}

}  // namespace qel

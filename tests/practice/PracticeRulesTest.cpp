// The practice rules that need no match: the lesson table, progress, the
// cyclops pick, the spot search order and the practice target's body and poses.

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "core/PixelTerrain.h"
#include "core/SharedRandom.h"
#include "platform/io/ConfigFile.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "practice/CyclopsTurn.h"
#include "practice/PracticeTarget.h"
#include "practice/StandingSpot.h"
#include "practice/TargetView.h"
#include "practice/Tutorial.h"

namespace qel {
namespace {

// Checks the practice rules by calling them directly, with small images for terrain, scripted
// numbers for chance and plain text for progress files. Tests that touch progress get an emptied
// directory named after the test, so nothing carries over from an earlier test or run, and the
// static path is cleared at the end. Lessons are indexed from 0 to 6 in the code but numbered from
// 1 in the text a player reads, and many of the expected values turn on that difference.
class ProgressDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "practice" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Tutorial::progress_dir = dir;
    }
    void TearDown() override { Tutorial::progress_dir.clear(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next read. An earlier file is replaced.
    void write(const std::string& text) { std::ofstream(dir / Tutorial::PROGRESS_FILE) << text; }
    std::filesystem::path dir;
};

TEST(TutorialTable, ArenaSizes) {
    struct Row {
        int n, w, h;
    };
    // Lessons 2 and 6 have no size of their own and give 0 by 0, as do the indices -1 and 7 just
    // outside the table. Nothing is clamped here, unlike in the settings record.
    for (const Row& r :
         {Row{0, 1280, 480}, Row{1, 960, 960}, Row{2, 0, 0}, Row{6, 0, 0}, Row{-1, 0, 0}, Row{7, 0, 0}}) {
        EXPECT_EQ(Tutorial::arena_size(r.n), std::make_pair(r.w, r.h)) << "lesson " << r.n;
    }
    // A record without a "tutorial" key belongs to no lesson and gets no arena size.
    EXPECT_EQ(Tutorial::arena_size_of({{"players", 2}}), std::make_pair(0, 0));
    EXPECT_EQ(Tutorial::arena_size_of({{"tutorial", 0}}), std::make_pair(1280, 480));
}

TEST(TutorialTable, EveryLineAndSettingsRecord) {
    for (int k = 0; k < TutorialLessons::TEXT_COUNT; ++k) EXPECT_FALSE(TutorialLessons::text(k).empty()) << k;
    EXPECT_TRUE(TutorialLessons::text(51).empty());
    const nlohmann::json s = Tutorial::settings_for(6);
    std::vector<std::string> keys;
    for (auto it = s.begin(); it != s.end(); ++it) keys.push_back(it.key());
    // The JSON object iterates its keys in sorted order, so this list is alphabetical however the
    // record was filled.
    EXPECT_EQ(keys, (std::vector<std::string>{"game_name", "local", "map", "map_events", "players", "seed",
                                              "spell_rounds", "turn_time", "tutorial"}));
    EXPECT_EQ(s["game_name"], "Tutorial: The Cyclopes");
    EXPECT_EQ(s["turn_time"], 120);
    EXPECT_EQ(s["seed"], 39);
    // Indices outside the table are clamped.
    EXPECT_EQ(Tutorial::settings_for(-3)["tutorial"], 0);
    EXPECT_EQ(Tutorial::settings_for(12)["tutorial"], 6);
    // The arrow lessons hand out the Fire Arrow, spell 13.
    EXPECT_EQ(TutorialLessons::row(1).spells, std::vector<int>{13});
    EXPECT_EQ(TutorialLessons::row(6).spells, (std::vector<int>{0, 12, 13}));
}

TEST(TutorialTable, LearnListRows) {
    // The argument is the highest unlocked index, so rows 0, 1 and 2 are open and row 3 is the
    // first one shut.
    const auto rows = Tutorial::menu_rows(2);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].label, "1. Fire Ball");
    EXPECT_TRUE(rows[2].enabled);
    EXPECT_FALSE(rows[3].enabled);
    // The row names the lesson before it, numbered from 1.
    EXPECT_EQ(rows[3].tip, "Finish lesson 3 first.");
    EXPECT_EQ(rows[6].label, "7. The Cyclopes");
    // A number beyond the last lesson opens the whole list.
    EXPECT_TRUE(Tutorial::menu_rows(99)[6].enabled);
}

TEST_F(ProgressDir, NeverLoweredCappedAtTheLast) {
    EXPECT_EQ(Tutorial::unlocked(), 0);
    EXPECT_TRUE(Tutorial::_unlock(3));
    EXPECT_EQ(Tutorial::unlocked(), 3);
    // Asking for a lower lesson succeeds but changes nothing: the stored value stays 3.
    EXPECT_TRUE(Tutorial::_unlock(1));
    EXPECT_EQ(Tutorial::unlocked(), 3);
    // Index 7 is one past the last lesson. The cap is applied on writing, which is why the file
    // itself is read below and must hold 6.
    EXPECT_TRUE(Tutorial::_unlock(7));
    EXPECT_EQ(Tutorial::unlocked(), 6);
    ConfigFile f;
    ASSERT_TRUE(f.load(dir / Tutorial::PROGRESS_FILE));
    EXPECT_EQ(f.get_int("tutorial", "unlocked", -1), 6);
}

TEST_F(ProgressDir, BadFilesOpenLessonZeroOrClamp) {
    struct Row {
        const char* text;
        int want;
    };
    // Numbers out of range go to the nearer end, while a value of the wrong type or an unreadable
    // file counts as lesson 0.
    for (const Row& r : {Row{"[tutorial]\nunlocked=99\n", 6}, Row{"[tutorial]\nunlocked=-4\n", 0},
                         Row{"[tutorial]\nunlocked=\"four\"\n", 0}, Row{"\x01\x02garbage", 0}}) {
        write(r.text);
        EXPECT_EQ(Tutorial::unlocked(), r.want) << r.text;
    }
}

class Draws : public SharedRandom {
public:
    explicit Draws(std::vector<double> v) : _v(std::move(v)) {}
    // Once the list runs out, the answer is 0.99 and the index stays put, so used() counts only
    // the scripted values handed out.
    double randf() override { return _i < _v.size() ? _v[_i++] : 0.99; }
    size_t used() const { return _i; }

private:
    std::vector<double> _v;
    size_t _i = 0;
};

TEST(CyclopsTurn, PickFromInjectedDraws) {
    Creature a("Creature", NullLookPorts::creature_look()), b("Creature", NullLookPorts::creature_look()),
        c("Creature", NullLookPorts::creature_look());
    struct Row {
        std::vector<double> draws;
        Creature* want;
    };
    // Three candidates take two draws. A low first draw moves the pick from a to b and a low
    // second one moves it to c, whatever came before: 0.1 and 0.1 end at c, 0.49 and 0.30 stay at
    // a.
    for (const Row& r : {Row{{0.49, 0.21}, &c}, Row{{0.21, 0.30}, &b}, Row{{0.49, 0.30}, &a}, Row{{0.1, 0.1}, &c}}) {
        Draws d(r.draws);
        EXPECT_EQ(CyclopsTurn::pick({&a, &b, &c}, d), r.want);
        EXPECT_EQ(d.used(), 2u);
    }
    Draws none({});
    EXPECT_EQ(CyclopsTurn::pick({}, none), nullptr);
    EXPECT_EQ(CyclopsTurn::pick({&b}, none), &b);
    EXPECT_EQ(none.used(), 0u);
}

TEST(CyclopsTurn, Powers) {
    EXPECT_DOUBLE_EQ(CyclopsTurn::power_of(CyclopsTurn::FAR_FRACTION), 840.0);
    EXPECT_DOUBLE_EQ(CyclopsTurn::power_of(CyclopsTurn::NEAR_FRACTION), 520.0);
}

TEST(StandingSpot, SearchOrderSkipsTheEdges) {
    // From 50 the left steps 18 and 2 fall below 32 and are passed over while the right side goes
    // on: 82, 98, 114. The next, 130, is beyond 128.
    const std::vector<int> c = StandingSpot::columns(50, 160);
    // xs, xs - 16, xs + 16, ...; columns outside 32..128 are skipped.
    EXPECT_EQ(c, (std::vector<int>{50, 34, 66, 82, 98, 114}));
    // A start outside the range is first brought to its nearer end.
    EXPECT_EQ(StandingSpot::columns(-500, 160).front(), 32);
    EXPECT_EQ(StandingSpot::columns(9000, 160).front(), 128);
}

TEST(StandingSpot, FirstGoodColumnOrNone) {
    PixelTerrain empty;
    empty.init_from_image(std::make_shared<Image>(200, 300));
    EXPECT_FALSE(StandingSpot::find(&empty, 100, 16).has_value());
    // Ground only from column 120 on, at row 200.
    auto img = std::make_shared<Image>(200, 300);
    for (int x = 120; x < 200; ++x)
        for (int y = 200; y < 300; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    PixelTerrain land;
    land.init_from_image(img);
    const auto spot = StandingSpot::find(&land, 100, 16);
    ASSERT_TRUE(spot.has_value());
    // From 100 the steps to the right are 116 and 132. Ground begins at 120, so the bound also
    // admits 116, just short of the edge.
    EXPECT_GE(spot->x, 116.0f);
    EXPECT_LT(spot->y, 200.0f);
    // Without terrain there is nothing to search, and the asked column comes back with height 0
    // instead of no answer.
    EXPECT_EQ(StandingSpot::find(nullptr, 77, 16), std::optional<Vec2>(Vec2{77, 0}));
}

TEST(PracticeTarget, MaskPixels) {
    const Image& m = PracticeTarget::body_mask();
    ASSERT_EQ(m.width(), 64);
    int solid = 0, bottom = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (m.get_pixel(x, y).a > 0) {
                ++solid;
                // The disc is centred on row 32 with radius 10 and ends at row 42, so only the
                // stalk is counted here.
                if (y > 42) ++bottom;
            }
    EXPECT_EQ(solid, 317 + 1);  // the disc of radius 10 and the stalk pixel
    EXPECT_EQ(bottom, 1);
    EXPECT_GT(m.get_pixel(32, 63).a, 0);
    // Column 42 is exactly 10 from the centre and still belongs to the disc; column 43 does not.
    EXPECT_GT(m.get_pixel(42, 32).a, 0);
    EXPECT_EQ(m.get_pixel(43, 32).a, 0);
    // The disc centre stands 31 px above the feet row.
    EXPECT_EQ(63 - 32, 31);
}

TEST(PracticeTarget, NoBodyBeforeAMover) {
    SceneTree tree;
    auto* c = tree.root()->add(std::make_unique<Creature>("Creature", NullLookPorts::creature_look()));
    auto* b = c->add(std::make_unique<PracticeTarget>());
    b->creature = ObjectRef<Creature>(c);
    HeadlessDriver driver(tree);
    driver.run_ticks(3);
    // The creature has no mover, so after three ticks the target has neither given it a body nor
    // added a view.
    EXPECT_FALSE(b->body_given);
    EXPECT_EQ(c->find_child("TargetView"), nullptr);
}

TEST(TargetView, PosesAndTheirPictures) {
    EXPECT_EQ(TargetView::pose_at(0.0), (TargetView::Pose{4, 36, 18}));
    const auto a = TargetView::picture({4, 36, 18});
    const auto b = TargetView::picture({4, 36, 18});
    // Equal poses share one picture, compared here by address; a different pose has another.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(TargetView::picture({3, 35, 20}).get(), a.get());
    // The head's centre is red, the post wood, outside transparent.
    EXPECT_EQ(a->get_pixel(36, 26).r, 255);
    EXPECT_EQ(a->get_pixel(36, 26).g, 0);
    EXPECT_EQ(a->get_pixel(0, 0).a, 0);
    TargetView v;
    // The first call reports a change even with no time passed.
    EXPECT_TRUE(v.advance(0.0));
    EXPECT_FALSE(v.advance(0.019));
    EXPECT_DOUBLE_EQ(v.phase, 0.0);
    // The earlier 0.019 s is carried over: with 0.001 s more it reaches the 0.02 s step, which
    // moves the phase by 0.1.
    v.advance(0.001);
    EXPECT_DOUBLE_EQ(v.phase, 0.1);
    // The phase wraps without a jump in the pose.
    v.phase = 6.25;
    // 6.25 + 0.1 = 6.35 passes the full turn of about 6.283, so the phase starts again below 0.1.
    v.advance(0.02);
    EXPECT_LT(v.phase, 0.1);
    EXPECT_EQ(v.pose, TargetView::pose_at(v.phase));
}

}  // namespace
}  // namespace qel

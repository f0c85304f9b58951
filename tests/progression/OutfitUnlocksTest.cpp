/*
 * Checks which outfit pieces are locked, what opens them, and what a locked piece in an outfit is
 * replaced with. The first tests hand the earned achievements and the role straight to
 * OutfitUnlocks. The LocalUnlocks tests go through the state of the device instead: a lobby made
 * of three callbacks, and the settings.cfg in the user folder. That lobby, the user folder and the
 * achievement catalogue are shared by the whole process, so whatever a test sets has to be put
 * back before the next one runs.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "progression/Achievements.h"
#include "progression/OutfitUnlocks.h"

namespace qel {
namespace {

using nlohmann::json;

// Marks ids 0 to 100 as earned, under decimal text keys. A piece that is still locked against this
// set must need something other than one of those achievements.
json every_achievement() {
    json e = json::object();
    for (int i = 0; i <= 100; ++i) e[std::to_string(i)] = true;
    return e;
}

// Walks indices -1 to 255 for nine parts and counts those with a requirement. An entry in counts
// appears only when a locked piece is found, so a single locked head or mouth piece would add a
// key and fail the map comparison. The seven expected counts add up to the total: 47 + 45 + 42 +
// 40 + 5 + 12 + 10 = 201.
TEST(OutfitUnlocks, PiecesWithARequirementByPart) {
    std::map<std::string, int> counts;
    int total = 0;
    for (const char* part : {"robe", "head", "mouth", "staff", "glove", "hat", "beard", "necklace", "earring"})
        for (int i = -1; i < 256; ++i)
            if (OutfitUnlocks::requirement(part, i) != OutfitUnlocks::ANY) {
                ++counts[part];
                ++total;
            }
    EXPECT_EQ(total, 201);
    EXPECT_EQ(counts, (std::map<std::string, int>{{"robe", 47},
                                                  {"staff", 45},
                                                  {"glove", 42},
                                                  {"hat", 40},
                                                  {"beard", 5},
                                                  {"necklace", 12},
                                                  {"earring", 10}}));
}

// An index present in both tables would give one piece two requirements. A part that the classic
// table lacks cannot clash, so it is skipped.
TEST(OutfitUnlocks, NewerAndClassicTablesNeverShareAKey) {
    for (const auto& [part, rows] : OutfitUnlocks::OURS()) {
        const auto c = OutfitUnlocks::classic().find(part);
        if (c == OutfitUnlocks::classic().end()) continue;
        for (const auto& [index, need] : rows) EXPECT_FALSE(c->second.contains(index)) << part << " " << index;
    }
}

// Samples the edges of the tables: robe 11 is open while robe 12 is the first case with a need. A
// need of 0 means the achievement with id 0, not a free piece; free is ANY. An index of -1 and an
// unknown part such as "cloak" also answer ANY rather than failing.
TEST(OutfitUnlocks, Requirements) {
    struct Case {
        const char* part;
        int index;
        int need;
    };
    for (const Case& c : {Case{"robe", 11, OutfitUnlocks::ANY},
                          Case{"robe", 12, 0},
                          Case{"robe", 14, 0},
                          Case{"robe", 29, 5},
                          Case{"staff", 30, 6},
                          Case{"glove", 35, 8},
                          Case{"robe", 39, 9},
                          Case{"staff", 41, 11},
                          Case{"glove", 45, 16},
                          Case{"robe", 46, 17},
                          Case{"staff", 44, 26},
                          Case{"glove", 47, 28},
                          Case{"robe", 55, 55},
                          Case{"staff", 55, OutfitUnlocks::ANY},
                          Case{"hat", 41, OutfitUnlocks::ANY},
                          Case{"hat", 42, 0},
                          Case{"hat", 47, 5},
                          Case{"hat", 53, 8},
                          Case{"hat", 62, 27},
                          Case{"hat", 65, 29},
                          Case{"beard", 50, 30},
                          Case{"necklace", 5, 27},
                          Case{"necklace", 16, 53},
                          Case{"earring", 7, 0},
                          Case{"earring", 13, 3},
                          Case{"earring", 14, 4},
                          Case{"earring", 15, 5},
                          Case{"robe", 66, OutfitUnlocks::STAFF},
                          Case{"hat", 86, 96},
                          Case{"glove", 66, OutfitUnlocks::STAFF},
                          Case{"head", 11, OutfitUnlocks::ANY},
                          Case{"mouth", 5, OutfitUnlocks::ANY},
                          Case{"hat", -1, OutfitUnlocks::ANY},
                          Case{"cloak", 12, OutfitUnlocks::ANY}}) {
        EXPECT_EQ(OutfitUnlocks::requirement(c.part, c.index), c.need) << c.part << " " << c.index;
    }
}

// The role and the achievements are tested apart. With nothing earned, the three staff roles open
// the piece; with ids 0 to 100 earned, other roles still do not. Role text is matched exactly, so
// "Admin" is not "admin".
TEST(OutfitUnlocks, StaffPiecesByRole) {
    const json all = every_achievement();
    EXPECT_TRUE(OutfitUnlocks::unlocked("robe", 66, json::object(), "mod"));
    EXPECT_TRUE(OutfitUnlocks::unlocked("robe", 66, json::object(), "admin"));
    EXPECT_TRUE(OutfitUnlocks::unlocked("robe", 66, json::object(), "dev"));
    EXPECT_FALSE(OutfitUnlocks::unlocked("robe", 66, all, ""));
    EXPECT_FALSE(OutfitUnlocks::unlocked("robe", 66, all, "player"));
    EXPECT_FALSE(OutfitUnlocks::unlocked("robe", 66, all, "Admin"));
    // Head and mouth never lock, for any role.
    for (int i = 0; i < 64; ++i) {
        EXPECT_TRUE(OutfitUnlocks::unlocked("head", i, json::object(), ""));
        EXPECT_TRUE(OutfitUnlocks::unlocked("mouth", i, json::object(), ""));
    }
}

// Earring 15 needs achievement 5, so the key looked for is "5". Having "4" does not help, as needs
// are matched by id and not by how many were earned.
TEST(OutfitUnlocks, EarnedKeysAreDecimalText) {
    EXPECT_TRUE(OutfitUnlocks::unlocked("earring", 15, json{{"5", "2026-01-01"}}, ""));
    EXPECT_FALSE(OutfitUnlocks::unlocked("earring", 15, json{{"4", true}}, ""));
    // Anything but a dictionary keyed by decimal text unlocks nothing.
    for (const json& earned : {json::array({5}), json(5), json("5"), json{{"05", true}}, json{{"5.0", true}},
                               json{{" 5", true}}, json(nullptr)})
        EXPECT_FALSE(OutfitUnlocks::unlocked("earring", 15, earned, "")) << earned.dump();
}

// The replacement depends on the part: a locked robe or staff becomes 0, while a locked hat,
// necklace or earring becomes -1.
TEST(OutfitUnlocks, CleanReplacesOnlyLockedWholeNumbers) {
    const json earned = {{"0", "2026-01-01"}};
    // Only achievement 0 is earned, so robe 12, which needs it, stays. Hat 76 and staff 15 need
    // something else and are replaced, and mouth 3 has no requirement.
    EXPECT_EQ(OutfitUnlocks::clean({{"robe", 12}, {"hat", 76}, {"staff", 15}, {"mouth", 3}}, earned, ""),
              (json{{"robe", 12}, {"hat", -1}, {"staff", 0}, {"mouth", 3}}));
    // Not whole numbers, -1 and open pieces are copied; nothing is added.
    const json odd = {{"robe", "abc"}, {"hat", -1}, {"glove", 12.5}, {"beard", json::array()}, {"staff", 3}};
    EXPECT_EQ(OutfitUnlocks::clean(odd, json::object(), ""), odd);
    EXPECT_EQ(OutfitUnlocks::clean(json::object(), earned, ""), json::object());
    // A whole number written as a real is still a piece.
    EXPECT_EQ(OutfitUnlocks::clean({{"necklace", 6.0}, {"earring", 15}}, json::object(), ""),
              (json{{"necklace", -1}, {"earring", -1}}));
    // The role counts here as it does in unlocked: a mod keeps the staff robe with nothing earned.
    EXPECT_EQ(OutfitUnlocks::clean({{"robe", 66}}, json::object(), "mod"), (json{{"robe", 66}}));
}

// Id 6 is in the catalogue without a name and id 77 is not in it at all; both give "?" so that
// callers have some text to show.
TEST(OutfitUnlocks, AchievementNames) {
    Achievements::set_catalogue({json{{"id", 5}, {"name", "Fifth"}, {"points", 10}, {"rule", "wins"}},
                                 json{{"id", 6}, {"points", 10}, {"rule", "wins"}}});
    EXPECT_EQ(OutfitUnlocks::achievement_name(5), "Fifth");
    EXPECT_EQ(OutfitUnlocks::achievement_name(6), "?");
    EXPECT_EQ(OutfitUnlocks::achievement_name(77), "?");
    // The catalogue outlives this test, so it is emptied again.
    Achievements::set_catalogue({});
}

// Gives each test its own user folder, so that a settings.cfg left by one test cannot unlock
// pieces in another.
class LocalUnlocks : public ::testing::Test {
protected:
    // The folder is removed before it is created because an earlier run that was stopped may have
    // left files in it. The test's name keeps the folders apart.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "progression" / (std::string("unlocks_") + info->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        UserPaths::set_user_dir(_dir);
    }
    // The lobby and the user folder are reset before the files go, so neither points at this
    // test's data afterwards.
    void TearDown() override {
        OutfitUnlocks::set_local_lobby({});
        UserPaths::set_user_dir({});
        std::filesystem::remove_all(_dir);
    }
    // The callbacks answer, in order, whether someone is logged in, their role and what they
    // earned. They capture copies because they are called after this function has returned and its
    // parameters are gone.
    void log_in(const std::string& role, json earned) {
        OutfitUnlocks::set_local_lobby({[] { return true; }, [role] { return role; }, [earned] { return earned; }});
    }
    std::filesystem::path _dir;
};

// With no lobby and no settings.cfg the answers are an empty dictionary and an empty role, not an
// error. Robe 12 needs achievement 0 and stays locked; robe 11 needs nothing.
TEST_F(LocalUnlocks, FreshDeviceOpensOnlyFreePieces) {
    EXPECT_EQ(OutfitUnlocks::local_earned(), json::object());
    EXPECT_EQ(OutfitUnlocks::local_role(), "");
    EXPECT_FALSE(OutfitUnlocks::local_unlocked("robe", 12));
    EXPECT_TRUE(OutfitUnlocks::local_unlocked("robe", 11));
}

TEST_F(LocalUnlocks, LastLoginStaysOpenAfterLoggingOut) {
    log_in("", {{"0", "2026-01-01"}});
    EXPECT_TRUE(OutfitUnlocks::local_unlocked("robe", 12));
    // This has to come before the lobby is dropped, while local_earned still answers from the
    // login. Afterwards the remembered copy is the only source that can open robe 12.
    OutfitUnlocks::remember_earned(OutfitUnlocks::local_earned());
    OutfitUnlocks::set_local_lobby({});
    EXPECT_TRUE(OutfitUnlocks::local_unlocked("robe", 12));
    EXPECT_FALSE(OutfitUnlocks::local_unlocked("robe", 15));
    // local_clean works from the same remembered achievements: robe 15 is still locked and becomes
    // 0, while hat 42 needs only achievement 0 and stays.
    EXPECT_EQ(OutfitUnlocks::local_clean({{"robe", 15}, {"hat", 42}}), (json{{"robe", 0}, {"hat", 42}}));
}

TEST_F(LocalUnlocks, RoleComesFromTheLogin) {
    log_in("mod", json::object());
    EXPECT_EQ(OutfitUnlocks::local_role(), "mod");
    EXPECT_TRUE(OutfitUnlocks::local_unlocked("robe", 66));
    // The role callback still answers "mod", but the first callback says nobody is logged in, and
    // that decides: the role is empty.
    OutfitUnlocks::set_local_lobby({[] { return false; }, [] { return std::string("mod"); }, nullptr});
    EXPECT_EQ(OutfitUnlocks::local_role(), "");
}

TEST_F(LocalUnlocks, RememberKeepsOtherSettings) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // remember_earned runs.
    std::ofstream(_dir / "settings.cfg") << "[ui]\ntext_size=18\n";
    // Remembering has to read the settings and write them back with one value changed. Writing a
    // new file with just the account section would lose the player's text size.
    OutfitUnlocks::remember_earned({{"3", "d"}});
    ConfigFile cfg;
    ASSERT_TRUE(cfg.load(_dir / "settings.cfg"));
    EXPECT_EQ(cfg.get_int("ui", "text_size"), 18);
    EXPECT_EQ(cfg.get_json("account", "earned"), (json{{"3", "d"}}));
}

// Both values can be read as settings but neither is a dictionary, so local_earned gives an empty
// one. Its callers can then look up keys without checking the type first.
TEST_F(LocalUnlocks, EarnedThatIsNotADictionaryIsEmpty) {
    std::ofstream(_dir / "settings.cfg") << "[account]\nearned=[1, 2, 3]\n";
    EXPECT_EQ(OutfitUnlocks::local_earned(), json::object());
    std::ofstream(_dir / "settings.cfg") << "[account]\nearned=\"12\"\n";
    EXPECT_EQ(OutfitUnlocks::local_earned(), json::object());
}

TEST_F(LocalUnlocks, FailedRememberIsLogged) {
    // The user data folder is a plain file: nothing can be written under it.
    std::ofstream(_dir / "plain") << "x";
    UserPaths::set_user_dir(_dir / "plain");
    // The capture must start before the call, since the log line on stderr is the only sign of the
    // failure that the test can see.
    testing::internal::CaptureStderr();
    OutfitUnlocks::remember_earned({{"3", "d"}});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("UNLOCKS could not keep"), std::string::npos) << err;
    // After the failed write nothing counts as earned, so the achievements were not kept in memory
    // either.
    EXPECT_EQ(OutfitUnlocks::local_earned(), json::object());
}

}  // namespace
}  // namespace qel

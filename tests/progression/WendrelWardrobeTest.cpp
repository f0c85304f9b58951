/*
 * Builds wardrobes from art folders made up on the spot and checks which pieces are listed, which
 * can be chosen and what record comes out. The usual path is art files first, then build with the
 * earned set and the role, then apply, choose or randomise, and finally original or outfit to read
 * the result. Art has to be written before build, because the lists are made there. The content
 * root and the picture caches are static, so the fixture sets and clears them around each test.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "presentation/OutfitPictures.h"
#include "progression/OutfitUnlocks.h"
#include "progression/WendrelWardrobe.h"
#include "units/Outfit.h"

namespace qel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class Wardrobe : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(QEL_TEST_OUTPUT_DIR) / "progression" / (std::string("wardrobe_") + info->name());
        fs::remove_all(_dir);
        // Points away from the real content, so the lists hold nothing but the art a test writes.
        UserPaths::set_content_root(_dir / "content");
        UserPaths::set_user_dir(_dir / "user");
        fs::create_directories(_dir / "user");
        // Tests reuse the same part names and numbers, so a picture cached by an earlier test
        // could stand in for a file that is different or absent here.
        OutfitPictures::reset_caches();
    }
    void TearDown() override {
        // Puts the real content root back for the tests that run later in the same program.
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        UserPaths::set_user_dir({});
        OutfitPictures::reset_caches();
        fs::remove_all(_dir);
    }
    void art(const std::string& part, std::initializer_list<int> indices) {
        for (int i : indices) file(part, std::to_string(i) + ".png");
    }
    void file(const std::string& part, const std::string& name, bool picture = true) {
        const fs::path p = _dir / "content" / "Character Sprites" / "Original" / part;
        fs::create_directories(p);
        // An assertion that fails here leaves only this helper, not the calling test, though the
        // test is still marked as failed.
        if (picture) ASSERT_TRUE(ImageIO::save_png((p / name).string(), Image(64, 96, Color8{200, 0, 0, 255})));
        else std::ofstream(p / name) << "not a picture";
    }
    static std::vector<int> indices(const WendrelWardrobe& w, const char* part) { return w.list(part)->indices; }
    fs::path _dir;
};

TEST_F(Wardrobe, ArtNamesAreStrippedSortedAndOddOnesSkipped) {
    art("hat", {10, 2});
    file("hat", "2.png.import", false);
    file("hat", "7.png.remap", false);
    file("hat", "2_f1.png");
    file("hat", "x.png");
    file("hat", "12a.png");
    file("hat", "readme.txt", false);
    // Piece 2 appears once although two files name it, and 7 is found through its .remap file
    // alone. The order is by number; sorted as text, 10 would come before 2.
    EXPECT_EQ(WendrelWardrobe::art_indices("hat"), (std::vector<int>{2, 7, 10}));
    EXPECT_TRUE(WendrelWardrobe::art_indices("cape").empty());
}

TEST_F(Wardrobe, ListsSkipPlaceholdersMovedBeardsStaffPiecesAndBrokenPictures) {
    art("robe", {0, 62, 63, 66});
    art("head", {0});
    art("beard", {1, 2, 25, 56, 57, 63, 64});
    art("glove", {0, 3});
    // The name is a proper piece number, so only the failed decoding can keep 4 off the list.
    file("glove", "4.png", false);  // not a picture
    WendrelWardrobe w;
    w.build(json::object(), "");
    EXPECT_EQ(indices(w, "robe"), (std::vector<int>{0, 62}));
    EXPECT_EQ(indices(w, "head"), (std::vector<int>{0}));
    // The leading -1 is the entry for wearing nothing; robe and head have no such entry.
    EXPECT_EQ(indices(w, "beard"), (std::vector<int>{-1, 1, 56, 64}));
    EXPECT_EQ(indices(w, "glove"), (std::vector<int>{-1, 0, 3}));
    // Missing folders: only the none entry, or nothing for robe and head.
    EXPECT_EQ(indices(w, "necklace"), (std::vector<int>{-1}));
    for (const char* role : {"mod", "admin", "dev"}) {
        WendrelWardrobe staff;
        staff.build(json::object(), role);
        EXPECT_EQ(indices(staff, "robe"), (std::vector<int>{0, 62, 66})) << role;
    }
    // A role that is not one of the three staff roles, such as "helper", gets the player's list.
    for (const char* role : {"", "player", "helper"}) {
        WendrelWardrobe plain;
        plain.build(json::object(), role);
        EXPECT_EQ(indices(plain, "robe"), (std::vector<int>{0, 62})) << role;
    }
}

TEST_F(Wardrobe, DefaultsAreTheNewPlayerPieces) {
    art("robe", {0, 1});
    art("head", {3, 0});
    // Hat 0 exists, yet the default is still no hat: being first in the folder does not make a
    // piece the default.
    art("hat", {0, 1});
    WendrelWardrobe w;
    w.build(json::object(), "");
    EXPECT_EQ(w.original(), (json{{"robe", 0},
                                  {"head", 0},
                                  {"staff", -1},
                                  {"glove", -1},
                                  {"hat", -1},
                                  {"beard", -1},
                                  {"mouth", -1},
                                  {"necklace", -1},
                                  {"earring", -1}}));
}

TEST_F(Wardrobe, MouthAndEarringThumbnailsAreCutFromHeadZero) {
    // Both thumbnails are cut from a picture with head 0, so its art must be there too.
    art("head", {0});
    art("mouth", {2});
    art("earring", {6});
    const auto m = WendrelWardrobe::thumbnail("mouth", 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->width(), 36);
    EXPECT_EQ(m->height(), 34);
    const auto e = WendrelWardrobe::thumbnail("earring", 6);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->width(), 30);
    EXPECT_FALSE(WendrelWardrobe::thumbnail("mouth", 9));
}

TEST_F(Wardrobe, ApplyKeepsLockedPiecesAndUnknownColours) {
    art("robe", {0, 5, 12});
    art("head", {0});
    art("hat", {42, 43});
    WendrelWardrobe w;
    // Achievement 1 is earned and 0 is not, which opens hat 43 but leaves robe 12 locked.
    w.build(json{{"1", true}}, "");
    w.apply_outfit({{"original", {{"robe", 12}, {"hat", 43}, {"head", 99}}},
                    {"primary_color", "FF6699"},
                    {"secondary_color", "123456"},
                    {"hair_color", 7},
                    {"entrance", "meteor"}});
    EXPECT_EQ(w.original()["robe"], 0);  // 12 needs achievement 0
    EXPECT_EQ(w.original()["hat"], 43);  // 43 needs achievement 1
    EXPECT_EQ(w.original()["head"], 0);
    // FF6699 matches swatch 1 in spite of its capitals. The unlisted colour, the number and the
    // absent skin colour each leave their swatch at 0.
    EXPECT_EQ(w.swatch, (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(w.entrance, "meteor");
    w.apply_outfit({{"entrance", "fireworks"}});
    // An unknown entrance clears the earlier "meteor" instead of keeping it.
    EXPECT_EQ(w.entrance, "");
    w.apply_outfit(json::object());  // empty: nothing changes
    EXPECT_EQ(w.original()["hat"], 43);
    // The second argument is a position in the list, not a piece number: in {0, 5, 12} position 2
    // is the locked robe 12 and position 1 the open robe 5.
    EXPECT_FALSE(w.choose("robe", 2));
    EXPECT_TRUE(w.choose("robe", 1));
}

TEST_F(Wardrobe, ApplyMovesOldBeardsFirst) {
    art("robe", {0});
    art("head", {0});
    art("necklace", {1});
    WendrelWardrobe w;
    w.build(json::object(), "");
    w.apply_outfit({{"original", {{"beard", 14}}}});
    // Beard 14 is an old number that now stands for necklace 1, so it moves to that part and the
    // beard is left empty.
    EXPECT_EQ(w.original()["necklace"], 1);
    EXPECT_EQ(w.original()["beard"], -1);
}

TEST_F(Wardrobe, RandomLeavesAPartWithOneOpenPiece) {
    art("robe", {0, 12, 13, 14});  // only 0 is open
    art("head", {0, 1, 2, 3});
    WendrelWardrobe w;
    w.build(json::object(), "");
    // A fixed seed makes the 40 draws the same on each run, so the count of heads below cannot
    // fail by chance.
    Pcg32 rng(7);
    std::set<int> heads;
    for (int i = 0; i < 40; ++i) {
        w.randomise(rng);
        EXPECT_EQ(w.original()["robe"], 0);
        heads.insert(w.original()["head"].get<int>());
        // The skin row has eight swatches, 0 to 7, and a random pick must stay inside them.
        EXPECT_LT(w.swatch[3], 8);
    }
    EXPECT_EQ(heads.size(), 4u);
}

TEST_F(Wardrobe, RecordHasEveryPartAndLowerCaseColours) {
    art("robe", {0});
    art("head", {0});
    WendrelWardrobe w;
    w.build(json::object(), "");
    w.choose_swatch(0, 9);
    // 8 is one past the last skin swatch, so it is refused and the skin colour in the record stays
    // the default.
    EXPECT_FALSE(w.choose_swatch(3, 8));
    const json o = w.outfit();
    // All nine parts are recorded although only robe and head have art; the others are stored as
    // -1.
    EXPECT_EQ(o["original"].size(), 9u);
    EXPECT_EQ(o["primary_color"], "ff0000");
    EXPECT_EQ(o["skin_color"], "ffcc99");
    EXPECT_EQ(o["entrance"], "");
    EXPECT_EQ(w.colours()[0], (Color8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace qel

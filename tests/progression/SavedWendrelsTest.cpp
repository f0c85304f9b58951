/*
 * Checks how characters are stored as one JSON file each in the "characters" folder of the user
 * directory, and how they are listed, deleted and picked as the current one. Some tests save
 * through SavedWendrels and then look at the file; others place files by hand and see what the
 * listing or the delete makes of them. The fixture points the process-wide user directory at a
 * folder for each test and clears it afterwards.
 */
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "progression/SavedWendrels.h"
#include "units/Outfit.h"

namespace qel {
namespace {

using nlohmann::json;

// The user folder for one test, with helpers that reach the files without going through
// SavedWendrels.
class SavedWendrelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "progression" / (std::string("saved_") + info->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        UserPaths::set_user_dir(_dir);
    }
    void TearDown() override {
        UserPaths::set_user_dir({});
        std::filesystem::remove_all(_dir);
    }
    // Puts down any text as it is, which allows broken files that save would not produce. It
    // creates the folder first because a stream does not create missing folders.
    void write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(_dir / "characters");
        std::ofstream(_dir / "characters" / file) << text;
    }
    // Only for files that must exist and hold JSON: the result of the read is used without a
    // check, and a parse error throws.
    json read(const std::string& file) { return json::parse(*Files::read(_dir / "characters" / file)); }
    std::filesystem::path _dir;
};

// The file name is the trimmed name in lower case with the space turned into an underscore, so
// "Ann Lee" and "  ann lee " both become ann_lee.json. The second save replaces the first, and the
// stored name takes the new spelling without the outer spaces.
TEST_F(SavedWendrelFiles, NamesThatDifferInCaseShareAFile) {
    const json outfit = {{"original", {{"robe", 3}, {"hat", 42}}}, {"primary_color", "ff0000"}};
    ASSERT_TRUE(SavedWendrels::save("Ann Lee", outfit));
    EXPECT_TRUE(std::filesystem::exists(_dir / "characters" / "ann_lee.json"));
    EXPECT_EQ(read("ann_lee.json")["name"], "Ann Lee");
    ASSERT_TRUE(SavedWendrels::save("  ann lee ", outfit));
    EXPECT_EQ(read("ann_lee.json")["name"], "ann lee");
    EXPECT_EQ(SavedWendrels::saved_characters().size(), 1u);
}

// Only the robe is given, yet the file holds nine parts, the other eight as -1. The colours were
// not given either and still come out as text.
TEST_F(SavedWendrelFiles, WrittenTabIndentedWithEveryPart) {
    ASSERT_TRUE(SavedWendrels::save("Bo", {{"original", {{"robe", 3}}}, {"entrance", "meteor"}}));
    const std::string text = *Files::read(_dir / "characters" / "bo.json");
    EXPECT_NE(text.find("\n\t\"name\""), std::string::npos) << text;
    const json o = read("bo.json")["outfit"];
    EXPECT_EQ(o["original"], (json{{"robe", 3},
                                   {"head", -1},
                                   {"staff", -1},
                                   {"glove", -1},
                                   {"hat", -1},
                                   {"beard", -1},
                                   {"mouth", -1},
                                   {"necklace", -1},
                                   {"earring", -1}}));
    EXPECT_EQ(o["entrance"], "meteor");
    for (const char* k : {"primary_color", "secondary_color", "hair_color", "skin_color"})
        EXPECT_TRUE(o[k].is_string()) << k;
}

// The last refused name has 21 letters, one over the limit. The limit counts characters, not
// bytes: the accepted name is five two-byte letters plus fifteen plain ones, 20 characters in 25
// bytes.
TEST_F(SavedWendrelFiles, BlankOrOverlongNamesAreRefused) {
    for (const char* name : {"", "   ", "\t", "abcdefghijklmnopqrstu"}) {
        EXPECT_FALSE(SavedWendrels::save(name, json::object())) << name;
    }
    // The folder may be missing or empty; either way no refused name left a file behind.
    EXPECT_FALSE(std::filesystem::exists(_dir / "characters") && !std::filesystem::is_empty(_dir / "characters"));
    // Twenty characters, some of them two bytes each, are fine.
    EXPECT_TRUE(
        SavedWendrels::save("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                            "abcdefghijklmno",
                            json::object()));
}

TEST_F(SavedWendrelFiles, PathCharactersStayInsideTheFolder) {
    ASSERT_TRUE(SavedWendrels::save("../x/..", json::object()));
    const auto list = SavedWendrels::saved_characters();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["file"].get<std::string>().find('/'), std::string::npos);
    // From the characters folder, "../x" would lead here.
    EXPECT_FALSE(std::filesystem::exists(_dir / "x"));
}

// Four of the nine files are listed. A missing name or one that is not text is replaced by the
// file name without its extension, as for anon and numbername. The order ignores case and compares
// numbers by value, so "book 2" comes before "Book 10"; plain text order would turn them round.
TEST_F(SavedWendrelFiles, ListSkipsBrokenFilesInNaturalOrder) {
    write("b10.json", R"({"name": "Book 10", "outfit": {}})");
    write("b2.json", R"({"name": "book 2", "outfit": {}})");
    write("anon.json", R"({"outfit": {"original": {}}})");
    write("broken.json", R"({"name": "x", "outf)");
    write("wrong.json", R"({"name": "y", "outfit": [1, 2]})");
    write("array.json", R"([1, 2])");
    write("numbername.json", R"({"name": 5, "outfit": {}})");
    write("note.txt", R"({"name": "z", "outfit": {}})");
    write("big.json", std::string(Outfit::MAX_CHARACTER_BYTES + 10, ' '));
    std::vector<std::string> names;
    for (const json& e : SavedWendrels::saved_characters()) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"anon", "book 2", "Book 10", "numbername"}));
}

TEST_F(SavedWendrelFiles, MissingFolderGivesNothing) { EXPECT_TRUE(SavedWendrels::saved_characters().empty()); }

// remove takes a bare file name ending in .json. Folder parts with either kind of slash, a missing
// extension and a name that is only the extension are refused with false. The settings.cfg one
// level up is a real file, so a path that escaped would be noticed.
TEST_F(SavedWendrelFiles, DeletesStayInsideTheFolder) {
    std::ofstream(_dir / "settings.cfg") << "[ui]\n";
    write("a.json", R"({"outfit": {}})");
    for (const char* bad : {"../settings.cfg", "..", "", "a", "/a.json", "sub/a.json", ".json", "..\\a.json"})
        EXPECT_FALSE(SavedWendrels::remove(bad)) << bad;
    EXPECT_TRUE(std::filesystem::exists(_dir / "settings.cfg"));
    EXPECT_TRUE(SavedWendrels::remove("a.json"));
    EXPECT_FALSE(std::filesystem::exists(_dir / "characters" / "a.json"));
}

TEST_F(SavedWendrelFiles, TheNewestSaveIsTheCurrentWendrel) {
    ASSERT_TRUE(SavedWendrels::save("Old", {{"original", {{"robe", 1}}}}));
    // Two saves in a row can get the same file time, so the first is moved five minutes back to
    // make the order certain.
    std::filesystem::last_write_time(_dir / "characters" / "old.json",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    ASSERT_TRUE(SavedWendrels::save("New", {{"original", {{"robe", 2}}}}));
    EXPECT_EQ(Outfit::latest_character_data()["name"], "New");
}

TEST_F(SavedWendrelFiles, AFailedWriteKeepsThePreviousFile) {
    ASSERT_TRUE(SavedWendrels::save("Cy", {{"original", {{"robe", 1}}}}));
    // A folder where the write's temporary file would go makes the write fail.
    std::filesystem::create_directories(AtomicFile::temp_path(_dir / "characters" / "cy.json") / "x");
    // "cy" maps to the same cy.json as "Cy", so this would be an overwrite. Both the robe and the
    // spelling of the name must still be the old ones.
    EXPECT_FALSE(SavedWendrels::save("cy", {{"original", {{"robe", 2}}}}));
    EXPECT_EQ(read("cy.json")["outfit"]["original"]["robe"], 1);
    EXPECT_EQ(read("cy.json")["name"], "Cy");
}

}  // namespace
}  // namespace qel

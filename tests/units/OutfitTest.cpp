/*
 * Checks how Outfit turns loosely shaped JSON into clean cosmetic data. network_dict returns a
 * filtered JSON record, while from_dict builds an Outfit, migrates old part numbers and reads
 * colours. The SavedCharacters tests cover the way from files on disk, through the optional
 * cleaning hook, to the most recent character. The user directory and that hook are static state,
 * so the fixture sets up the first and resets both after each test.
 */
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "units/Outfit.h"

namespace qel {

namespace {

using nlohmann::json;

// Gives each test its own user directory with a characters folder, named after the test so that
// two of them never share files.
class SavedCharacters : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "units" / (std::string("outfit_") + info->name());
        // Clears what an aborted earlier run may have left, since a stray file could win as the
        // newest character.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "characters");
        UserPaths::set_user_dir(_dir);
    }
    void TearDown() override {
        UserPaths::set_user_dir({});
        // A hook left installed would go on rewriting the parts in later tests.
        Outfit::set_local_clean(nullptr);
        std::filesystem::remove_all(_dir);
    }
    // Writes a character file and sets its age explicitly, because selection goes by modification
    // time and files written in quick succession would be too close to tell apart.
    std::filesystem::path write(const std::string& name, const std::string& text, int age_minutes) {
        const auto path = _dir / "characters" / name;
        // The temporary stream is closed at the end of this statement. The time must be set after
        // that, as a later flush would overwrite it.
        std::ofstream(path) << text;
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(age_minutes));
        return path;
    }
    std::filesystem::path _dir;
};

}  // namespace

TEST(Outfit, NetworkDictCleansPartsColoursAndEntrance) {
    // One entry per rule: 300 is cut to 255, -7 is raised to -1, 12.9 is truncated to 12 and an
    // unknown part is dropped. The five colour and entrance entries test the filters below.
    const json in = {{"original", {{"robe", 300}, {"hat", -7}, {"beard", 12.9}, {"extra", 4}}},
                     {"primary_color", "FF00FF"},
                     {"secondary_color", "#ff00ff"},
                     {"hair_color", "ff00f"},
                     {"skin_color", 123},
                     {"entrance", "smoke"},
                     {"body", "x.png"}};
    const json out = Outfit::network_dict(in);
    const json parts = out["original"];
    // The result lists all nine known parts even though the input named three of them; the others
    // become -1, meaning not worn.
    EXPECT_EQ(parts.size(), 9u);
    EXPECT_EQ(parts["robe"], 255);
    EXPECT_EQ(parts["hat"], -1);
    EXPECT_EQ(parts["beard"], 12);
    EXPECT_EQ(parts["head"], -1);
    EXPECT_EQ(parts["earring"], -1);
    EXPECT_FALSE(parts.contains("extra"));
    // A colour needs exactly six hex digits in a string and keeps its letter case. A leading #,
    // five digits or a number drop the key altogether instead of putting in a default.
    EXPECT_EQ(out["primary_color"], "FF00FF");
    EXPECT_FALSE(out.contains("secondary_color"));
    EXPECT_FALSE(out.contains("hair_color"));
    EXPECT_FALSE(out.contains("skin_color"));
    EXPECT_EQ(out["entrance"], "smoke");
    EXPECT_FALSE(out.contains("body"));
    // Entrances are matched exactly, including case, and an empty one is left out.
    EXPECT_FALSE(Outfit::network_dict(json{{"entrance", "Smoke"}}).contains("entrance"));
    EXPECT_FALSE(Outfit::network_dict(json{{"entrance", ""}}).contains("entrance"));
}

TEST(Outfit, NetworkDictOfAnyShapeNeverFails) {
    EXPECT_EQ(Outfit::network_dict(json::array({1, 2})), json::object());
    EXPECT_EQ(Outfit::network_dict(json("x")), json::object());
    // A missing "original" stays missing; the nine parts are filled in only when the key is
    // present.
    EXPECT_FALSE(Outfit::network_dict(json{{"primary_color", "ff00ff"}}).contains("original"));
    // Strings, booleans, null and arrays are not numbers and become -1. The huge values must be
    // clamped before the conversion to int, because casting a double outside the int range is
    // undefined behaviour.
    const json odd = {{"original",
                       {{"robe", "3"},
                        {"head", true},
                        {"staff", nullptr},
                        {"glove", 1e300},
                        {"hat", -1e300},
                        {"beard", json::array()},
                        {"mouth", 2.9}}}};
    const json parts = Outfit::network_dict(odd)["original"];
    EXPECT_EQ(parts["robe"], -1);
    EXPECT_EQ(parts["head"], -1);
    EXPECT_EQ(parts["staff"], -1);
    EXPECT_EQ(parts["glove"], 255);
    EXPECT_EQ(parts["hat"], -1);
    EXPECT_EQ(parts["beard"], -1);
    EXPECT_EQ(parts["mouth"], 2);
}

// Some old beard numbers now belong to other parts: 46 becomes necklace 3 and 27 becomes earring
// 2, and the beard is then cleared. If the target part is already worn, as with necklace 2, the
// beard stays as it was so that nothing is overwritten.
TEST(Outfit, MigrationMovesOldBeardsUnlessThePartIsWorn) {
    const Outfit a = Outfit::from_dict(json{{"original", {{"beard", 46}}}});
    EXPECT_EQ(a.original.at("necklace"), 3);
    EXPECT_EQ(a.original.at("beard"), -1);
    const Outfit b = Outfit::from_dict(json{{"original", {{"beard", 46}, {"necklace", 2}}}});
    EXPECT_EQ(b.original.at("beard"), 46);
    const Outfit c = Outfit::from_dict(json{{"original", {{"beard", 27}}}});
    EXPECT_EQ(c.original.at("earring"), 2);
    EXPECT_EQ(c.original.at("beard"), -1);
    const Outfit d = Outfit::from_dict(json{{"original", Outfit::ORIGINAL_DEFAULT()}});
    EXPECT_EQ(d.original.at("necklace"), 6);
    EXPECT_EQ(d.original.at("beard"), -1);
}

// Unreadable colours turn white, and so does the absent skin_color. Only two messages are logged
// for the three, so a missing key is no error.
TEST(Outfit, FromDictReadsColoursAndKeepsWhiteForUnreadable) {
    LogCapture log;
    const Outfit o = Outfit::from_dict(
        json{{"primary_color", "ff0000"}, {"secondary_color", "zzzzzz"}, {"hair_color", 5}, {"entrance", "meteor"}});
    EXPECT_EQ(o.primary_color, (Color{1, 0, 0}));
    EXPECT_EQ(o.secondary_color, Color::white());
    EXPECT_EQ(o.hair_color, Color::white());
    EXPECT_EQ(o.skin_color, Color::white());
    EXPECT_EQ(o.entrance, "meteor");
    EXPECT_EQ(log.errors_and_warnings(), 2u);
    // Parts of the wrong type give an empty map here, not a map filled with -1.
    EXPECT_TRUE(Outfit::from_dict(json{{"original", "x"}}).original.empty());
    EXPECT_EQ(Outfit::from_dict(json{{"entrance", "nope"}}).entrance, "");
}

// Accepts a relative path inside the content and rejects climbing with "..", an absolute path, a
// non-string and a drive letter. Each of the four rejections logs one message.
TEST(Outfit, PictureKeysAcceptOnlyContentPaths) {
    LogCapture log;
    const Outfit o = Outfit::from_dict(json{{"body", "Character Sprites/Characters/body.png"},
                                            {"face", "../../etc/passwd"},
                                            {"neck", "/etc/passwd"},
                                            {"left_hand", 7},
                                            {"right_hand", "C:\\x.png"}});
    EXPECT_EQ(o.pictures.size(), 1u);
    EXPECT_EQ(o.pictures.at("body"), "Character Sprites/Characters/body.png");
    EXPECT_EQ(log.errors_and_warnings(), 4u);
}

// Layers come in a fixed order with head first, mouth fourth and earring last, and a part that is
// not drawn keeps its place with -1. Beard 55 hides mouth 3 in this way.
TEST(Outfit, HeadLayersHideTheMouthUnderMaskingBeards) {
    const auto masked = Outfit::head_layers(json{{"beard", 55}, {"mouth", 3}, {"head", 2}});
    ASSERT_EQ(masked.size(), 6u);
    EXPECT_EQ(masked[0], (Outfit::Layer{"head", 2, 16}));
    EXPECT_EQ(masked[3], (Outfit::Layer{"mouth", -1, 32}));
    // The second argument is the mouth to use when the outfit has none of its own. mouth_of
    // follows the same rule: a worn 7 beats the given 2.
    const auto slot = Outfit::head_layers(json{{"mouth", -1}}, 4);
    EXPECT_EQ(slot[3], (Outfit::Layer{"mouth", 4, 32}));
    EXPECT_EQ(slot[5], (Outfit::Layer{"earring", -1, 16}));
    EXPECT_EQ(Outfit::mouth_of(json{{"mouth", 7}}, 2), 7);
    EXPECT_EQ(Outfit::mouth_of(json::array(), 2), 2);
}

TEST(Outfit, NewPlayerRecord) {
    const json r = Outfit::new_player_dict();
    EXPECT_EQ(r["original"]["robe"], 0);
    EXPECT_EQ(r["original"]["hat"], -1);
    EXPECT_EQ(r["hair_color"], "ffff33");
    EXPECT_FALSE(r.contains("entrance"));
}

TEST_F(SavedCharacters, NewestFileWinsAndTiesGoToTheListingOrder) {
    write("b.json", R"({"name": "Bee", "outfit": {"original": {"robe": 3}}})", 10);
    write("a.json", R"({"name": "Ay", "outfit": {"original": {"robe": 4}}})", 10);
    write("old.json", R"({"name": "Old", "outfit": {}})", 60);
    EXPECT_EQ(Outfit::latest_character_data()["name"], "Ay");
    // At one minute old this file is newer than the others, so it replaces the earlier choice.
    write("c.json", R"({"name": "Cee", "outfit": {"original": {"robe": 5}}})", 1);
    const auto outfit = Outfit::load_latest_character();
    ASSERT_TRUE(outfit.has_value());
    EXPECT_EQ(outfit->original.at("robe"), 5);
}

// The hook receives the parts read from the file and its return value takes their place, turning
// robe 9 into 0 and hat 3 into -1.
TEST_F(SavedCharacters, PartsPassTheLocalCleaning) {
    write("me.json", R"({"name": "Me", "outfit": {"original": {"robe": 9, "hat": 3}}})", 1);
    Outfit::set_local_clean([](const json& parts) {
        json out = parts;
        out["robe"] = 0;
        out["hat"] = -1;
        return out;
    });
    const json data = Outfit::latest_character_data();
    EXPECT_EQ(data["outfit"]["original"]["robe"], 0);
    EXPECT_EQ(data["outfit"]["original"]["hat"], -1);
}

// Each step rewrites the same file with another defect, and the directory named x.json must be
// passed over throughout.
TEST_F(SavedCharacters, BadFilesGiveAnEmptyRecord) {
    LogCapture log;
    std::filesystem::create_directories(_dir / "characters" / "x.json");
    EXPECT_EQ(Outfit::latest_character_data(), json::object());
    write("broken.json", "{not json", 5);
    EXPECT_EQ(Outfit::latest_character_data(), json::object());
    write("broken.json", "[1, 2]", 5);
    EXPECT_EQ(Outfit::latest_character_data(), json::object());
    write("broken.json", R"({"name": "no outfit"})", 5);
    EXPECT_EQ(Outfit::latest_character_data(), json::object());
    // An outfit of the wrong type still counts as a record here, since only the key's presence is
    // required; it is load_latest_character that turns it down.
    write("broken.json", R"({"name": "x", "outfit": 3})", 5);
    EXPECT_EQ(Outfit::latest_character_data()["outfit"], 3);
    EXPECT_FALSE(Outfit::load_latest_character().has_value());
    write("broken.json", std::string(Outfit::MAX_CHARACTER_BYTES + 10, ' '), 5);
    EXPECT_EQ(Outfit::latest_character_data(), json::object());
    // Even a missing characters folder gives an empty record and no exception.
    std::filesystem::remove_all(_dir / "characters");
    EXPECT_EQ(Outfit::latest_character_data(), json::object());
    EXPECT_FALSE(Outfit::load_latest_character().has_value());
}

}  // namespace qel

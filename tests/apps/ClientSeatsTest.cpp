// The client program's seats and hotfixes, run as a player runs it: the
// spellbook saved in the user data folder is the book of its offline
// matches (and its record re-plays it), and the settings' hotfix table is
// the one a match and its record's re-play cast with.

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/ClientRun.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path user_data(const fs::path& home) { return home / ".local/share/qel"; }

json read_json(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

void write_json(const fs::path& path, const json& value) { std::ofstream(path) << value.dump(); }

TEST(ClientSeats, TheSavedSpellbookIsTheBookOfAnOfflineMatchAndOfItsRecord) {
    const fs::path dir = test_folder("book");
    fs::create_directories(user_data(dir));
    // The first level-one spell of the Flame book, as the spellbook page saves it.
    const fs::path flame = fs::path(QEL_CONTENT_DIR) / "Spells/Book of Flame/Spells";
    std::string path;
    for (const auto& e : fs::directory_iterator(flame))
        if (e.path().extension() == ".json" && read_json(e.path()).value("spell_id", -1) == 12)
            path = "Spells/Book of Flame/Spells/" + e.path().filename().string();
    ASSERT_FALSE(path.empty()) << "no record of id 12 under " << flame;
    write_json(user_data(dir) / "loadout.json", {{"spells", {path}}});
    write_json(dir / "settings.json", {{"players", 2}, {"bots", {0, 1}}, {"seed", 9}, {"round_limit", 2}});
    const ClientRun played = run_client(
        {"--headless", "--settings", (dir / "settings.json").string(), "--record", (dir / "r.json").string()}, dir);
    ASSERT_EQ(played.code, 0) << played.out;
    const json record = read_json(dir / "r.json");
    ASSERT_TRUE(record.is_object());
    const json loadout = record.value("loadout", json::array());
    EXPECT_NE(std::find(loadout.begin(), loadout.end(), json(path)), loadout.end()) << loadout.dump();
    // Filled from the Arcane book to a whole spellbook.
    EXPECT_GT(loadout.size(), 1u) << loadout.dump();
    const ClientRun replayed = run_client({"--headless", "--input", (dir / "r.json").string()}, dir);
    EXPECT_EQ(replayed.line_starting("verdict="), played.line_starting("verdict=")) << replayed.out;
}

TEST(ClientSeats, TheSettingsHotfixTableIsPlayedAndReplayed) {
    const fs::path dir = test_folder("hotfix");
    const json base = {{"players", 2}, {"bots", {0, 1}}, {"seed", 5}, {"turn_time", 2.0}, {"round_limit", 3}};
    // Every shot of every book digs nothing and a tower or minion costs as
    // much as ever: the land stays whole, so the match plays otherwise.
    json spells = json::object();
    for (int id = 0; id < 240; ++id) spells[std::to_string(id)] = {{"dig_radius", 0}};
    json tuned = base;
    tuned["tuning"] = {{"spells", spells}};
    write_json(dir / "plain.json", base);
    write_json(dir / "tuned.json", tuned);
    const ClientRun plain = run_client({"--headless", "--settings", (dir / "plain.json").string()}, dir);
    const ClientRun hot = run_client(
        {"--headless", "--settings", (dir / "tuned.json").string(), "--record", (dir / "r.json").string()}, dir);
    ASSERT_EQ(plain.code, 0) << plain.out;
    ASSERT_EQ(hot.code, 0) << hot.out;
    EXPECT_NE(hot.line_starting("verdict="), plain.line_starting("verdict=")) << "the table changed nothing";
    EXPECT_EQ(read_json(dir / "r.json")["settings"]["tuning"], tuned["tuning"]);
    const ClientRun replayed = run_client({"--headless", "--input", (dir / "r.json").string()}, dir);
    EXPECT_EQ(replayed.line_starting("verdict="), hot.line_starting("verdict=")) << replayed.out;
}

}  // namespace
}  // namespace qel::test

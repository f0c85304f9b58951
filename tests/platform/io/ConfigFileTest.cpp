/*
 * Checks a sectioned settings file from typed setters through its text form and back to typed
 * getters. Getters never fail: a missing entry or one of the wrong form gives the caller's
 * fallback, so many checks pass a fallback that differs from the stored value. Loading skips and
 * logs broken lines, and a damaged original is kept beside the file with ".bad" added to its name.
 * The expected log counts are exact, so an extra or a missing message fails a test too.
 */
#include "platform/io/ConfigFile.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;
using test::read_text;
using test::TempFolder;
using test::write_text;

TEST(ConfigFile, TypedValuesSurviveSaveAndLoad) {
    TempFolder dir;
    ConfigFile cfg;
    // A missing file counts as success, and load also sets the path that save() writes to below.
    ASSERT_TRUE(cfg.load(dir / "settings.cfg"));  // missing: a fresh, empty start
    EXPECT_TRUE(cfg.sections().empty());
    cfg.set_int("ui", "text_size", -18);
    cfg.set_real("ui", "hud_scale", 0.1);
    cfg.set_bool("staff", "arcane_mode", false);
    // Holds quotes, a line break, a trailing space and characters that mean something in the file
    // format, all of which have to come back unchanged.
    cfg.set_text("lobby", "name", "Vel \"the\" Grey\n=[x]; #not a comment ");
    cfg.set_text("lobby", "empty", "");
    cfg.set_ints("keys", "move_left", {97, 1073741904});
    // An empty list is a stored value, not a missing one: has() finds it later, and the fallback
    // {1} is not used.
    cfg.set_ints("keys", "fire", {});
    json earned = {{"first_win", true}, {"note", "two\nlines"}, {"list", {1, 2}}};
    cfg.set_json("account", "earned", earned);
    cfg.set_int("ui", "big", INT64_MIN);
    ASSERT_TRUE(cfg.save());

    ConfigFile back;
    LogCapture capture;
    ASSERT_TRUE(back.load(dir / "settings.cfg"));
    EXPECT_EQ(capture.errors_and_warnings(), 0u);
    EXPECT_EQ(back.get_int("ui", "text_size"), -18);
    EXPECT_EQ(back.get_real("ui", "hud_scale"), 0.1);  // exact: shortest round-trip text
    EXPECT_FALSE(back.get_bool("staff", "arcane_mode", true));
    EXPECT_EQ(back.get_text("lobby", "name"), "Vel \"the\" Grey\n=[x]; #not a comment ");
    EXPECT_TRUE(back.has("lobby", "empty"));
    EXPECT_EQ(back.get_text("lobby", "empty", "default"), "");
    EXPECT_EQ(back.get_ints("keys", "move_left"), (std::vector<int64_t>{97, 1073741904}));
    EXPECT_TRUE(back.has("keys", "fire"));
    EXPECT_TRUE(back.get_ints("keys", "fire", {1}).empty());
    EXPECT_EQ(back.get_json("account", "earned"), earned);
    EXPECT_EQ(back.get_int("ui", "big"), INT64_MIN);
    // Sections keep the order of their first use. The late "big" entry joins the existing "ui"
    // section, after "hud_scale", instead of opening a new one.
    EXPECT_EQ(back.sections(), (std::vector<std::string>{"ui", "staff", "lobby", "keys", "account"}));
    EXPECT_EQ(back.keys("ui"), (std::vector<std::string>{"text_size", "hud_scale", "big"}));
    EXPECT_EQ(back.to_text(), cfg.to_text());
}

TEST(ConfigFile, GettersFallBackOnMissingOrWrongForm) {
    ConfigFile cfg;
    // Each entry is the wrong form for at least one getter below; 1e999 is a well-formed number
    // but too large for a double.
    cfg.parse_text("[ui]\nsize=abc\nscale=1e999\nflag=maybe\nlist=[1, \"x\"]\nreal=2.5\nint=7\nword=auto\n");
    EXPECT_EQ(cfg.get_int("ui", "size", 5), 5);
    EXPECT_EQ(cfg.get_int("ui", "real", 5), 5);  // a real is not an int
    EXPECT_EQ(cfg.get_real("ui", "int", 0), 7.0);
    EXPECT_EQ(cfg.get_real("ui", "scale", 1.0), 1.0);  // out of range
    // Asked with both fallbacks, because a single call could not tell a fallback from a parsed
    // value.
    EXPECT_TRUE(cfg.get_bool("ui", "flag", true));
    EXPECT_FALSE(cfg.get_bool("ui", "flag", false));
    // One element of the wrong type rejects the whole list; the leading 1 is not returned alone.
    EXPECT_EQ(cfg.get_ints("ui", "list", {3}), (std::vector<int64_t>{3}));
    EXPECT_EQ(cfg.get_text("ui", "word"), "auto");  // bare text reads as itself
    EXPECT_EQ(cfg.get_json("ui", "word", json::object()), json::object());
    EXPECT_EQ(cfg.get_int("nope", "size", 9), 9);
    EXPECT_EQ(cfg.get_text("ui", "missing", "d"), "d");

    const std::pair<const char*, bool> bools[] = {{"true", true}, {"yes", true}, {"on", true}, {"1", true},
                                                  {"false", false}, {"no", false}, {"off", false}, {"0", false}};
    for (const auto& [text, want] : bools) {
        cfg.parse_text(std::string("[a]\nb=") + text + "\n");
        // The fallback is the opposite of the wanted value, so an unrecognised word cannot pass by
        // luck.
        EXPECT_EQ(cfg.get_bool("a", "b", !want), want) << text;
    }
}

TEST(ConfigFile, BrokenLinesAreSkippedLoggedAndTheRestLoads) {
    TempFolder dir;
    auto path = dir / "settings.cfg";
    // Works on a copy, since loading a broken file writes a ".bad" file next to it.
    std::filesystem::copy_file(std::string(QEL_FIXTURES_DIR) + "/io/broken_settings.cfg", path);
    const std::string original = read_text(path);

    ConfigFile cfg;
    LogCapture capture;
    EXPECT_TRUE(cfg.load(path));
    // Six broken lines, each logged once with its line number, plus one line
    // saying where the original was kept.
    EXPECT_EQ(capture.errors_and_warnings(), 7u);
    EXPECT_TRUE(capture.contains("settings.cfg:5: no '='"));
    EXPECT_TRUE(capture.contains(":7: unclosed section name"));
    EXPECT_TRUE(capture.contains(":8: entry outside a section"));

    EXPECT_EQ(cfg.get_int("ui", "text_size"), 18);
    EXPECT_EQ(cfg.get_real("ui", "hud_scale"), 1.5);
    EXPECT_TRUE(cfg.get_bool("ui", "fullscreen"));
    // The entry must not slide into the "ui" section above the broken header either.
    EXPECT_FALSE(cfg.has("ui", "music"));  // was under the broken [audio header
    EXPECT_FALSE(cfg.has_section("audio"));
    EXPECT_FALSE(cfg.has("keys", "move_left"));
    EXPECT_EQ(cfg.get_ints("keys", "move_right"), (std::vector<int64_t>{100, 1073741903}));
    EXPECT_EQ(cfg.get_json("social", "ignored")["names"][1], "Kol");  // CRLF lines read too
    EXPECT_FALSE(cfg.has("social", "bad_json"));
    EXPECT_EQ(cfg.get_text("social", "name"), "Vel \"the\" Grey");

    // Nothing of the hand-edited file is lost: the original is kept aside
    // before the program writes its own version.
    EXPECT_EQ(read_text(dir / "settings.cfg.bad"), original);
    // A file with some broken lines is copied aside and stays in place, unlike the unusable file
    // in the next test, which is moved.
    EXPECT_EQ(read_text(path), original);
}

TEST(ConfigFile, UnusableFileIsMovedAsideNeverOverwritten) {
    TempFolder dir;
    auto path = dir / "settings.cfg";
    // The length is needed because of the zero byte: 12 bytes of valid entries, 3 control bytes
    // and 7 letters make 22.
    const std::string binary("[ui]\nsize=3\n\0\x01\x02garbage", 22);
    write_text(path, binary);

    ConfigFile cfg;
    {
        LogCapture capture;
        EXPECT_FALSE(cfg.load(path));
        EXPECT_EQ(capture.errors_and_warnings(), 2u);  // why, and where it went
        EXPECT_TRUE(capture.contains("settings.cfg.bad"));
    }
    // The valid entries before the zero byte are not taken over; the file is refused as a whole.
    EXPECT_TRUE(cfg.sections().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(read_text(dir / "settings.cfg.bad"), binary);

    cfg.set_int("ui", "size", 4);
    // The path is kept even though the load failed, so save() creates a new file under the old
    // name and leaves the ".bad" one alone.
    ASSERT_TRUE(cfg.save());
    EXPECT_EQ(read_text(dir / "settings.cfg.bad"), binary);
    EXPECT_EQ(read_text(path), "[ui]\nsize=4\n");

    // Too large to be a settings file.
    write_text(dir / "huge.cfg", "[a]\n" + std::string(ConfigFile::MAX_BYTES, 'x'));
    LogCapture capture;
    EXPECT_FALSE(cfg.load(dir / "huge.cfg"));
    EXPECT_TRUE(std::filesystem::exists(dir / "huge.cfg.bad"));
}

TEST(ConfigFile, EditingKeepsOrderAndRefusesUnreadableNames) {
    ConfigFile cfg;
    cfg.parse_text("[b]\nx=1\ny=2\n[a]\nz=3\n[b]\nx=4\n");
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"b", "a"}));  // repeated header merges
    EXPECT_EQ(cfg.get_int("b", "x"), 4);                               // later entry wins
    // Changing an entry keeps its place while a new one goes to the end, which gives x, y, w.
    cfg.set_int("b", "x", 5);
    cfg.set_int("b", "w", 6);
    EXPECT_EQ(cfg.keys("b"), (std::vector<std::string>{"x", "y", "w"}));
    cfg.erase("b", "y");
    EXPECT_FALSE(cfg.has("b", "y"));
    cfg.erase_section("a");
    EXPECT_EQ(cfg.to_text(), "[b]\nx=5\nw=6\n");

    LogCapture capture;
    // Written out, these names could not be read back: '=' would end the key early, a line break
    // would split the entry, '[' would look like a header, and ']' would close the section name
    // too soon.
    EXPECT_FALSE(cfg.set_int("b", "a=b", 1));
    EXPECT_FALSE(cfg.set_int("b", "line\nbreak", 1));
    EXPECT_FALSE(cfg.set_int("b", "[x", 1));
    EXPECT_FALSE(cfg.set_int("b", "", 1));
    EXPECT_FALSE(cfg.set_int("se]ct", "k", 1));
    // Here the names are fine and the value is refused, because infinity is not a finite number.
    EXPECT_FALSE(cfg.set_real("b", "k", std::numeric_limits<double>::infinity()));
    EXPECT_EQ(capture.errors_and_warnings(), 6u);
    // Each refused call must leave the content exactly as it was.
    EXPECT_EQ(cfg.to_text(), "[b]\nx=5\nw=6\n");
}

}  // namespace qel

// The whoosh switch read from settings files that are not what they should
// be: each counts as on, and setting the switch keeps what the file held.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HudTestFolder.h"
#include "presentation/ShotWhoosh.h"

namespace qel {
namespace {

// Drives the static ShotWhoosh switch against settings.cfg files written into the fixture's
// folder. State outlives a single test, so it is reset between files and again on teardown, before
// the base fixture's own.
class WhooshSettings : public test::HudFolder {
protected:
    void TearDown() override {
        ShotWhoosh::reset();
        test::HudFolder::TearDown();
    }
};

TEST_F(WhooshSettings, ABrokenFileCountsAsOn) {
    // The explicit length carries the first text past its zero byte, where a plain literal would
    // end after two characters. The third and fourth say false, but under an unclosed header or
    // none, so it must not count.
    const std::string broken[] = {
        std::string("\x01\x02\0[[[ nonsense\nwhoosh\n", 22),
        "[audio]\nwhoosh=maybe\n",
        "[audio\nwhoosh=false\n",
        "whoosh=false\n",
        "",
    };
    for (const std::string& text : broken) {
        ShotWhoosh::reset();
        {
            // The inner block closes the stream, so the bytes are on disk before the switch is
            // read.
            std::ofstream out(dir / "settings.cfg", std::ios::binary);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        EXPECT_TRUE(ShotWhoosh::whoosh_enabled()) << text;
    }
}

TEST_F(WhooshSettings, SettingItOverAnOddFileKeepsTheOtherLines) {
    write_settings("; a note\n[audio]\nwhoosh=maybe\nmusic=0.25\n[ui]\nodd line without a value\nhud_scale=1.5\n");
    ShotWhoosh::reset();
    ShotWhoosh::set_whoosh_enabled(false);
    EXPECT_FALSE(ShotWhoosh::whoosh_enabled());
    const std::string text = read_settings();
    EXPECT_NE(text.find("whoosh=false"), std::string::npos) << text;
    EXPECT_NE(text.find("music=0.25"), std::string::npos) << text;
    EXPECT_NE(text.find("hud_scale=1.5"), std::string::npos) << text;
    // Without this reset the last check could pass on the value just set in memory.
    ShotWhoosh::reset();
    EXPECT_FALSE(ShotWhoosh::whoosh_enabled()) << "read back from the file";
}

}  // namespace
}  // namespace qel

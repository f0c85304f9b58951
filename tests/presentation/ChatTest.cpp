// The match chat: line formats and escaping, the fade on its own clock, the
// send limit, the chat key, the blocked keyboard and bad lines from peers.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "core/LocalInput.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/VBoxContainer.h"
#include "platform/ui/RichTextMarkup.h"
#include "presentation/ChatText.h"
#include "presentation/GameChat.h"
#include "presentation/Keybinds.h"

namespace qel {
namespace {

// Drives one GameChat by hand and reads back what it would show. SetUp points the shared Keybinds
// at the fixture's map and wires the chat's callbacks to fixture members, so sent texts land in
// one vector and a plain flag stands for another focused field. The tests feed in lines, submits
// and key events, move time only through advance, and read the shown lines with their markup
// parsed. TearDown unhooks the map, because Keybinds would otherwise keep a pointer to a member
// that dies with the fixture.
class ChatTest : public test::HudFolder {
protected:
    void SetUp() override {
        HudFolder::SetUp();
        Keybinds::set_input_map(&map);
        chat.local_input = &input;
        chat.send_chat = [this](const std::string& t) { sent.push_back(t); };
        chat.focus_taken = [this] { return other_focus; };
    }
    void TearDown() override {
        Keybinds::set_input_map(nullptr);
        HudFolder::TearDown();
    }
    // Joins the text of the parsed runs without their colour and weight, so a comparison sees what
    // a reader sees: an unescaped tag would vanish from the result.
    std::string plain(std::size_t i) const {
        std::string out;
        for (const RichTextRun& r : RichTextMarkup::parse(chat.shown().at(i).text)) out += r.text;
        return out;
    }
    InputMap map;
    LocalInput input;
    GameChat chat;
    std::vector<std::string> sent;
    bool other_focus = false;
};

TEST_F(ChatTest, TypedMarkupArrivesAsLiteralTextInBothParts) {
    chat.add_line("[i]Mal", "[b]hi[/b] [lb]", Color(1, 0, 0));
    ASSERT_EQ(chat.shown().size(), 1u);
    EXPECT_EQ(plain(0), "[i]Mal: [b]hi[/b] [lb]");
    const auto runs = RichTextMarkup::parse(chat.shown()[0].text);
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs[0].bold) << "the sender is bold";
    EXPECT_EQ(runs[0].color, Color(1, 0, 0));
    EXPECT_FALSE(runs.back().bold) << "typed [b] is not markup";

    chat.add_system("[color=red]Ann[/color] is watching.");
    EXPECT_EQ(plain(1), "[color=red]Ann[/color] is watching.") << "system lines are escaped too";
    EXPECT_TRUE(RichTextMarkup::parse(chat.shown()[1].text)[0].italic);
    EXPECT_EQ(RichTextMarkup::parse(chat.shown()[1].text)[0].color, ChatText::SYSTEM_COLOUR);
}

TEST_F(ChatTest, BadTextIsCutCleanedAndNeverGrowsTheLogWithoutBound) {
    chat.add_line("Bo", std::string(250, 'x'));
    EXPECT_EQ(plain(0), "Bo: " + std::string(200, 'x'));
    // Invalid UTF-8 and control characters: replacement characters and spaces.
    chat.add_line("Bo", std::string("a\x01\nb\xff\xc3") + "\xa9");
    // The control character and the newline each turn into one space, the stray 0xFF into U+FFFD,
    // while 0xC3 joined with 0xA9 is a valid two-byte character and stays.
    EXPECT_EQ(plain(1), "Bo: a  b\xEF\xBF\xBD\xC3\xA9");
    // Two hundred code points, not bytes.
    std::string accents;
    for (int i = 0; i < 210; ++i) accents += "\xC3\xA9";
    // 210 two-byte characters cut to 200 give 400 bytes; a limit counted in bytes would give 200.
    EXPECT_EQ(ChatText::clean(accents, 200).size(), 400u);
    for (int i = 0; i < 2000; ++i) chat.add_line("flood", std::to_string(i));
    EXPECT_EQ(chat.lines().size(), GameChat::KEEP);
    EXPECT_EQ(chat.shown().size(), 6u);
    EXPECT_EQ(plain(5), "flood: 1999");
}

TEST_F(ChatTest, ClosedLinesShowTenSecondsThenFadeAndOpeningShowsTwelveAgain) {
    // Numbers 0 to 13 all arrive at the same clock time, so they age together. Closed, the last
    // six start at 8; open, the last twelve start at 2.
    for (int i = 0; i < 14; ++i) chat.add_line("P", std::to_string(i));
    ASSERT_EQ(chat.shown().size(), 6u);
    EXPECT_EQ(plain(0), "P: 8");
    struct Case {
        double at;
        std::size_t shown;
        float alpha;
    };
    // The times are absolute and advance takes a step, hence the subtraction. Full at 10 s and
    // gone by 11.5, a line is half faded at 10.75, when 0.75 of the 1.5 s has passed.
    for (const Case c : {Case{10.0, 6, 1.0f}, Case{10.75, 6, 0.5f}, Case{11.5, 0, 0.0f}}) {
        chat.advance(c.at - chat.clock());
        ASSERT_EQ(chat.shown().size(), c.shown) << "at " << c.at;
        if (c.shown) {
            EXPECT_NEAR(chat.shown()[0].alpha, c.alpha, 1e-4) << "at " << c.at;
        }
    }
    EXPECT_FALSE(chat.log()->is_visible());
    EXPECT_FALSE(chat.hint()->is_visible());
    chat.open();
    ASSERT_EQ(chat.shown().size(), 12u);
    EXPECT_EQ(plain(0), "P: 2");
    EXPECT_EQ(chat.shown()[0].alpha, 1.0f);
    EXPECT_NEAR(chat.panel_alpha(), 0.72f, 1e-6);
}

TEST_F(ChatTest, TheSixthLineInFiveSecondsIsRefusedUntilTheOldestIsFiveSecondsOld) {
    // Each accepted submit closes the entry, so the loop reopens it. The five sends fall at 0,
    // 0.5, 1, 1.5 and 2 s, and the sixth is tried at 2.5 s with all five still inside the window.
    for (int i = 0; i < 5; ++i) {
        chat.open();
        chat.submit("  line " + std::to_string(i) + " ");
        chat.advance(0.5);
    }
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], "line 0") << "trimmed";
    EXPECT_FALSE(chat.is_open());
    chat.open();
    chat.submit("sixth");
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_TRUE(chat.is_open()) << "the entry stays open with its text";
    EXPECT_EQ(chat.entry()->text(), "sixth");
    EXPECT_EQ(plain(chat.shown().size() - 1), GameChat::SLOW_DOWN);
    // From 2.5 s this steps 2.51 s to 5.01: only the send at 0 s has left the window, which frees
    // exactly one place.
    chat.advance(5.0 - chat.clock() + 0.01);  // the first send is now more than 5 s old
    chat.submit("sixth");
    EXPECT_EQ(sent.size(), 6u);
    // The window again holds five sends (0.5, 1, 1.5, 2 and 5.01 s), yet blank text closes the
    // entry instead of being refused.
    chat.open();
    chat.submit("   ");
    EXPECT_FALSE(chat.is_open()) << "an empty text just closes";
    EXPECT_EQ(sent.size(), 6u);
}

TEST_F(ChatTest, TheChatKeyOpensOnlyWithoutOtherFocusAndTheEntryBlocksTheKeyboard) {
    InputEvent repeat = InputEvent::key(Key::T, true, Key::T, true);
    EXPECT_FALSE(chat.handle_chat_key(repeat)) << "a key repeat never opens";
    other_focus = true;
    InputEvent t1 = InputEvent::key(Key::T, true, Key::T);
    EXPECT_FALSE(chat.handle_chat_key(t1)) << "T types into the focused field";
    EXPECT_FALSE(t1.is_consumed());
    other_focus = false;
    InputEvent other = InputEvent::key(Key::Y, true, Key::Y);
    EXPECT_FALSE(chat.handle_chat_key(other));
    InputEvent t2 = InputEvent::key(Key::T, true, Key::T);
    EXPECT_TRUE(chat.handle_chat_key(t2));
    EXPECT_TRUE(t2.is_consumed());
    EXPECT_TRUE(chat.is_open());
    EXPECT_TRUE(input.keys_blocked);
    // The handler returns false for its own key while the entry is open; otherwise no T could be
    // typed into a message.
    InputEvent t3 = InputEvent::key(Key::T, true, Key::T);
    EXPECT_FALSE(chat.handle_chat_key(t3)) << "while open, keys go to the entry";
    InputEvent esc = InputEvent::key(Key::ESCAPE, true, Key::ESCAPE);
    EXPECT_TRUE(chat.handle_chat_key(esc));
    EXPECT_FALSE(chat.is_open());
    EXPECT_FALSE(input.keys_blocked);

    // A bindable mouse button bound to the action opens it too.
    Keybinds::set_keys("open_chat", {Keybinds::MOUSE_CODE + MouseButton::MIDDLE});
    InputEvent mid = InputEvent::mouse_button(MouseButton::MIDDLE, true, {5, 5});
    EXPECT_TRUE(chat.handle_chat_key(mid));
    EXPECT_TRUE(chat.is_open());
}

TEST_F(ChatTest, ReplaysAreReadOnlyAndTheIgnoreListDropsSendersInAnyCase) {
    chat.read_only = true;
    chat.open();
    EXPECT_FALSE(chat.is_open());
    InputEvent t = InputEvent::key(Key::T, true, Key::T);
    EXPECT_FALSE(chat.handle_chat_key(t));
    chat.add_line("Ann", "hello");
    EXPECT_FALSE(chat.hint()->is_visible()) << "no hint in a replay";
    chat.read_only = false;
    chat.refresh(true);
    EXPECT_TRUE(chat.hint()->is_visible());
    EXPECT_EQ(chat.hint()->text(), "T  to chat");

    chat.ignored = [] { return std::vector<std::string>{"TROLL"}; };
    chat.add_line("troll", "spam");
    chat.add_system("troll joined");
    EXPECT_EQ(chat.lines().size(), 2u) << "the ignored line is gone, the system line is not";
}

TEST_F(ChatTest, ThePanelSitsAboveTheBarAndLeavingClearsTheBlockedKeys) {
    chat.screen = {1280, 720};
    EXPECT_EQ(chat.panel_position(50).y, 720 - 120 - 50 - 8) << "120 without a classic HUD";
    chat.bar_height = [] { return 90.0f; };
    // The panel's bottom edge stays 8 px above the bar: 720 - 90 - 50 - 8 = 572, against 542 with
    // the default 120.
    EXPECT_EQ(chat.panel_position(50), Vector2(12, 720 - 90 - 50 - 8));
    // A second chat goes into a real tree, since leaving it is the event under test. Nothing
    // closes that chat before remove_child, so the removal alone must clear the flag.
    SceneTree tree;
    auto* c = tree.root()->make_child<GameChat>();
    c->local_input = &input;
    c->open();
    EXPECT_TRUE(input.keys_blocked);
    tree.root()->remove_child(c);
    EXPECT_FALSE(input.keys_blocked) << "leaving the match screen never leaves the keyboard blocked";
}

}  // namespace
}  // namespace qel

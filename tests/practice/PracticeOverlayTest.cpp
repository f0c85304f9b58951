// The practice interface headless: the note box's rebuild rule, the keys and
// clicks it takes, and the sandbox panel's buttons swallowing their presses.

#include <gtest/gtest.h>

#include "PracticeRig.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "practice/PracticeOverlay.h"
#include "units/Player.h"

namespace qel {
namespace {

using test::PracticeRig;

// Runs lesson and sandbox matches in the headless rig with the overlay added to the tree, passes
// input events straight to handle() and reads the effect from the overlay and the rules. The
// overlay's rectangles and labels belong to the last frame laid out, so a tick stands between a
// change and the reading of its result. The fixture points the static progress directory at the
// test output and clears it afterwards, which keeps the setting from reaching other tests.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tutorial::progress_dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "practice" / "overlay";
        std::filesystem::create_directories(Tutorial::progress_dir);
    }
    void TearDown() override { Tutorial::progress_dir.clear(); }
};

Vector2 centre(const Rect2& r) { return {r.position.x + r.size.x / 2, r.position.y + r.size.y / 2}; }

TEST_F(OverlayTest, NoteBoxRebuildsOnlyOnChangeAndPagesGoOnByKeyOrClick) {
    PracticeRig r = test::lesson_rig(0);
    ASSERT_TRUE(r.begin());
    auto* view = r.rig->tree.root()->add(std::make_unique<PracticeOverlay>(r.g()));
    view->set_viewport({1280, 720});
    Tutorial& t = *r.lesson();
    // The wait gives the number of ticks it took, or -1 when the limit runs out, so 0 or more
    // means the page is up.
    ASSERT_GE(r.until([&] { return t.awaiting_enter; }), 0);
    r.tick(10);
    const int builds = view->note_builds;
    // Each build fits the text exactly twice. Fitting on a frame without a rebuild would break
    // this equality.
    EXPECT_EQ(view->note_fits, 2 * builds);
    r.tick(10);
    EXPECT_EQ(view->note_builds, builds);
    // A repeat does not turn the page; a new Enter press does, through the next sample.
    InputEvent echo = InputEvent::key(Key::ENTER, true, 0, true);
    // The event's last argument marks it as a repeat. The overlay declines it and the page stays.
    EXPECT_FALSE(view->handle(echo));
    InputEvent enter = InputEvent::key(Key::ENTER, true);
    EXPECT_TRUE(view->handle(enter));
    EXPECT_TRUE(enter.is_consumed());
    r.tick(2);
    EXPECT_EQ(t.step, 1);
    // Two frames have passed but only one page has changed, so just one rebuild is added.
    EXPECT_EQ(view->note_builds, builds + 1);
    // A click on the note box.
    r.tick(2);
    // The rectangle is read now, after the page turned, so that the click falls on the box as it
    // is currently laid out.
    InputEvent click = InputEvent::mouse_button(MouseButton::LEFT, true, centre(view->note_rect()));
    EXPECT_TRUE(view->handle(click));
    r.tick(2);
    EXPECT_EQ(t.step, 2);
    // 70 px down, centred.
    EXPECT_FLOAT_EQ(view->note_rect().position.y, 70.0f);
    // Twice the left gap plus the width equals the screen width only when both gaps match: a box
    // 480 wide would start at 400.
    EXPECT_FLOAT_EQ(view->note_rect().position.x * 2 + view->note_rect().size.x, 1280.0f);
}

TEST_F(OverlayTest, TheViewJumpsToTheWendrelPlacedAtTheStartOnce) {
    PracticeRig r = test::lesson_rig(2);
    ASSERT_TRUE(r.begin());
    // The rules ask for the jump before an overlay exists. The overlay added afterwards must still
    // deliver it, and only once over thirty frames.
    EXPECT_EQ(r.lesson()->camera_jumps, 1);
    auto* view = r.rig->tree.root()->add(std::make_unique<PracticeOverlay>(r.g()));
    std::vector<Node*> jumps;
    view->jump_camera = [&](Node* unit) { jumps.push_back(unit); };
    r.tick(30);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0], r.g().player(0));
}

TEST_F(OverlayTest, TheEndPanelOffersNextLessonOnlyWhenThereIsOne) {
    // Lesson 0 has a successor; 6 is the last of the seven.
    for (const int level : {0, 6}) {
        SCOPED_TRACE(level);
        PracticeRig r = test::lesson_rig(level);
        ASSERT_TRUE(r.begin());
        auto* view = r.rig->tree.root()->add(std::make_unique<PracticeOverlay>(r.g()));
        view->set_viewport({1280, 720});
        std::vector<int> started;
        view->start_lesson = [&](int n) { started.push_back(n); };
        // Setting the flag stands in for playing the lesson through; the tick then lays out the
        // end panel.
        r.lesson()->finished = true;
        r.tick(1);
        const auto buttons = view->end_buttons();
        std::vector<std::string> labels;
        for (const auto& b : buttons) labels.push_back(b.label);
        const std::vector<std::string> want = level < 6 ? std::vector<std::string>{"Next lesson", "Again", "Menu"}
                                                        : std::vector<std::string>{"Again", "Menu"};
        ASSERT_EQ(labels, want);
        // The row is centred under the title, inside the panel.
        const Rect2 panel = view->end_rect();
        for (const auto& b : buttons) {
            EXPECT_TRUE(panel.contains(b.rect.position));
            // One pixel is taken off to test the last pixel inside the button: from 20 with width
            // 100, that is 119.
            EXPECT_TRUE(panel.contains(b.rect.position + b.rect.size - Vector2{1, 1}));
        }
        InputEvent first = InputEvent::mouse_button(MouseButton::LEFT, true, centre(buttons[0].rect));
        EXPECT_TRUE(view->handle(first));
        EXPECT_TRUE(first.is_consumed());
        // The first button means different things: from lesson 0 it starts 1, while from 6 it is
        // "Again" and starts 6.
        EXPECT_EQ(started, std::vector<int>{level < 6 ? level + 1 : level});
        // The note box is gone with the panel up.
        EXPECT_FALSE(view->note_shown());
    }
}

TEST_F(OverlayTest, SandboxPanelButtonsAreSwallowed) {
    PracticeRig r(Sandbox::settings_for());
    ASSERT_TRUE(r.begin());
    auto* view = r.rig->tree.root()->add(std::make_unique<PracticeOverlay>(r.g()));
    view->set_viewport({1280, 720});
    r.tick(1);  // the panel is laid out in the frame
    const auto buttons = view->sandbox_buttons();
    ASSERT_EQ(buttons.size(), 5u);
    std::vector<std::string> labels;
    for (const auto& b : buttons) labels.push_back(b.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Reset Dummy", "Heal Me", "Play as Dummy", "Remove Dummy", "Leave"}));
    EXPECT_FLOAT_EQ(view->sandbox_rect().position.y, 8.0f);
    // The panel keeps 8 px from the right edge: 1280 - 8 = 1272. A touch column of 100 moves that
    // edge to 1172.
    EXPECT_FLOAT_EQ(view->sandbox_rect().position.x + view->sandbox_rect().size.x, 1272.0f);
    view->touch_column = 100.0f;
    r.tick(1);
    EXPECT_FLOAT_EQ(view->sandbox_rect().position.x + view->sandbox_rect().size.x, 1172.0f);
    // The panel goes back to its first place so that the button rectangles copied earlier are
    // valid for the clicks below.
    view->touch_column = 0.0f;
    r.tick(1);
    r.g().player(0)->hp = 90;
    InputEvent heal = InputEvent::mouse_button(MouseButton::LEFT, true, centre(buttons[1].rect));
    EXPECT_TRUE(view->handle(heal));
    EXPECT_TRUE(heal.is_consumed());
    EXPECT_EQ(r.g().player(0)->hp, 250);
    // Removing, then placing: the press over the arena is the overlay's too.
    InputEvent remove = InputEvent::mouse_button(MouseButton::LEFT, true, centre(buttons[3].rect));
    EXPECT_TRUE(view->handle(remove));
    EXPECT_TRUE(r.sandbox()->removed);
    r.tick(1);
    // The fourth button changes its label with the dummy's state, and shows it after the next
    // frame.
    EXPECT_EQ(view->sandbox_buttons()[3].label, "Place Dummy");
    InputEvent place = InputEvent::mouse_button(MouseButton::LEFT, true, centre(view->sandbox_buttons()[3].rect));
    EXPECT_TRUE(view->handle(place));
    EXPECT_TRUE(r.sandbox()->placing);
    // While placing, the overlay also takes presses away from its panel. A right press ends the
    // placing and leaves the dummy removed.
    InputEvent cancel = InputEvent::mouse_button(MouseButton::RIGHT, true, {600, 400});
    EXPECT_TRUE(view->handle(cancel));
    EXPECT_FALSE(r.sandbox()->placing);
    EXPECT_TRUE(r.sandbox()->removed);
    // Outside the panel the arena gets the press.
    InputEvent arena = InputEvent::mouse_button(MouseButton::LEFT, true, {300, 500});
    EXPECT_FALSE(view->handle(arena));
}

}  // namespace
}  // namespace qel

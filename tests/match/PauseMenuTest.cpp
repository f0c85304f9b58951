// The pause menu's widgets without a window: what shows for whom, the touch
// zoom, the volume row and what each button reports.

#include <gtest/gtest.h>

#include "PauseMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/HSlider.h"
#include "platform/ui/Label.h"
#include "ui/ClassicButton.h"

namespace qel {
namespace {

// The four cases fit the height divided by 480 and held between 1 and 3: 600 / 480 = 1.25, 300 /
// 480 = 0.625 rises to 1, and 5000 / 480 drops to 3.
TEST(PauseMenu, TouchScreensZoomThePanelByTheWindowHeight) {
    struct Case {
        float height;
        float k;
    };
    for (const Case c : {Case{1440.0f, 3.0f}, Case{600.0f, 1.25f}, Case{300.0f, 1.0f}, Case{5000.0f, 3.0f}})
        EXPECT_FLOAT_EQ(PauseMenu::touch_scale(c.height), c.k) << c.height;
    PauseMenu m;
    // In order: resigning allowed, touch controls, skipping allowed, window size.
    m.open({true, true, true, {1280.0f, 1440.0f}});
    EXPECT_FLOAT_EQ(m.scale().x, 3.0f);
    m.close();
    // The same window without touch must undo the zoom of 3 left by the first opening.
    m.open({true, false, false, {1280.0f, 1440.0f}});
    EXPECT_FLOAT_EQ(m.scale().x, 1.0f) << "no zoom without touch controls";
    EXPECT_FLOAT_EQ(static_cast<ClassicButton*>(m.resume_button())->zoom, 1.0f);
    // Opened again without a close, so open() has to work out the button zoom afresh: 1440 px gave
    // 1, 2100 px gives 2.
    m.open({true, false, false, {1280.0f, 2100.0f}});
    EXPECT_FLOAT_EQ(static_cast<ClassicButton*>(m.resume_button())->zoom, 2.0f) << "a zoom step per 1000 px";
}

TEST(PauseMenu, SkipShowsOnlyOnTouchScreensAndResignOnlyWhenAllowed) {
    struct Case {
        bool resign, touch, skip;
        bool resign_shown, skip_shown;
    };
    // Skip needs both touch and permission: the first case lacks touch, the third lacks
    // permission. Resign follows its own flag alone.
    for (const Case c : {Case{true, false, true, true, false}, Case{false, true, true, false, true},
                         Case{true, true, false, true, false}}) {
        PauseMenu m;
        EXPECT_FALSE(m.is_open());
        m.open({c.resign, c.touch, c.skip, {1280.0f, 720.0f}});
        EXPECT_TRUE(m.is_open());
        EXPECT_EQ(m.resign_button()->is_visible(), c.resign_shown);
        EXPECT_EQ(m.skip_button()->is_visible(), c.skip_shown);
        EXPECT_TRUE(m.leave_button()->is_visible());
    }
}

TEST(PauseMenu, TheSliderStartsAtTheMusicVolumeAndSavesWhatItIsMovedTo) {
    PauseMenu m;
    std::vector<double> saved;
    // Both hooks are set before open(), which reads the volume to place the slider.
    m.volume = [] { return 0.37; };
    m.set_volume = [&saved](double v) { saved.push_back(v); };
    m.open({});
    EXPECT_DOUBLE_EQ(m.volume_slider()->value(), 0.37);
    EXPECT_EQ(m.volume_label()->text(), "37%");
    EXPECT_TRUE(saved.empty()) << "opening does not write the volume";
    // 0.804 snaps to 0.80 before it is saved, and the label follows the snapped value.
    m.volume_slider()->set_value(0.804);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NEAR(saved[0], 0.80, 1e-9) << "steps of 0.01";
    EXPECT_EQ(m.volume_label()->text(), "80%");
}

TEST(PauseMenu, ButtonsCloseTheMenuAndReportThePress) {
    PauseMenu m;
    std::vector<std::string> said;
    m.on_resume = [&] { said.push_back("resume"); };
    m.on_skip = [&] { said.push_back("skip"); };
    m.on_resign = [&] { said.push_back("resign"); };
    m.on_leave = [&] { said.push_back("leave"); };
    // Each press closes the menu, so it is opened again for the next button.
    for (Button* b : {m.resume_button(), m.skip_button(), m.resign_button()}) {
        m.open({true, true, true, {1280.0f, 720.0f}});
        b->pressed.emit();
        EXPECT_FALSE(m.is_open());
    }
    m.open({});
    m.leave_button()->pressed.emit();
    // Comparing the whole list checks the order too, and that no press reports twice.
    EXPECT_EQ(said, (std::vector<std::string>{"resume", "skip", "resign", "leave"}));
}

}  // namespace
}  // namespace qel

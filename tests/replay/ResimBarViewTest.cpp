// The re-simulation bar's card, headless: it shows what its sources answer
// (a broken position shows as the start), sits above the spell bar, and
// seeks only when the seek bar itself is moved, never while it follows the
// replay (a seek from every refresh would keep the replay fast-forwarding).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/HSlider.h"
#include "platform/ui/Label.h"
#include "presentation/ResimBarView.h"

namespace qel {

TEST(ResimBarView, ShowsItsSourcesAndSeeksOnlyWhenTheSeekBarMoves) {
    ResimBarView view;
    double at = 0.25;
    bool held = true;
    std::vector<double> seeks;
    view.progress = [&] { return at; };
    view.label = [] { return std::string("300 / 1200  x2  paused"); };
    view.paused = [&] { return held; };
    view.seek = [&](double f) { seeks.push_back(f); };
    view.screen_size = [] { return Vector2{1280.0f, 720.0f}; };
    const struct {
        double position;
        double shown;
    } positions[] = {{0.25, 0.25}, {1.5, 1.0}, {-2.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const auto& c : positions) {
        at = c.position;
        view.refresh();
        EXPECT_DOUBLE_EQ(view.slider()->value(), c.shown) << c.position;
    }
    EXPECT_TRUE(seeks.empty()) << "following the replay seeks nowhere";
    EXPECT_EQ(view.text()->text(), "300 / 1200  x2  paused");
    view.slider()->set_value(0.7);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(seeks[0], 0.7);
}

TEST(ResimBarView, StandsCentredAboveTheSpellBar) {
    const struct {
        float bar;
        float top;
    } cases[] = {{50.0f, 720.0f - 50.0f - ResimBarView::HEIGHT - ResimBarView::GAP},
                 {std::nanf(""), 720.0f - ResimBarView::NO_HUD_BAR - ResimBarView::HEIGHT - ResimBarView::GAP},
                 {-4.0f, 720.0f - ResimBarView::NO_HUD_BAR - ResimBarView::HEIGHT - ResimBarView::GAP}};
    for (const auto& c : cases) {
        ResimBarView view;
        view.bar_height = [&] { return c.bar; };
        view.refresh();
        EXPECT_FLOAT_EQ(view.position().y, std::round(c.top)) << c.bar;
        EXPECT_FLOAT_EQ(view.position().x, std::round((1280.0f - ResimBarView::WIDTH) / 2)) << "no screen source";
    }
}

}  // namespace qel

// The menu's scale lives with the menu screens that carry a scaler: a screen
// that goes leaves the window unscaled for what follows (the match), the
// next screen fits it again, and a change of the menu size refits every
// screen on show.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Control.h"
#include "platform/ui/UiViewport.h"
#include "presentation/MenuScaler.h"

namespace qel {
namespace {

class MenuScalerScreensTest : public test::HudFolder {};

TEST_F(MenuScalerScreensTest, TheFactorComesAndGoesWithTheScreensThatCarryAScaler) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* login = tree.root()->make_child<Control>("Login");
    login->add(std::make_unique<MenuScaler>());
    EXPECT_NEAR(vp->content_scale().factor, 0.8f, 1e-6) << "720 px high: the menu's least factor";
    login->free_now();
    EXPECT_EQ(vp->content_scale().factor, 1.0f) << "no menu screen: the match's unscaled window";
    vp->set_window_size({2560, 1440});
    EXPECT_EQ(vp->content_scale().factor, 1.0f) << "a resize without a menu screen keeps it so";
    auto* hub = tree.root()->make_child<Control>("Hub");
    hub->add(std::make_unique<MenuScaler>());
    EXPECT_NEAR(vp->content_scale().factor, 1.35f, 1e-6);
    MenuScaler::set_menu_size(1.25);
    EXPECT_NEAR(vp->content_scale().factor, 1.35f, 1e-6) << "the new size waits for a refit";
    MenuScaler::apply_all(tree);
    EXPECT_NEAR(vp->content_scale().factor, 1.65f, 1e-6);
    hub->free_now();
    EXPECT_EQ(vp->content_scale().factor, 1.0f);
    MenuScaler::apply_all(tree);
    EXPECT_EQ(vp->content_scale().factor, 1.0f) << "no scaler left to refit";
}

}  // namespace
}  // namespace qel

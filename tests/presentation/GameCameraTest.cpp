// The match camera: limits, clamping, hand moves, key scrolling, following,
// and the director that picks what it follows while a turn plays out.

#include <gtest/gtest.h>

#include "match/MatchRig.h"
#include "platform/gfx/Node2D.h"
#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "presentation/CameraDirector.h"
#include "presentation/GameCamera.h"

namespace qel {
namespace {

// A camera and a target in a bare tree, with no match behind them. The tree owns both nodes and
// the camera borrows the input map. One direction is bound to an arrow and the other to a letter,
// which the replay test depends on.
struct CameraRig {
    SceneTree tree;
    InputMap map;
    GameCamera* cam = nullptr;
    Node2D* target = nullptr;
    CameraRig(Vector2 viewport = {1280, 720}, Vector2 map_px = {1920, 960}) {
        cam = tree.root()->add(std::make_unique<GameCamera>());
        target = tree.root()->add(std::make_unique<Node2D>("Target"));
        cam->input_map = &map;
        map.add_action("camera_left");
        map.add_binding("camera_left", InputBinding::key(Key::LEFT));
        map.add_action("camera_right");
        map.add_binding("camera_right", InputBinding::key(Key::D));
        cam->set_viewport_size(viewport);
        cam->update_dimensions(map_px);
    }
    // Only changes the map's state; the camera reacts when it is next stepped.
    void key(int code, bool down) { map.handle_event(InputEvent::key(code, down)); }
};

// The map is 1920 x 960 px and the view 1280 x 720. The bottom limit is 960 + 64 = 1024. At zoom 4
// the view covers 320 x 180, so the side and top margins shrink while the bottom stays.
TEST(GameCamera, LimitsReachOneViewPastTheSidesAndTopAndALittleBelow) {
    CameraRig r({1280, 720}, {60 * 32, 30 * 32});
    EXPECT_EQ(r.cam->limit_left(), -1280);
    EXPECT_EQ(r.cam->limit_right(), 1920 + 1280);
    EXPECT_EQ(r.cam->limit_top(), -720);
    EXPECT_EQ(r.cam->limit_bottom(), 1024);
    r.cam->set_zoom_clamped(4.0f);
    EXPECT_EQ(r.cam->limit_left(), -320);
    EXPECT_EQ(r.cam->limit_top(), -180);
    EXPECT_EQ(r.cam->limit_bottom(), 1024);
}

// The limits are 400 px wide against a view of 1280, so x keeps its -999. On y there is room, and
// the centre stops half a view below the top: 720 / 2 = 360.
TEST(GameCamera, AClampLeavesAnAxisWithoutRoomAlone) {
    CameraRig r;
    r.cam->set_limits(0, 0, 400, 5000);  // narrower than the view, taller than it
    r.cam->set_position({-999, -999});
    r.cam->clamp_position();
    EXPECT_EQ(r.cam->position().x, -999);
    EXPECT_EQ(r.cam->position().y, 360);
}

// A held step adds 2 to the speed and a released one takes 1 off. The tap therefore moves 2, then
// 1, then nothing: 3 px in all.
TEST(GameCamera, AOneStepTapMovesTwoThenOnePixel) {
    CameraRig r;
    const float x0 = r.cam->position().x;
    r.key(Key::LEFT, true);
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->position().x, x0 - 2);
    EXPECT_TRUE(r.cam->manual);
    r.key(Key::LEFT, false);
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->position().x, x0 - 3);
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->position().x, x0 - 3);
}

TEST(GameCamera, AHeldKeyReachesFullSpeedWithinEightStepsAndALongFrameRunsOnlyEight) {
    CameraRig r;
    r.key(Key::D, true);
    // A whole second is cut to eight key steps, and 8 x 2 reaches the full speed of 16. The next
    // step moves 16 again, so the speed has stopped growing.
    r.cam->step(1.0);
    EXPECT_EQ(r.cam->key_velocity().x, 16);
    const float x = r.cam->position().x;
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->position().x, x + 16);
    // Blocked keys (the chat line) count as released.
    r.cam->keys_blocked = [] { return true; };
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->key_velocity().x, 15);
}

TEST(GameCamera, InAReplayTheArrowsDoNotScroll) {
    CameraRig r;
    r.cam->replay = true;
    const float x0 = r.cam->position().x;
    r.key(Key::LEFT, true);
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->position().x, x0);
    // LEFT is still held here, so moving exactly 2 to the right shows that the arrow adds nothing.
    r.key(Key::D, true);
    r.cam->step(GameCamera::KEY_FRAME);
    EXPECT_EQ(r.cam->position().x, x0 + 2);
}

TEST(GameCamera, FollowingGlidesAndALongFrameLandsOnTheTarget) {
    CameraRig r;
    r.target->set_position({1000, 500});
    r.cam->set_target(r.target);
    r.cam->set_position({900, 500});
    // The glide keeps its own position apart from the node's, so both must be set for it to start
    // at 900.
    r.cam->_follow_pos = {900, 500};
    r.cam->step(0.1);
    EXPECT_EQ(r.cam->position().x, 930);
    // The first 0.1 s covered 30 of the 100 px. At that pace 2 s would run far beyond the 70 px
    // left, so the move has to be capped.
    r.cam->step(2.0);
    EXPECT_EQ(r.cam->position().x, 1000) << "no overshoot past the target";
}

TEST(GameCamera, AJumpLandsOnTheTargetAtOnceAndFollowsItAfter) {
    CameraRig r;
    r.target->set_position({300.4f, 610.6f});
    r.cam->take_manual({1500, 200});
    r.cam->jump_to(r.target);
    EXPECT_FALSE(r.cam->manual);
    EXPECT_EQ(r.cam->follow_target.get(), r.target);
    // The jump lands on whole pixels: 300.4 becomes 300 and 610.6 becomes 611.
    EXPECT_EQ(r.cam->position(), (Vector2{300, 611}));
    // No glide back from where the view was: the next frame stays put.
    r.cam->step(0.1);
    EXPECT_EQ(r.cam->position(), (Vector2{300, 611}));
    // Without a target nothing moves and nothing is followed.
    r.cam->jump_to(nullptr);
    EXPECT_EQ(r.cam->position(), (Vector2{300, 611}));
    EXPECT_EQ(r.cam->follow_target.get(), nullptr);
}

TEST(GameCamera, HandMovesTakeTheCameraUntilTheNextHardChoice) {
    CameraRig r;
    r.cam->set_target(r.target);
    // The press alone takes the camera and drops its target, before the mouse has moved.
    r.cam->handle_input(InputEvent::mouse_button(MouseButton::MIDDLE, true, {}));
    EXPECT_TRUE(r.cam->manual);
    EXPECT_EQ(r.cam->follow_target.get(), nullptr);
    const Vector2 p = r.cam->position();
    // The view moves against the mouse, as if the map were being dragged: +10 gives -10 and -4
    // gives +4.
    r.cam->handle_input(InputEvent::mouse_motion({}, {10, -4}));
    EXPECT_EQ(r.cam->position().x, p.x - 10);
    EXPECT_EQ(r.cam->position().y, p.y + 4);
    r.cam->follow_auto(r.target);
    EXPECT_EQ(r.cam->follow_target.get(), nullptr) << "automatic choices wait while manual";
    r.cam->set_target(r.target);
    EXPECT_FALSE(r.cam->manual);
    // Fifty notches are meant to run past the end of the range, so it is the clamp that decides
    // the result.
    for (int i = 0; i < 50; ++i) r.cam->handle_input(InputEvent::mouse_button(MouseButton::WHEEL_UP, true, {}));
    EXPECT_FLOAT_EQ(r.cam->zoom().x, GameCamera::ZOOM_MAX);
    for (int i = 0; i < 50; ++i) r.cam->handle_input(InputEvent::mouse_button(MouseButton::WHEEL_DOWN, true, {}));
    EXPECT_FLOAT_EQ(r.cam->zoom().x, GameCamera::ZOOM_MIN);
}

TEST(GameCamera, AnUnseenTargetIsNotFollowed) {
    CameraRig r;
    r.cam->set_target(r.target);
    // Moved away after being chosen, so a camera that still followed it would shift during the
    // long step.
    r.target->set_position({100, 100});
    const Vector2 p = r.cam->position();
    r.cam->unseen = [&](const Node& n) { return &n == r.target; };
    r.cam->step(1.0);
    EXPECT_EQ(r.cam->position().x, p.x);
}

TEST(CameraDirector, AHurtUnitIsFollowedWhileTheTurnPlaysOut) {
    test::MatchRig rig(nlohmann::json{{"players", 3}, {"seed", 5}});
    ASSERT_TRUE(rig.start());
    rig.tick(240);  // everyone lands
    GameCamera* cam = rig.tree.root()->add(std::make_unique<GameCamera>());
    CameraDirector d;
    Game& g = *rig.game;
    // Called before any damage, so the director has health values against which later losses can
    // be measured.
    d.pick_camera_focus(g, *cam);
    g.turns().set_phase(TurnPhase::FIRE);
    g.player(2)->hp -= 10;
    d.pick_camera_focus(g, *cam);
    EXPECT_EQ(cam->follow_target.get(), g.player(2));
    // The next one hurt takes over at once.
    g.player(1)->hp -= 10;
    d.pick_camera_focus(g, *cam);
    EXPECT_EQ(cam->follow_target.get(), g.player(1));
    // Healing never attracts the camera; a settled hurt unit is let go.
    g.player(2)->hp += 30;
    d.pick_camera_focus(g, *cam);
    EXPECT_EQ(d.followed_hit(), nullptr);
    // Damage outside FIRE and RESOLVE is remembered, never chased later.
    g.turns().set_phase(TurnPhase::MOVE);
    // The loss falls in MOVE, and the pick right after it takes note of the new health. Back in
    // FIRE there is no fresh drop left to chase.
    g.player(0)->hp -= 10;
    d.pick_camera_focus(g, *cam);
    g.turns().set_phase(TurnPhase::FIRE);
    // Clears the earlier target, so that one found afterwards could only be the director's new
    // choice.
    cam->set_target(nullptr);
    d.pick_camera_focus(g, *cam);
    EXPECT_EQ(cam->follow_target.get(), nullptr);
    // A camera taken by hand is left alone.
    cam->manual = true;
    // Fresh damage during FIRE would normally draw the camera; the manual flag is all that holds
    // it back.
    g.player(1)->hp -= 10;
    d.pick_camera_focus(g, *cam);
    EXPECT_EQ(cam->follow_target.get(), nullptr);
}

}  // namespace
}  // namespace qel

// Scripts played on a headless tree through the real input path: the input
// router, the widgets' bridge and the viewport, as the window backend feeds
// them.

#include "platform/script/ScriptRunner.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/script/NoArenaView.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/ScriptParser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/backend/UiInputBridge.h"
#include "platform/ui/UiFixture.h"

namespace qel {
namespace {

// A window that takes a new size `delay` frames after it is asked, and reads
// back a small picture of the frame.
class FakeHost final : public ScriptHost {
public:
    // Returns the size in force now, not the one asked for, so a resize step can tell that the
    // window has not followed yet.
    Vector2 window_size() const override { return _size; }
    // Only notes the request and arms the countdown; the size itself changes in frame().
    void resize(int width, int height) override {
        _asked = {static_cast<float>(width), static_cast<float>(height)};
        _left = delay;
    }
    void capture_next_frame() override { _capture = true; }
    // The picture is made in frame(), so it is still empty, or that of an earlier capture, until a
    // frame has passed since capture_next_frame().
    const Image& captured() const override { return _shot; }

    // Plays the window's part of one frame. With delay 2 the counter reads 2, 1, 0 on successive
    // calls and the new size is taken on the third; it then rests at -1, which means no resize is
    // pending. A capture request is used up by the frame that serves it.
    void frame() {
        if (_left >= 0 && _left-- == 0) _size = _asked;
        if (_capture) _shot = Image(4, 3, Color8{200, 40, 40, 255});
        _capture = false;
    }
    int delay = 2;

private:
    Vector2 _size{800, 600};
    Vector2 _asked;
    int _left = -1;
    bool _capture = false;
    Image _shot;
};

// The arena's origin shows 100 right and 50 down of the window's; its one
// spot "spell 1" lies at (300, 400) once it is open.
class ShiftedArena final : public ArenaView {
public:
    // A plain shift, so expected values can be worked out by hand: the arena point (10, 20)
    // becomes (110, 70) in the window.
    std::optional<Vector2> window_point(Vector2 arena) const override { return arena + Vector2{100, 50}; }
    // The name is checked before the open state, so an unknown name is reported as unknown even
    // while the spell bar is closed. The text put in `problem` is what the tests expect to read
    // back in the runner's failure message.
    std::optional<Vector2> spot(std::string_view name, std::string& problem) const override {
        if (name != "spell 1") problem = "no spot " + std::string(name);
        else if (!open) problem = "the spell bar takes no picks now";
        else return Vector2{300, 400};
        return std::nullopt;
    }
    bool open = false;
};

// Builds a tree with an input router, one button and one text field, and plays script text against
// it. The events the router passes on are kept in `seen`, while `go_presses` and the field's text
// show what reached the widgets.
class ScriptRunnerTest : public test::UiFixture {
protected:
    ScriptRunnerTest() {
        router = tree.root()->make_child<InputRouter>(map);
        UiInputBridge::connect(*router, *vp);
        // Keeps a copy of the event, since the tests look at it long after the frame that carried
        // it.
        router->add_pre_widget_hook([this](InputEvent& e) { seen.push_back(e); });
        go = add<Button>("Go", "GoButton");
        go->set_position({10, 10});
        go->set_size({100, 30});
        go->pressed.connect([this] { ++go_presses; });
        field = add<LineEdit>("Name");
        field->set_placeholder("Account name");
        field->set_position({10, 60});
        field->set_size({200, 24});
        // The folder carries the running test's name, so tests do not find each other's pictures.
        // It is emptied first because leftovers of an earlier run would get in the way:
        // create_symlink, for one, throws when the link already exists.
        shots = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "script" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(shots);
        std::filesystem::create_directories(shots);
    }

    // The router reads this fixture's map: it goes first.
    ~ScriptRunnerTest() override { router->free_now(); }

    // Parses the text, then lets the runner drive the frames through the callback, which returns
    // false when the program is to close. A script that never ends is therefore cut off at 10000
    // frames and comes back as FAILED instead of hanging the test.
    ScriptRunner::State play(const std::string& text, const ArenaView& arena) {
        std::string error;
        auto steps = ScriptParser::parse(text, error);
        EXPECT_TRUE(steps) << error;
        // EXPECT_TRUE does not leave the function, so this return keeps the empty result from
        // being dereferenced below.
        if (!steps) return ScriptRunner::State::FAILED;
        // Held by the fixture so that failure(), exit_code() and step_index() can still be read
        // after the run; the next play() replaces it.
        runner = std::make_unique<ScriptRunner>(std::move(*steps), tree, *router, host, arena, shots);
        frames = 0;
        return runner->run([&] {
            // The tree runs first, then the host, then the test's own hook. What `on_frame`
            // changes is therefore seen by the script only after that frame is complete.
            tree.run_frame(1.0 / 60);
            host.frame();
            ++frames;
            if (on_frame) on_frame(frames);
            return frames < 10000;
        });
    }
    ScriptRunner::State play(const std::string& text) { return play(text, none); }

    InputMap map;
    InputRouter* router = nullptr;
    FakeHost host;
    NoArenaView none;
    std::unique_ptr<ScriptRunner> runner;
    std::vector<InputEvent> seen;
    // Called after each frame with its number, counted from 1 and starting over with each play();
    // left empty by tests that need no change during the run.
    std::function<void(int)> on_frame;
    Button* go = nullptr;
    LineEdit* field = nullptr;
    int go_presses = 0;
    int frames = 0;
    std::filesystem::path shots;
};

TEST_F(ScriptRunnerTest, ClicksAWidgetByNameOrTextAndTypesIntoAField) {
    // The button is found once by its name and once by its text, the field by its placeholder. The
    // click on the field gives it the focus, which is where the typed text and the key go: "Anna"
    // less one letter is "Ann". Three clicks, one text and one key make 3 x 2 + 1 + 2 = 9 frames.
    EXPECT_EQ(play(R"([{"click": "GoButton"}, {"click": "Go"}, {"click": "Account name"}, {"type": "Anna"},
                       {"press": "Backspace"}])"),
              ScriptRunner::State::DONE);
    EXPECT_EQ(go_presses, 2);
    EXPECT_TRUE(field->has_focus());
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_EQ(runner->exit_code(), 0);
    // Two frames a click, one for the text, two for the key.
    EXPECT_EQ(frames, 9);
}

// The step that cannot be done ends the run: nothing after it is sent.
TEST_F(ScriptRunnerTest, AStepOnAWidgetThatCannotBeUsedFailsNamingTheStepAndTheWidget) {
    // Each widget from here on breaks just one condition for being used, so each failure message
    // can be tied to one cause.
    auto* hidden = add<Button>("Hidden");
    hidden->set_size({50, 20});
    hidden->hide();
    auto* off = add<Button>("Off");
    off->set_position({300, 10});
    off->set_size({50, 20});
    off->set_disabled(true);
    auto* far = add<Button>("Far");
    // Starts at x = 900, to the right of the host's 800 wide window.
    far->set_position({900, 10});
    far->set_size({50, 20});
    auto* under = add<Button>("Under");
    under->set_position({300, 300});
    under->set_size({50, 20});
    // Added after "Under" and so above it. It spans 290 to 390 both ways, which takes in the whole
    // of "Under", its centre (325, 310) included.
    auto* cover = add<ColorRect>();
    cover->set_name("Cover");
    cover->set_position({290, 290});
    cover->set_size({100, 100});
    // Gets a position but no size, so there is no area to point at.
    auto* empty = add<Control>("Empty");
    empty->set_position({500, 10});
    struct Case {
        const char* step;
        const char* says;
    };
    // The script built around each case starts with a wait, which puts the tested step second, and
    // ends with a click on "Go", which would count a press if the run went on past the failure.
    for (const Case& c : {
             Case{R"({"click": "Nowhere"})", R"(step 2 (click "Nowhere"): no widget is named or shows "Nowhere")"},
             Case{R"({"hover": "Hidden"})", R"(step 2 (hover "Hidden"): the widget "Hidden" is hidden)"},
             Case{R"({"click": "Off"})", R"(step 2 (click "Off"): the widget "Off" is disabled)"},
             Case{R"({"click": "Far"})", R"(the widget "Far" lies outside the window)"},
             Case{R"({"click": "Under"})", R"(the widget "Under" is covered by "Cover")"},
             Case{R"({"click": "Empty"})", R"(the widget "Empty" has no size on screen)"},
             Case{R"({"wait_for": "Nowhere", "frames": 4})",
                  R"(step 2 (wait_for "Nowhere"): no widget is named or shows "Nowhere" after 4 frames)"},
             Case{R"({"release": "Enter"})", R"(step 2 (release "Enter"): Enter is not held)"},
             Case{R"({"move": [1, 2], "in": "arena"})", "step 2 (move [1, 2] in the arena): no arena is on screen"},
         }) {
        SCOPED_TRACE(c.step);
        seen.clear();
        go_presses = 0;
        EXPECT_EQ(play(std::string(R"([{"wait": 1}, )") + c.step + R"(, {"click": "Go"}])"),
                  ScriptRunner::State::FAILED);
        // rfind with position 0 only matches at the very start, so this checks the prefix of the
        // message.
        EXPECT_EQ(runner->failure().rfind("step 2 (", 0), 0u) << runner->failure();
        EXPECT_NE(runner->failure().find(c.says), std::string::npos) << runner->failure();
        EXPECT_EQ(runner->exit_code(), ScriptRunner::EXIT_FAILED);
        // The index counts from 0 while the message counts from 1: index 1 is "step 2".
        EXPECT_EQ(runner->step_index(), 1u);
        EXPECT_EQ(go_presses, 0);
    }
    // Hovering needs no enabled widget: a disabled button's tooltip is reachable.
    EXPECT_EQ(play(R"([{"hover": "Off"}])"), ScriptRunner::State::DONE);
}

// Keys, buttons and the pointer arrive as the window backend delivers them:
// physical code, modifiers of the keys held, the pointer's place and the
// buttons held during a move.
TEST_F(ScriptRunnerTest, InputArrivesAsTheBackendDeliversIt) {
    ShiftedArena arena;
    // The pointer's place and the held keys carry over from step to step, so the order of the
    // steps decides what the later events must contain.
    ASSERT_EQ(play(R"([{"move": [40, 30]}, {"hold": "Shift"}, {"press": "A"}, {"release": "Shift"},
                       {"hold": "Mouse Left"}, {"move": [10, 20], "in": "arena"}, {"release": "Mouse Left"},
                       {"press": "Wheel Down"}])",
                   arena),
              ScriptRunner::State::DONE);
    // One move, Shift down, A down and up, Shift up, button down, one move, button up, and the
    // wheel's press and release: 10 events. The indexes below depend on this count, hence the
    // ASSERT.
    ASSERT_EQ(seen.size(), 10u);
    const MouseMotionInput* m = seen[0].as_mouse_motion();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->position, Vector2(40, 30));
    const KeyInput* shift = seen[1].as_key();
    ASSERT_TRUE(shift);
    // The script says just "Shift"; it arrives as the left one.
    EXPECT_EQ(shift->physical, Key::LEFT_SHIFT);
    EXPECT_TRUE(shift->pressed);
    const KeyInput* a = seen[2].as_key();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->physical, Key::A);
    EXPECT_TRUE(a->pressed && a->modifiers.shift);
    EXPECT_TRUE(seen[3].as_key() && !seen[3].as_key()->pressed && seen[3].as_key()->physical == Key::A);
    // The release of Shift no longer counts Shift among its own modifiers: they describe the state
    // after the key went up.
    EXPECT_TRUE(seen[4].as_key() && !seen[4].as_key()->modifiers.shift);
    const MouseButtonInput* down = seen[5].as_mouse_button();
    ASSERT_TRUE(down);
    EXPECT_EQ(down->button, MouseButton::LEFT);
    EXPECT_TRUE(down->pressed);
    // The step names no place, so the button goes down where the last move left the pointer.
    EXPECT_EQ(down->position, Vector2(40, 30));
    const MouseMotionInput* drag = seen[6].as_mouse_motion();
    ASSERT_TRUE(drag);
    // The arena point (10, 20) plus the shift of (100, 50) gives (110, 70). From the earlier (40,
    // 30) that is a relative move of (70, 40).
    EXPECT_EQ(drag->position, Vector2(110, 70));
    EXPECT_EQ(drag->relative, Vector2(70, 40));
    EXPECT_EQ(drag->button_mask, MouseButton::mask(MouseButton::LEFT));
    EXPECT_TRUE(seen[7].as_mouse_button() && !seen[7].as_mouse_button()->pressed);
    // A wheel notch: its press and release in one frame, where the pointer is.
    for (size_t i : {8u, 9u}) {
        const MouseButtonInput* w = seen[i].as_mouse_button();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->button, MouseButton::WHEEL_DOWN);
        EXPECT_EQ(w->pressed, i == 8u);
        EXPECT_EQ(w->position, Vector2(110, 70));
    }
    // The input map has followed the scripted pointer too, so code that asks the map gets the same
    // place as code that reads the events.
    EXPECT_EQ(map.pointer(), Vector2(110, 70));
}

TEST_F(ScriptRunnerTest, WaitsCountFramesAndWaitForEndsWhenTheWidgetShows) {
    auto* later = add<Button>("Later");
    later->set_position({300, 10});
    later->set_size({50, 20});
    later->hide();
    // The first wait uses frames 1 to 5, so the button shows two frames into the second step, well
    // inside its limit of 10.
    on_frame = [&](int frame) {
        if (frame == 7) later->show();
    };
    EXPECT_EQ(play(R"([{"wait": 5}, {"wait_for": "Later", "frames": 10}, {"click": "Later"}])"),
              ScriptRunner::State::DONE);
    // The widget shown after frame 7 is laid out by then and clicked at once.
    EXPECT_EQ(frames, 9);
}

// Spots the game draws itself, found through its view: waited for, clicked at their centre.
TEST_F(ScriptRunnerTest, StepsInTheHudPointAtTheGamesOwnSpots) {
    ShiftedArena arena;
    // Sets the state anew after every frame: closed through the first two, open from the third on.
    on_frame = [&](int frame) { arena.open = frame >= 3; };
    ASSERT_EQ(play(R"([{"wait_for": "spell 1", "in": "hud", "frames": 10}, {"click": "spell 1", "in": "hud"}])", arena),
              ScriptRunner::State::DONE);
    // The wait sends no input; the three events are the click's move, press and release.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].as_mouse_motion()->position, Vector2(300, 400));
    const MouseButtonInput* down = seen[1].as_mouse_button();
    ASSERT_TRUE(down && down->pressed);
    EXPECT_EQ(down->position, Vector2(300, 400));
    EXPECT_TRUE(seen[2].as_mouse_button() && !seen[2].as_mouse_button()->pressed);
    // A widget of the same text is no spot; a spot closed or unknown stops the run with the view's reason.
    struct Case {
        const char* steps;
        const char* says;
    };
    for (const Case& c : {
             Case{R"([{"click": "spell 1", "in": "hud"}])",
                  R"(step 1 (click "spell 1" in the HUD): the spell bar takes no picks now)"},
             Case{R"([{"wait_for": "spell 1", "in": "hud", "frames": 2}])",
                  R"(step 1 (wait_for "spell 1" in the HUD): the spell bar takes no picks now after 2 frames)"},
             Case{R"([{"hover": "Go", "in": "hud"}])", R"(step 1 (hover "Go" in the HUD): no spot Go)"},
         }) {
        SCOPED_TRACE(c.steps);
        // The hook from above would set `open` again on every frame, so it goes before the bar is
        // closed for these cases.
        on_frame = nullptr;
        arena.open = false;
        // The last case asks for "Go", which a button does show; the failure proves that widgets
        // are not searched for steps in the HUD.
        EXPECT_EQ(play(c.steps, arena), ScriptRunner::State::FAILED);
        EXPECT_EQ(runner->failure(), c.says);
    }
    EXPECT_EQ(go_presses, 0);
    // Without a game on screen.
    EXPECT_EQ(play(R"([{"click": "spell 1", "in": "hud"}])"), ScriptRunner::State::FAILED);
    EXPECT_EQ(runner->failure(), R"(step 1 (click "spell 1" in the HUD): no game interface is on screen)");
}

TEST_F(ScriptRunnerTest, AResizeWaitsForTheWindowAndFailsWhenItNeverTakesTheSize) {
    host.delay = 3;
    // The quit ends the run as DONE before the last step, which would fail because no such widget
    // exists.
    EXPECT_EQ(play(R"([{"resize": [1024, 640]}, {"quit": true}, {"click": "Nowhere"}])"), ScriptRunner::State::DONE);
    EXPECT_EQ(host.window_size(), Vector2(1024, 640));
    // The window would change only after the runner has stopped waiting, so the step must fail.
    // The size in the message is the 1024 x 640 left by the first run, as the host lives on
    // between the two.
    host.delay = ScriptRunner::RESIZE_FRAMES + 10;
    EXPECT_EQ(play(R"([{"resize": [800, 480]}])"), ScriptRunner::State::FAILED);
    EXPECT_EQ(runner->failure(), "step 1 (resize [800, 480]): the window kept its size of 1024 x 640");
}

TEST_F(ScriptRunnerTest, AScreenshotIsWrittenInsideTheScriptsFolderAndNeverThroughALink) {
    // The fixture makes only the top folder, so the step itself has to create "pictures".
    ASSERT_EQ(play(R"([{"wait": 2}, {"screenshot": "pictures/first.png"}])"), ScriptRunner::State::DONE);
    const Image shot = ImageIO::load((shots / "pictures" / "first.png").string());
    ASSERT_EQ(shot.width(), 4);
    // The red value and the width of 4 are those of the picture FakeHost makes, so the file holds
    // the captured frame.
    EXPECT_EQ(shot.get_pixel(1, 1).r, 200);
    const auto outside = shots / "outside.png";
    { std::ofstream(outside) << "keep"; }
    // The link sits in the script's folder under an ordinary name; only a look at the file itself
    // shows that writing would land in another one. Reading "keep" back below shows that the
    // target was left alone.
    std::filesystem::create_symlink(outside, shots / "linked.png");
    EXPECT_EQ(play(R"([{"screenshot": "linked.png"}])"), ScriptRunner::State::FAILED);
    EXPECT_NE(runner->failure().find("linked.png is a symbolic link"), std::string::npos) << runner->failure();
    std::ifstream in(outside);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

TEST_F(ScriptRunnerTest, TheProgramClosingBeforeTheEndFailsTheRun) {
    std::string error;
    auto steps = ScriptParser::parse(R"([{"wait": 5}, {"click": "Go"}])", error);
    ASSERT_TRUE(steps);
    // Built by hand because play() has its own frame callback, and this test needs one that closes
    // the program early.
    ScriptRunner r(std::move(*steps), tree, *router, host, none, shots);
    int left = 3;
    // The callback returns true twice and false on the third call, while the first step still
    // waits for its five frames. The failure therefore names step 1, and the click is never sent.
    EXPECT_EQ(r.run([&] { return --left > 0; }), ScriptRunner::State::FAILED);
    EXPECT_EQ(r.failure(), "step 1 (wait 5): the program closed before the script ended");
    EXPECT_EQ(go_presses, 0);
}

}  // namespace
}  // namespace qel

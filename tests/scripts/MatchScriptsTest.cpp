// The shipped client driven by the scripts of this folder in a real (hidden)
// window, as a new player goes: the menu, "Play offline", a local match
// whose spell is picked on the bar with the mouse, aimed, charged and cast,
// at two window sizes; the camera keys held while the chat line has the
// keyboard; taps on the touch controls aiming an arrow and moving its homing
// mark; a replay opened from the menu on the arena it recorded; and a lesson
// left through the pause menu; a match paused and resumed; the counter of
// frames clear of the seat cards; a hovered spell named once; a tapped
// spell's tooltip clear of the touch controls and the sandbox panel; the
// results' breakdown closed with Escape; every seat's entrance after Get
// Ready. The frames
// it saves are checked where the HUD must lie: the frame's corners at the
// window's corners, the bar's buttons and the picked spell at the bar's
// scale for the window's height. Each case has its own folder and user data
// under test-output/scripts/.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/script/screen/LocalLobby.h"
#include "platform/script/screen/ScriptedClient.h"
#include "replay/ReplayFile.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// The HUD's geometry the pictures are checked against, in bar units: the
// slots' centres and disc radius, and the picked spell's picture.
constexpr float ICON_X0 = 90, ICON_STEP = 26, ICON_R = 13;
constexpr float PICKED_X = 22, PICKED_UP = 93, PICKED_SIDE = 40;

bool near(Color8 a, Color8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The bar's scale for a window height: by quarters from 1 at 720 px to 2.
float bar_scale(int height) { return std::clamp(std::round(height / 720.0f * 4.0f) / 4.0f, 1.0f, 2.0f); }

class MatchScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: window tests skip";
        client = std::make_unique<test::ScriptedClient>(
            fs::path("scripts") / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir = client->dir;
    }

    // Runs a script of this folder, first resizing the window when a size is given.
    void run(const std::string& script, int width = 0, int height = 0) { run_steps(script, width, height, *client); }

    // The same with the touch controls on (the mouse's clicks are taps).
    void run_touch(const std::string& script) { run_steps(script, 0, 0, *client, {{"QEL_TOUCH", "1"}}); }

    // The counter's yellow letters in the top left corner: how many, and the highest's y.
    static std::pair<int, int> fps_letters(const Image& img) {
        int n = 0, top = img.height();
        for (int y = 0; y < img.height() / 3; ++y)
            for (int x = 0; x < 120; ++x) {
                const Color8 p = img.get_pixel(x, y);
                if (p.r > 220 && p.g > 220 && p.b < 60) {
                    ++n;
                    top = std::min(top, y);
                }
            }
        return {n, top};
    }

    // The same with a lobby server run beside the client, which reaches it.
    void run_logged_in(const std::string& script) {
        test::LocalLobby lobby(dir.parent_path() / (dir.filename().string() + "-lobby"));
        ASSERT_TRUE(lobby.up());
        client = std::make_unique<test::ScriptedClient>(fs::path("scripts") / dir.filename(), lobby.url());
        run_steps(script, 0, 0, *client);
    }

    static void run_steps(const std::string& script, int width, int height, const test::ScriptedClient& with,
                          const std::vector<std::pair<std::string, std::string>>& env = {}) {
        std::ifstream in(fs::path(QEL_SOURCE_DIR) / "tests" / "scripts" / script);
        nlohmann::json steps = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(steps.is_array()) << script;
        if (width > 0) steps.insert(steps.begin(), nlohmann::json{{"resize", {width, height}}});
        const test::ClientRun r = with.run(steps.dump(1), {"--menu", "--hidden"}, env);
        ASSERT_EQ(r.code, 0) << r.output;
    }

    // The share of points of the arena's middle (clear of the HUD's cards,
    // bar, chat line and panels) that differ between two frames.
    static double arena_changed(const Image& a, const Image& b) {
        if (a.empty() || a.width() != b.width() || a.height() != b.height()) return -1.0;
        int changed = 0, all = 0;
        for (int y = a.height() * 15 / 100; y < a.height() * 75 / 100; y += 2)
            for (int x = a.width() * 25 / 100; x < a.width() * 70 / 100; x += 2, ++all)
                if (!near(a.get_pixel(x, y), b.get_pixel(x, y), 24)) ++changed;
        return all ? double(changed) / all : -1.0;
    }

    // A saved wendrel whose outfit enters with the sky ray; the local match seats it.
    void save_sky_ray_wendrel() const {
        fs::create_directories(dir / "user" / "characters");
        std::ofstream(dir / "user" / "characters" / "Ann.json") << R"({"name": "Ann", "outfit": {
            "original": {"robe": 28, "head": 0, "staff": 29, "glove": 33, "hat": 47, "beard": 50},
            "primary_color": "3366ff", "secondary_color": "ffcc00", "hair_color": "ffffff",
            "skin_color": "ffcc99", "entrance": "sky_ray"}})";
    }

    // What the client printed in its last run.
    std::string client_output() const {
        std::ifstream log(dir / "output.txt");
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }

    Image shot(const std::string& name) {
        Image img = ImageIO::load((dir / "shots" / name).string());
        EXPECT_FALSE(img.empty()) << name;
        return img;
    }

    // The frame's corner picture at each corner of the window, mirrored as
    // the HUD draws it: the share of its opaque pixels found in the shot.
    static double corners_found(const Image& shot) {
        const Image corner = ImageIO::load(std::string(QEL_CONTENT_DIR) + "/UI/Classic HUD/frame_corner.png");
        if (corner.empty() || shot.empty()) return 0.0;
        int opaque = 0, found = 0;
        for (int y = 0; y < corner.height(); ++y)
            for (int x = 0; x < corner.width(); ++x) {
                const Color8 c = corner.get_pixel(x, y);
                if (c.a < 255) continue;
                const int right = shot.width() - 1 - x, bottom = shot.height() - 1 - y;
                for (const auto& [sx, sy] : {std::pair{x, y}, {right, y}, {x, bottom}, {right, bottom}}) {
                    ++opaque;
                    if (near(shot.get_pixel(sx, sy), c, 10)) ++found;
                }
            }
        return opaque ? double(found) / opaque : 0.0;
    }

    // The bar's buttons: the spells' discs (arcane purple) stand at the
    // slots' centres at the bar's scale for the window's height (slot 2 may
    // be hovered and grown over its neighbours).
    static void expect_bar_buttons(const Image& shot) {
        const float bs = bar_scale(shot.height()), bottom = static_cast<float>(shot.height()) / bs;
        auto px = [bs](float bar_units) { return static_cast<int>(std::lround(bar_units * bs)); };
        auto purple_share = [&](float x0, float x1, float y0, float y1) {
            int n = 0, all = 0;
            for (int y = px(y0); y < px(y1); ++y)
                for (int x = px(x0); x < px(x1); ++x, ++all)
                    if (near(shot.get_pixel(x, y), Color8{217, 91, 240, 255}, 30)) ++n;
            return all ? double(n) / all : 0.0;
        };
        const float half = ICON_R * 0.6f;
        for (int slot : {0, 3, 4}) {
            SCOPED_TRACE("slot " + std::to_string(slot + 1));
            const float cx = ICON_X0 + ICON_STEP * static_cast<float>(slot);
            const float cy = bottom - (slot % 2 == 0 ? 22.0f : 30.0f);
            EXPECT_GT(purple_share(cx - half, slot == 0 ? cx : cx + half, cy - half, cy + half), 0.3);
        }
    }

    // The bar takes the colour of the seat whose turn it is as it rises for
    // it: the second seat's green (the first seat's is red), in points.
    static int second_seats_bar(const Image& img) {
        const int h = img.height();
        const float bs = bar_scale(h);
        auto px = [bs](float bar_units) { return static_cast<int>(std::lround(bar_units * bs)); };
        int n = 0;
        for (int y = h - 14; y < h - 7; ++y)
            for (int x = px(150); x < px(350); ++x) {
                const Color8 p = img.get_pixel(x, y);
                if (p.g > 150 && p.r < 100) ++n;
            }
        return n;
    }

    // Where the spell tooltip's gold ring shows in the top part of a shot
    // (x0, y0, x1, y1; x1 < x0 when none shows).
    static std::array<int, 4> tooltip_bounds(const Image& img) {
        std::array<int, 4> b{img.width(), img.height(), -1, -1};
        for (int y = 0; y < img.height() * 6 / 10; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (near(img.get_pixel(x, y), Color8{179, 146, 40, 255}, 8)) {
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
                }
        return b;
    }

    // Menu, "Play offline", "Local match", a pick on the bar, aim, charge and cast, checked.
    void cast_with_the_mouse(int w, int h);

    std::unique_ptr<test::ScriptedClient> client;
    fs::path dir;
};

// The client opens at 1280 x 720; another size is asked for first.
void MatchScriptsTest::cast_with_the_mouse(int w, int h) {
    run("local_match_cast.json", w == 1280 && h == 720 ? 0 : w, h);
    if (HasFatalFailure()) return;
    const Image bar = shot("bar.png"), picked = shot("picked.png"), next = shot("next_turn.png");
    ASSERT_EQ(picked.width(), w);
    ASSERT_EQ(picked.height(), h);
    // The frame hugs the whole window, not a scaled part of it.
    EXPECT_GT(corners_found(picked), 0.85);
    EXPECT_GT(corners_found(next), 0.85);
    const float bs = bar_scale(h), bottom = static_cast<float>(h) / bs;
    auto px = [bs](float bar_units) { return static_cast<int>(std::lround(bar_units * bs)); };
    expect_bar_buttons(picked);
    // The click on the second slot picked its spell: its picture shows above the bar.
    int changed = 0, all = 0;
    for (int y = px(bottom - PICKED_UP) + 2; y < px(bottom - PICKED_UP + PICKED_SIDE) - 2; ++y)
        for (int x = px(PICKED_X) + 2; x < px(PICKED_X + PICKED_SIDE) - 2; ++x, ++all)
            if (!near(bar.get_pixel(x, y), picked.get_pixel(x, y), 24)) ++changed;
    EXPECT_GT(changed, all / 3) << changed << " of " << all;
    // Cast: the turn went on to the second seat.
    EXPECT_EQ(second_seats_bar(picked), 0);
    EXPECT_GT(second_seats_bar(next), 100);
}

TEST_F(MatchScriptsTest, ALocalMatchFromTheMenuIsPickedAimedChargedAndCastWithTheMouseAt1280x720) {
    cast_with_the_mouse(1280, 720);
}

TEST_F(MatchScriptsTest, ALocalMatchFromTheMenuIsPickedAimedChargedAndCastWithTheMouseAt1920x1080) {
    cast_with_the_mouse(1920, 1080);
}

// The counter stands in the window's corner over the menu and under the
// seat cards in a match (two cards of a duel end 103 px down at any size).
TEST_F(MatchScriptsTest, TheFpsCounterStandsClearOfTheSeatCardsAtEverySize) {
    std::ofstream(dir / "user" / "settings.cfg", std::ios::app) << "[ui]\nshow_fps=true\n";
    for (const auto& [w, h] : {std::pair{1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        run("local_match_fps.json", w, h);
        if (HasFatalFailure()) return;
        const auto [menu_letters, menu_top] = fps_letters(shot("menu.png"));
        EXPECT_GT(menu_letters, 20);
        EXPECT_LT(menu_top, 20) << "the corner's own place over the menu";
        const Image match = shot("match.png");
        ASSERT_EQ(match.width(), w);
        const auto [letters, top] = fps_letters(match);
        EXPECT_GT(letters, 20) << "the counter shows in the match";
        EXPECT_GE(top, 103) << "the counter runs into the cards";
    }
}

// The pause menu holds the match (here while the wendrel is still landing
// from a jump, so the hold pauses the tree); closed again with Escape, the
// match goes on: the pick, the cast and the next turn all follow.
TEST_F(MatchScriptsTest, AMatchPausedAndResumedWithEscapePlaysOn) {
    run("local_match_paused.json");
    if (HasFatalFailure()) return;
    EXPECT_EQ(second_seats_bar(shot("picked.png")), 0);
    EXPECT_GT(second_seats_bar(shot("next_turn.png")), 100) << "the cast after the pause passed the turn";
}

// A window resized during the match: the HUD follows it at once, as a match opened at that size.
TEST_F(MatchScriptsTest, AMatchFromTheMenuKeepsItsLayoutAfterAResize) {
    run("local_match_resized.json");
    if (HasFatalFailure()) return;
    const Image resized = shot("resized.png");
    ASSERT_EQ(resized.width(), 1600);
    ASSERT_EQ(resized.height(), 900);
    EXPECT_GT(corners_found(resized), 0.85);
    expect_bar_buttons(resized);
}

// Logged in, the sandbox has its chat line: while it holds the keyboard the
// camera keys move nothing, though the same key moved the view just before.
TEST_F(MatchScriptsTest, CameraKeysDoNothingWhileATextFieldHasTheFocus) {
    run_logged_in("sandbox_camera_keys_while_typing.json");
    if (HasFatalFailure()) return;
    const Image still = shot("still.png"), moved = shot("moved.png");
    const Image typing = shot("typing.png"), held = shot("typing_held.png");
    EXPECT_GT(arena_changed(still, moved), 0.3);
    const double while_typing = arena_changed(typing, held);
    EXPECT_GE(while_typing, 0.0);
    EXPECT_LT(while_typing, 0.02);
}

// With touch controls, in the sandbox at 1280 x 720: Arcane Arrow picked, a
// tap marks where the spot goes and "cast" marks it; the power slider rises
// clear of the sandbox's panel, and after the retarget button a tap moves
// the homing mark to the point it aims at, 11 % of the height over the finger.
TEST_F(MatchScriptsTest, TapsBringUpTheSliderAndMoveTheHomingMarkWithTouchControls) {
    run_touch("touch_homing_mark.json");
    if (HasFatalFailure()) return;
    const Image picked = shot("picked.png"), slider = shot("slider.png"), homing = shot("homing.png");
    ASSERT_EQ(slider.width(), 1280);
    ASSERT_EQ(slider.height(), 720);
    // The slider's gold frame, k = 3 px wide left of its track (x 1053, from y 86, 259 high).
    auto gold_share = [](const Image& img) {
        int n = 0, all = 0;
        for (int y = 100; y < 330; ++y)
            for (int x = 1050; x < 1053; ++x, ++all)
                if (near(img.get_pixel(x, y), Color8{250, 199, 61, 255}, 30)) ++n;
        return all ? double(n) / all : 0.0;
    };
    EXPECT_LT(gold_share(picked), 0.1) << "no slider while the spot is still to be marked";
    EXPECT_GT(gold_share(slider), 0.8) << "the slider shows, uncovered";
    // The homing mark's white strokes round a point of the sky.
    auto whites_near = [](const Image& img, int cx, int cy) {
        int n = 0;
        for (int y = cy - 36; y <= cy + 36; ++y)
            for (int x = cx - 36; x <= cx + 36; ++x) {
                const Color8 p = img.get_pixel(x, y);
                if (p.r > 225 && p.g > 225 && p.b > 225) ++n;
            }
        return n;
    };
    const int lift = 79;
    EXPECT_GT(whites_near(slider, 400, 300 - lift), 60) << "the marked spot";
    EXPECT_LT(whites_near(slider, 500, 250 - lift), 10);
    EXPECT_GT(whites_near(homing, 500, 250 - lift), 60) << "the mark followed the tap";
    EXPECT_LT(whites_near(homing, 400, 300 - lift), 10);
}

// At 1280 x 720 the third spell picked: its name stands large beside its
// picture, and, hovered, not again small over its icon; another spell
// hovered still shows its own name there. Each name's place (its baseline
// 29 px over the hovered icon's centre) is compared with the bar unhovered.
TEST_F(MatchScriptsTest, AHoveredSpellIsNamedOnce) {
    run("spell_names_hovered.json");
    if (HasFatalFailure()) return;
    const Image unhovered = shot("unhovered.png");
    struct Case {
        const char* shot;
        int x0, x1, y0, y1;
        bool named_small;
    };
    for (const Case& c :
         {Case{"hover_picked.png", 100, 185, 646, 662, false}, Case{"hover_other.png", 130, 206, 638, 652, true}}) {
        SCOPED_TRACE(c.shot);
        const Image img = shot(c.shot);
        ASSERT_EQ(img.height(), 720);
        int changed = 0;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x)
                if (!near(img.get_pixel(x, y), unhovered.get_pixel(x, y), 40)) ++changed;
        if (c.named_small) EXPECT_GT(changed, 40);
        else EXPECT_LT(changed, 10);
    }
}

// With touch controls at 1280 x 720 a tapped spell's tooltip stays up:
// in a local match it stands left of the right-hand buttons (the cast and
// jump buttons reach x 1007, the slider's grab area x 1027); in the sandbox
// it stands clear of the sandbox panel (x 686 to 991, down to y 325) too.
TEST_F(MatchScriptsTest, WithTouchControlsTheSpellTooltipLeavesTheControlsAndTheSandboxPanelUncovered) {
    run_touch("touch_tooltip.json");
    if (HasFatalFailure()) return;
    for (const char* name : {"match_tip.png", "sandbox_tip.png"}) {
        SCOPED_TRACE(name);
        const Image img = shot(name);
        ASSERT_EQ(img.width(), 1280);
        const auto [x0, y0, x1, y1] = tooltip_bounds(img);
        EXPECT_GT(x1 - x0, 150) << "the tooltip shows";
        EXPECT_LT(x1, 1007) << "it covers the right-hand controls";
        if (std::string(name) == "sandbox_tip.png") {
            const bool beside = x1 < 686 || x0 > 991, under = y0 > 325;
            EXPECT_TRUE(beside || under) << x0 << "," << y0 << " to " << x1 << "," << y1;
        }
    }
}

// A replay of a match on the sky castles' second arena (type 6, which has no
// entry of its own: its name gives the first's), opened from the menu's
// Replays tab: the window builds the arena the match was played on and
// re-plays it as it was recorded.
TEST_F(MatchScriptsTest, AReplayOpenedFromTheMenuBuildsTheArenaItRecorded) {
    std::ifstream in(fs::path(QEL_FIXTURES_DIR) / "replay" / "sky_variant_record.json");
    const nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(record.is_object());
    ASSERT_EQ(record["settings"].value("map_type", -1), 6);
    // The meta names the arena by its name alone, as older recordings do.
    const nlohmann::json meta = {{"version", ReplayFile::VERSION}, {"map", "Sky Castles"}, {"players", {"A", "B"}}};
    ASSERT_FALSE(ReplayFile::save(meta, {{"input", record}}, dir / "user" / "replays", "20270101_000000").empty());
    run("replay_opened.json");
    if (HasFatalFailure()) return;
    const std::string output = client_output();
    EXPECT_NE(output.find("classic_type=6"), std::string::npos) << output;
    EXPECT_EQ(output.find("classic_type=2"), std::string::npos);
    EXPECT_EQ(output.find("differs from its recording"), std::string::npos);
    EXPECT_EQ(shot("replay.png").width(), 1280);
}

// A match resigned from the pause menu: Escape closes the results'
// breakdown as the breakdown's Close does, without opening the pause menu:
// "Return to Menu" takes the click that follows.
TEST_F(MatchScriptsTest, EscapeClosesTheResultsBreakdown) {
    run("results_breakdown_escape.json");
    if (HasFatalFailure()) return;
    const Image results = shot("results.png"), breakdown = shot("breakdown.png"), closed = shot("closed.png");
    ASSERT_EQ(results.width(), 1280);
    const auto differs = [](const Image& a, const Image& b) {
        int n = 0;
        for (int y = 200; y < 520; y += 2)
            for (int x = 300; x < 980; x += 2)
                if (!near(a.get_pixel(x, y), b.get_pixel(x, y), 24)) ++n;
        return n;
    };
    EXPECT_GT(differs(results, breakdown), 2000) << "the breakdown opened";
    EXPECT_LT(differs(results, closed), 1000) << "Escape left the results as they were";
}

// The first tick's place of every seat in a tick trace ("tick phP curC
// turnT | x,y,hp x,y,hp ... | shots", 1/16 px), in whole pixels.
std::vector<std::pair<long, long>> first_places(const fs::path& trace) {
    std::ifstream in(trace);
    std::vector<std::pair<long, long>> out;
    for (std::string line; out.empty() && std::getline(in, line);) {
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos) continue;
        std::istringstream units(line.substr(bar + 3));
        for (std::string unit; units >> unit && unit != "|";) {
            long x = 0, y = 0;
            if (std::sscanf(unit.c_str(), "%ld,%ld", &x, &y) == 2) out.emplace_back(x / 16, y / 16);
        }
    }
    return out;
}

// A returning player whose saved wendrel makes the Sky Ray entrance starts a
// local match from the menu and clicks through Get Ready: every seat's
// entrance begins at its wendrel's feet (the client's log names each), the
// beam falls over the wendrel the camera shows, and the first turn follows.
TEST_F(MatchScriptsTest, EverySeatMakesItsEntranceAfterGetReady) {
    save_sky_ray_wendrel();
    const fs::path trace = dir / "trace.txt";
    run_steps("local_match_entrances.json", 0, 0, *client, {{"QEL_TICK_TRACE", trace.string()}});
    if (HasFatalFailure()) return;

    // One entrance a seat, each at its own wendrel's feet.
    const std::string output = client_output();
    std::vector<std::pair<long, long>> entrances;
    const std::string BEGINS = "ENTRANCE sky_ray begins at ";
    for (size_t at = output.find(BEGINS); at != std::string::npos; at = output.find(BEGINS, at + 1)) {
        long x = 0, y = 0;
        ASSERT_EQ(std::sscanf(output.c_str() + at + BEGINS.size(), "%ld,%ld", &x, &y), 2);
        entrances.emplace_back(x, y);
    }
    const auto seats = first_places(trace);
    ASSERT_EQ(seats.size(), 2u) << "no tick trace";
    ASSERT_EQ(entrances.size(), seats.size()) << output;
    for (size_t s = 0; s < seats.size(); ++s) {
        SCOPED_TRACE("seat " + std::to_string(s));
        const long sx = seats[s].first, sy = seats[s].second;
        const bool found = std::any_of(entrances.begin(), entrances.end(), [&](const auto& e) {
            return std::abs(e.first - sx) <= 2 && e.second >= sy && e.second <= sy + 40;
        });
        EXPECT_TRUE(found) << "the wendrel stands at " << sx << "," << sy;
    }

    // The beam: a band of columns white from the window's top down, where
    // the same columns showed sky before the entrances began.
    const Image before = shot("before.png"), beam = shot("beam.png"), after = shot("after.png");
    ASSERT_EQ(beam.width(), 1280);
    auto white_share = [](const Image& img, int x) {
        int n = 0, all = 0;
        for (int y = 20; y < 200; y += 2, ++all) {
            const Color8 p = img.get_pixel(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++n;
        }
        return double(n) / all;
    };
    int band = 0;
    for (int x = 200; x < 1080; ++x)
        if (white_share(beam, x) > 0.9 && white_share(before, x) < 0.1 && white_share(after, x) < 0.1) ++band;
    EXPECT_GT(band, 16) << "no beam over the wendrel on screen";
}

TEST_F(MatchScriptsTest, EachEntrancePlaysOnScreenClearOfTheSeatCards) {
    save_sky_ray_wendrel();
    run_steps("local_match_entrance_views.json", 0, 0, *client);
    if (HasFatalFailure()) return;

    // Each entrance where the view shows it, inside the part of the screen
    // the HUD left clear for its shot: feet and head, under the seat cards.
    const std::string output = client_output();
    const std::string SHOT = "ENTRANCE shot ", BEGINS = "ENTRANCE sky_ray begins at ";
    struct Shown {
        long x, y;
    };
    std::vector<Shown> shown;
    long cx = 0, cy = 0, cw = 0, ch = 0;
    bool framed = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (const size_t at = line.find(SHOT); at != std::string::npos) {
            const size_t leaves = line.find("leaves ", at);
            ASSERT_NE(leaves, std::string::npos) << line;
            ASSERT_EQ(std::sscanf(line.c_str() + leaves + 7, "%ld,%ld %ldx%ld", &cx, &cy, &cw, &ch), 4) << line;
            framed = true;
        } else if (const size_t b = line.find(BEGINS); b != std::string::npos) {
            ASSERT_TRUE(framed) << "an entrance before any shot: " << line;
            const size_t on = line.find("on screen at ", b);
            ASSERT_NE(on, std::string::npos) << line;
            long sx = 0, sy = 0;
            ASSERT_EQ(std::sscanf(line.c_str() + on + 13, "%ld,%ld", &sx, &sy), 2) << line;
            EXPECT_GT(cy, 0) << "the seat cards take the top: " << line;
            EXPECT_TRUE(sx >= cx && sx < cx + cw && sy - 40 >= cy && sy < cy + ch) << line;
            shown.push_back({sx, sy});
        }
    }
    ASSERT_EQ(shown.size(), 2u) << output;

    // The beams are drawn there: white from high above down towards the feet.
    const Image beams = shot("beams.png");
    ASSERT_EQ(beams.width(), 1280);
    for (const Shown& s : shown) {
        int white = 0, all = 0;
        for (long y = std::max(cy, s.y - 300); y < s.y - 60; y += 4, ++all) {
            const Color8 p = beams.get_pixel(static_cast<int>(s.x), static_cast<int>(y));
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
        }
        EXPECT_GT(white, all * 9 / 10) << "no beam over the wendrel shown at " << s.x << "," << s.y;
    }
}

TEST_F(MatchScriptsTest, ALessonLeftThroughThePauseMenuReturnsToTheLessons) {
    run("lesson_left_to_learn.json");
    if (HasFatalFailure()) return;
    const Image learn = shot("learn.png");
    ASSERT_EQ(learn.width(), 1280);
    // The menu again, not the match: no HUD frame in the corners.
    EXPECT_LT(corners_found(learn), 0.5);
    // The lesson took its arena size with it: the local match after it is
    // built at its arena's own size, not the lesson's 1280 x 480.
    const std::string output = client_output();
    const std::string TERRAIN = "[generate_map] terrain ";
    const size_t lesson = output.find(TERRAIN), last = output.rfind(TERRAIN);
    ASSERT_NE(lesson, std::string::npos) << output;
    ASSERT_NE(last, lesson) << "a second arena was built";
    EXPECT_EQ(output.substr(lesson + TERRAIN.size(), 8), "1280x480");
    EXPECT_EQ(output.substr(last + TERRAIN.size(), 8), "1920x960");
}

}  // namespace
}  // namespace qel

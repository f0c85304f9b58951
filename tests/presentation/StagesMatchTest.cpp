// The scripted headless match with the stages' pieces built and running
// every frame (reticles, minimap, chat, the stages' collaborator, no
// backend) plays exactly as without them: the same per-tick state and the
// same draws from the shared sequence.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "match/WatchedViews.h"
#include "platform/gfx/CanvasLayer.h"
#include "presentation/GameCamera.h"
#include "presentation/GameChat.h"
#include "presentation/GameReticles.h"
#include "presentation/MatchFx.h"
#include "presentation/MatchStage.h"
#include "presentation/MatchStages.h"
#include "presentation/Minimap.h"
#include "presentation/SummonReticle.h"
#include "presentation/TargetReticle.h"

namespace qel {
namespace {

using test::MatchRig;

// Runs scripted matches without a window and checks what the stages do to them. One test plays the
// same script twice, bare and with the stages stepped after each tick, and compares the traces.
// Three others attach the stages before the match starts, since the get-ready stage is raised as
// the match opens, press that stage, and feed time through step until the entrances have run their
// length and intro_holds turns false. There the environment and the length of the entrances come
// from lambdas, so the moment of release is known.
class StagesMatchTest : public test::HudFolder {};

// Plays 1500 ticks and returns the game's trace with the state of the shared generator added to
// each line. Seed, script and settings are the same for both values of with_stages, so that a
// difference between two results points to the stages' work.
std::vector<std::string> scripted(bool with_stages) {
    MatchRig rig(
        nlohmann::json{{"players", 3}, {"sim_seed", 2024}, {"turn_time", 3.0}}, test::script_arena(),
        [](Game& g) {
            g.trace().keep_in_memory();
            g.trace().set_exact(true);
        },
        test::assembled());
    test::MatchScript script;
    // The port holds script and rig by reference, so both must outlive the last tick.
    change_ports(*rig.game, [&](MatchPorts& p) { p.local_sample = [&](Game& g) { return script.next(g, rig.wall); }; });
    MatchStages stages;
    GameCamera* cam = nullptr;
    GameChat* chat = nullptr;
    Minimap* minimap = nullptr;
    // The tree owns these nodes once they are added; cam, chat and minimap stay null in the bare
    // run and may be used only under with_stages.
    if (with_stages) {
        cam = rig.tree.root()->add(std::make_unique<GameCamera>());
        auto* layer = rig.tree.root()->add(std::make_unique<CanvasLayer>(5, "Stages"));
        stages.camera = cam;
        stages.headless = true;
        auto* combat = dynamic_cast<MatchCombat*>(rig.game->ports().services.get());
        stages.attach(*rig.game, combat->combat(), *rig.game, *layer);
        chat = layer->add(std::make_unique<GameChat>());
        // The rig's prepared arena has no map node, so the stages make no minimap: one by hand reads the units.
        minimap = layer->add(std::make_unique<Minimap>());
        minimap->game_node = rig.game;
        minimap->camera = cam;
    }
    EXPECT_TRUE(rig.start());
    std::vector<std::string> lines;
    for (int i = 0; i < 1500; ++i) {
        rig.tick();
        if (with_stages) {
            stages.step(*rig.game, {1280, 720}, 1.0 / 60);
            if (i % 97 == 0) chat->add_line("P1", "tick " + std::to_string(i));
            chat->advance(1.0 / 60);
            // No window draws here, so the drawing code of both reticles is run by hand on their
            // child items.
            for (Node* n : {static_cast<Node*>(stages.summon_reticle()), static_cast<Node*>(stages.target_reticle())})
                for (const auto& layer : n->children())
                    if (auto* item = dynamic_cast<CanvasItem*>(layer.get())) item->update_drawing();
            // Every spot check the reticles may ask, each tick, whether or not a marker shows.
            GameReticles view(*rig.game, dynamic_cast<MatchCombat*>(rig.game->ports().services.get())->combat());
            // The probe point sweeps the arena without random numbers: x stays in 200..1099 and y
            // in 100..449. At i = 200, 1400 % 900 gives x = 700 and 600 % 350 gives y = 350.
            const Vector2 p{static_cast<float>(200 + (i * 7) % 900), static_cast<float>(100 + (i * 3) % 350)};
            // The checks stand in a braced list, so all eight are called with no short circuit;
            // the count merely uses their results.
            int verdicts = 0;
            for (const bool ok : {view.summon_spot_ok(p), view.gate_spot_valid(p), view.blink_spot_valid(p),
                                  view.smoke_step_spot_valid(p), view.pounce_lands(p), view.portal_valid(p),
                                  view.spot_valid(p), view.dive_spot_ok(p.x)})
                verdicts += ok ? 1 : 0;
            (void)verdicts;
            (void)view.dive_floor();
            (void)view.portal_entrance();
            minimap->advance(1.0 / 60);
            minimap->update_drawing();
            if (i == 700) minimap->press({150, 75}, true, false);
            if (i == 300) {
                EXPECT_FALSE(minimap->dots().empty());
            }
        }
        // Taken after the stages' work, so a draw they make in round i changes line i itself, even
        // if nothing else in the game has moved yet.
        lines.push_back(std::to_string(rig.game->world().shared_random().generator.state()));
    }
    if (with_stages) {
        EXPECT_EQ(stages.stage(), nullptr) << "no get-ready stage when headless";
        EXPECT_FALSE(rig.game->intro_holds());
    }
    std::vector<std::string> trace = rig.game->trace().lines();
    // Round i's generator state joins trace line i. The loop stops at the shorter list, so a trace
    // of another length is left to the size check in the test.
    for (std::size_t i = 0; i < trace.size() && i < lines.size(); ++i) trace[i] += " | " + lines[i];
    return trace;
}

// The stages on the match's interface layer, opening the get-ready stage as the match starts.
void attach_with_intro(MatchRig& rig, MatchStages& stages, CanvasLayer& layer) {
    auto* combat = dynamic_cast<MatchCombat*>(rig.game->ports().services.get());
    stages.attach(*rig.game, combat->combat(), *rig.game, layer);
    // The lambda holds stages by reference and is called as the match opens, so this function must
    // run before rig.start() and stages must still be alive then.
    change_ports(*rig.game, [&](MatchPorts& p) {
        p.views = test::opening_views([&stages](Game& g) { stages.maybe_show_intro(g); });
    });
}

TEST_F(StagesMatchTest, TheMatchPlaysAlikeWithAndWithoutTheStages) {
    const auto plain = scripted(false);
    const auto shown = scripted(true);
    // Without this, two empty traces would compare equal. It also shows one trace line for each
    // tick, which the pairing in scripted() relies on.
    ASSERT_EQ(plain.size(), 1500u);
    EXPECT_EQ(plain, shown);
}

TEST_F(StagesMatchTest, TheIntroIsShownOnlyWhereAllowed) {
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 1}}, test::script_arena());
    Game& g = *rig.game;
    const auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) {
            auto it = vars.find(name);
            return it == vars.end() ? std::string() : it->second;
        };
    };
    EXPECT_FALSE(MatchStages::intro_allowed(g, false, env({}))) << "no seats yet";
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(MatchStages::intro_allowed(g, false, env({})));
    EXPECT_FALSE(MatchStages::intro_allowed(g, true, env({}))) << "headless";
    EXPECT_FALSE(MatchStages::intro_allowed(g, false, env({{"QEL_NO_INTRO", "1"}})));
    EXPECT_FALSE(MatchStages::intro_allowed(g, false, env({{"QEL_NO_REPLAY", "1"}})));
    // QEL_FORCE_INTRO outranks headless and QEL_NO_INTRO together, though each of them refuses the
    // intro when it stands alone.
    EXPECT_TRUE(MatchStages::intro_allowed(g, true, env({{"QEL_NO_INTRO", "1"}, {"QEL_FORCE_INTRO", "1"}})));
    // Watching is set last because it stays on for g.
    g.spectating().set_watching(true);
    EXPECT_FALSE(MatchStages::intro_allowed(g, false, env({{"QEL_FORCE_INTRO", "1"}}))) << "never when watching";
}

TEST_F(StagesMatchTest, TheStageHoldsTheMatchUntilItEnds) {
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 7}}, test::script_arena(), nullptr, test::assembled());
    MatchStages stages;
    auto* layer = rig.tree.root()->add(std::make_unique<CanvasLayer>(5, "Stages"));
    stages.env = [](const char* name) { return std::string(name) == "QEL_FORCE_INTRO" ? "1" : ""; };
    // The returned seconds are how long the match is still held after the press. Of the two steps
    // of 0.3 s below, the first falls short of 0.5 and the second, at 0.6, is past it.
    stages.play_entrances = [](const EntranceTour&) { return 0.5; };
    attach_with_intro(rig, stages, *layer);
    ASSERT_TRUE(rig.start());
    ASSERT_NE(stages.stage(), nullptr);
    EXPECT_TRUE(rig.game->intro_holds());
    const int64_t frame = rig.game->sim_frame();
    rig.tick(30);
    EXPECT_EQ(rig.game->sim_frame(), frame) << "no tick while the stage is up";
    // Pressing finishes the stage but does not release the match: the hold passes to the
    // entrances, whose time starts here.
    stages.stage()->pointer_pressed();
    stages.step(*rig.game, {1280, 720}, 0.3);
    EXPECT_TRUE(rig.game->intro_holds()) << "the entrances still play";
    stages.step(*rig.game, {1280, 720}, 0.3);
    EXPECT_FALSE(rig.game->intro_holds());
    rig.tick(3);
    EXPECT_GT(rig.game->sim_frame(), frame);
}

TEST_F(StagesMatchTest, EntrancesHoldTheMatchForTheirLongestLengthOfFrameTime) {
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 7}}, test::script_arena(), nullptr, test::assembled());
    MatchStages stages;
    auto* layer = rig.tree.root()->add(std::make_unique<CanvasLayer>(5, "Stages"));
    stages.env = [](const char* name) { return std::string(name) == "QEL_FORCE_INTRO" ? "1" : ""; };
    // Entrances of 1.5 s and 0.95 s after their 0.4 s delay.
    stages.play_entrances = [](const EntranceTour&) { return 1.9; };
    attach_with_intro(rig, stages, *layer);
    ASSERT_TRUE(rig.start());
    ASSERT_NE(stages.stage(), nullptr);
    stages.stage()->pointer_pressed();
    const int64_t frame = rig.game->sim_frame();
    for (int i = 0; i < 36; ++i) stages.step(*rig.game, {1280, 720}, 0.05);
    // Five more frames of 1/60 s (the stages' own driver steps them): 1.88 s in all.
    rig.tick(5);
    EXPECT_TRUE(rig.game->intro_holds()) << "1.88 s after the intro closed";
    EXPECT_EQ(rig.game->sim_frame(), frame) << "held ticks take no sample";
    // 1.8 s from the 36 steps, 5/60 s from the ticks and this 0.05 s make 1.93 s, the first total
    // beyond 1.9.
    stages.step(*rig.game, {1280, 720}, 0.05);
    EXPECT_FALSE(rig.game->intro_holds()) << "past 1.9 s";
}

TEST_F(StagesMatchTest, TheViewShowsEachShotOfEntrancesInTurnThenTheWendrelWhoseTurnOpens) {
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 7}}, test::script_arena(), nullptr, test::assembled());
    MatchStages stages;
    auto* layer = rig.tree.root()->add(std::make_unique<CanvasLayer>(5, "Stages"));
    stages.env = [](const char* name) { return std::string(name) == "QEL_FORCE_INTRO" ? "1" : ""; };
    GameCamera camera;
    camera.update_dimensions({4000.0f, 1000.0f});
    stages.camera = &camera;
    // Two seats a whole screen and more apart, entrances of 1 s each.
    const std::vector<EntranceTour::Seat> seats = {{1, {3000.0f, 600.0f}, 1.0}, {0, {300.0f, 500.0f}, 1.0}};
    // The list has the right-hand seat first, yet the left one must be shown first, so the order
    // of shots cannot simply be that of the list.
    stages.entrance_seats = [&] { return seats; };
    const Rect2 clear{0.0f, 100.0f, 1280.0f, 500.0f};
    stages.clear_of_hud = [&](Vector2) { return clear; };
    double planned = 0.0;
    // Keeps the tour's length for the check below and returns it as the hold, so that the shots
    // and the hold end together.
    stages.play_entrances = [&](const EntranceTour& tour) { return planned = tour.length(); };
    attach_with_intro(rig, stages, *layer);
    ASSERT_TRUE(rig.start());
    ASSERT_NE(stages.stage(), nullptr);
    // A seat counts as shown when both its feet and a point 40 units above them fall inside the
    // clear area, which spans y 100 to 600 on the screen.
    const auto shown_clear = [&](const EntranceTour::Seat& seat) {
        const Vector2 feet = camera.world_to_screen(seat.feet);
        const Vector2 head = camera.world_to_screen(seat.feet - Vector2{0.0f, 40.0f});
        return clear.contains(feet) && clear.contains(head);
    };
    stages.stage()->pointer_pressed();
    EXPECT_DOUBLE_EQ(planned, 2 * (MatchFx::ENTRANCE_DELAY + 1.0));
    EXPECT_TRUE(shown_clear(seats[1])) << "the left seat's shot first";
    EXPECT_FALSE(shown_clear(seats[0]));
    // The turn's own choice of wendrel waits while the shot plays.
    camera.set_target(rig.game->player(1));
    camera.step(0.5);
    stages.step(*rig.game, {1280, 720}, 0.5);
    EXPECT_TRUE(shown_clear(seats[1]));
    // With the 0.4 s delay each shot takes 1.4 s. The 0.5 s above and this 1.0 s make 1.5 s, just
    // into the second shot.
    for (int i = 0; i < 10; ++i) stages.step(*rig.game, {1280, 720}, 0.1);
    EXPECT_TRUE(shown_clear(seats[0])) << "1.5 s in: the right seat's shot";
    EXPECT_FALSE(shown_clear(seats[1]));
    EXPECT_TRUE(rig.game->intro_holds());
    // Another 1.4 s makes 2.9 s, past the planned 2.8 s, so the tour is over and the camera must
    // follow the current player again.
    for (int i = 0; i < 14; ++i) stages.step(*rig.game, {1280, 720}, 0.1);
    EXPECT_FALSE(rig.game->intro_holds());
    EXPECT_EQ(camera.follow_target.get(), rig.game->player(rig.game->current_player_index()));
    EXPECT_FALSE(camera.manual);
}

TEST_F(StagesMatchTest, ALessonHasNoMinimap) {
    // Both rounds take the same steps. The ordinary match shows that such an arena does give a
    // minimap, so its absence in the other round comes from the lesson.
    for (const bool lesson : {false, true}) {
        SCOPED_TRACE(lesson);
        nlohmann::json settings{{"players", 2}, {"sim_seed", 7}};
        if (lesson) settings["tutorial"] = 1;
        // A generated arena: the minimap stands on the map node.
        MatchRig rig(settings, nullptr, nullptr, test::assembled());
        MatchStages stages;
        auto* layer = rig.tree.root()->add(std::make_unique<CanvasLayer>(5, "Stages"));
        auto* combat = dynamic_cast<MatchCombat*>(rig.game->ports().services.get());
        stages.attach(*rig.game, combat->combat(), *rig.game, *layer);
        ASSERT_TRUE(rig.start());
        stages.step(*rig.game, {1280, 720}, 0.1);
        EXPECT_EQ(stages.minimap() != nullptr, !lesson);
    }
}

}  // namespace
}  // namespace qel

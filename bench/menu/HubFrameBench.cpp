// A frame of the main menu (the scene's frame and the layout) with 500
// listed games and 1000 people online, beside the same frame of an empty
// hub in the same run, and the rebuild of the lists when a games list and a
// presence list arrive.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "common/RatioReporter.h"
#include "menu/Hub.h"
#include "online/LobbyClient.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "ui/UiKit.h"
#include "ui/UiThemeBuilder.h"

namespace {

using nlohmann::json;
using namespace qel;

// Works once per process, and later scenes keep the same folder. The process id in the name keeps
// two runs at the same time apart. It has to be called before a Hub is built.
void setup_dirs() {
    static bool done = false;
    if (done) return;
    done = true;
    const auto dir = std::filesystem::temp_directory_path() / ("qel_menu_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    UserPaths::set_user_dir(dir);
}

// Builds the list as message text, so it enters through the client's own parser. The remainders
// mix the rows: of 500 games, 167 are playing (0, 3, 6 and on) and 72 carry the old build (0, 7,
// 14 and on). With n = 0 the list is an empty array, not null.
std::string games_message(int n) {
    json games = json::array();
    for (int i = 0; i < n; ++i) {
        games.push_back({{"id", i + 1},
                         {"title", "Game " + std::to_string(i)},
                         {"host", "Host" + std::to_string(i)},
                         {"map", "Grassy Hills"},
                         {"players", 1 + i % 2},
                         {"max", 2},
                         {"status", i % 3 ? "open" : "playing"},
                         {"build", i % 7 ? "dev" : "old"}});
    }
    return json{{"t", "games"}, {"games", games}}.dump();
}

std::string online_message(int n) {
    json users = json::array();
    for (int i = 0; i < n; ++i)
        users.push_back({{"name", "Person" + std::to_string(i)}, {"status", "idle"}, {"rating", 1000 + i}});
    return json{{"t", "online"}, {"users", users}}.dump();
}

// A menu with one hub under a full-size root, fed through its own lobby client without a server.
struct HubScene {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1920, 1080});
    LobbyClient lobby;
    Hub* hub = nullptr;
    HubScene(int games, int people) {
        setup_dirs();
        // Both lists are in the client before the hub is made, so the hub finds them at its first
        // frame.
        lobby.handle_text(games_message(games));
        lobby.handle_text(online_message(people));
        auto* root = tree.root()->make_child<Control>("Menu");
        root->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        root->set_theme(UiThemeBuilder::menu_theme());
        Hub::start_tab = "Custom";
        hub = root->add(std::make_unique<Hub>(lobby));
        // The first frame is run here, outside the timed loops, so they don't pay for the first
        // layout.
        frame();
    }
    void frame() {
        tree.run_frame_ticks(0, 1.0 / 60);
        // The layout follows the scene's frame, so whatever that frame changed is laid out within
        // the same measurement.
        vp->update_layout();
    }
};

void BM_HubFrameEmpty(benchmark::State& state) {
    HubScene scene(0, 0);
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_HubFrameEmpty);

void BM_HubFrame500Games1000People(benchmark::State& state) {
    HubScene scene(500, 1000);
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_HubFrame500Games1000People);

// The texts are made once outside the loop, but parsing them is timed along with the frame. The
// first pass fills an empty hub, and later ones deliver the same lists again.
void BM_HubListsArrive500Games1000People(benchmark::State& state) {
    HubScene scene(0, 0);
    const std::string games = games_message(500);
    const std::string people = online_message(1000);
    for (auto _ : state) {
        scene.lobby.handle_text(games);
        scene.lobby.handle_text(people);
        scene.frame();
    }
}
BENCHMARK(BM_HubListsArrive500Games1000People);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(
        argc, argv, [](const qel::bench::RatioReporter& r) { r.print_relative_to("BM_HubFrameEmpty"); });
}

#pragma once
// A real match on a hidden window for the pieces a cast leaves: frames, a
// kept picture of the next frame (under test-output/lasting/), the screen
// point of a world point and the match's combat side.

#include <filesystem>
#include <memory>
#include <string>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameCamera.h"

namespace qel::test {

constexpr int W = 1280;
constexpr int H = 720;

struct WindowMatch {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;

    bool open() {
        WindowSettings s;
        s.width = W;
        s.height = H;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        screen = tree.root()->add(
            std::make_unique<MatchScreen>(nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, -1));
        screen->fit({W, H});
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.frame(1.0 / 60);
    }
    // Frames until the first turn waits for its wendrel, then until the
    // camera has settled on it; false when the turn never came.
    bool at_first_turn() {
        const Game& g = *screen->game();
        auto waiting = [&] { return g.game_started && g.turn_phase() == TurnPhase::MOVE; };
        for (int i = 0; i < 900 && !waiting(); ++i) frames(1);
        if (!waiting()) return false;
        frames(120);
        return true;
    }
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "lasting", name); }
    Vector2 on_screen(Point2 at) const {
        return screen->camera()->world_to_screen({static_cast<float>(at.x), static_cast<float>(at.y)});
    }
    Combat& combat() const {
        return std::dynamic_pointer_cast<MatchCombat>(screen->game()->ports().services)->combat();
    }
};

}  // namespace qel::test

#pragma once
// A real match window for the screen tests: the shipped match screen, built
// by the assembly, in a hidden 1280 x 720 window with the client's sky,
// its content and a silent sound device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/GameCamera.h"

namespace qel::test {

struct MatchWindow {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;
    AudioManager* audio = nullptr;

    // False without a display or GL 3.3.
    bool open(nlohmann::json settings = {{"players", 2}, {"seed", 7}, {"turn_time", 0}}) {
        if (!open_hidden(loop, 1280, 720)) return false;
        // The client's sky, so dark light shows against it as in play.
        loop.set_clear_color(Color(0.31f, 0.47f, 0.47f));
        setenv("ALSOFT_DRIVERS", "null", 0);
        AudioServer::shared().open();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        audio = static_cast<AudioManager*>(tree.add_singleton(std::make_unique<AudioManager>()));
        screen = tree.root()->add(std::make_unique<MatchScreen>(std::move(settings), -1));
        screen->fit({1280, 720});
        return true;
    }
    bool until(const std::function<bool()>& done, int limit) { return frames_until(loop, done, limit); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.frame(1.0 / 60);
    }
    Image shot(const std::string& name) { return keep_next_frame(loop, "presentation", name); }
    Vector2 on_screen(Vector2 world) const { return screen->camera()->world_to_screen(world); }
};

}  // namespace qel::test

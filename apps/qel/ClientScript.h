#pragma once
// `qel --script <file>`: the client started as players start it (the main
// menu, or the match the other options give) and driven by the file's steps
// through its own input path, at one fixed step of time per frame. A script
// that does not read well stops the program before anything runs (exit 2);
// a step that cannot be done stops it with the step's number and what was
// wrong (exit 3). The steps done, it ends with 0.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/ScriptStep.h"

namespace qel {

class ArenaView;
class Game;
class GlFrameLoop;
class InputRouter;
class MatchScreen;
class SceneTree;
class ScriptHost;
class ScriptRunner;

class ClientScript {
public:
    static constexpr const char* OPTION = "--script";
    static constexpr int EXIT_BAD_SCRIPT = 2;
    // The fixed step of time a frame of a run takes.
    static constexpr double FRAMES_PER_SECOND = 60.0;

    ~ClientScript();

    // Takes "--script <file>" out of the arguments and reads the file. None
    // without the option; with it, the checked script, or none and `error`.
    static std::unique_ptr<ClientScript> take(std::vector<std::string>& args, std::string& error);

    // The window, its tree and router, and the match on screen (null while none is).
    void bind(SceneTree& tree, GlFrameLoop& loop, InputRouter& router, std::function<MatchScreen*()> match);
    // The match's wall clock (its turn clock) runs on the script's frames, so
    // a run plays alike however long its frames take on the machine.
    void drive_clock(Game& game);
    // Before each frame: false once the run is to end.
    bool before_frame();
    void after_frame();
    // The run ended (the script's end, or the program closing): the exit
    // code, a failure written to standard error.
    int finish();

private:
    ClientScript(std::vector<ScriptStep> steps, std::filesystem::path folder);

    std::vector<ScriptStep> _steps;
    std::filesystem::path _folder;
    std::unique_ptr<ScriptHost> _host;
    std::unique_ptr<ArenaView> _arena;
    std::unique_ptr<ScriptRunner> _runner;
    int64_t _frames = 0;
};

}  // namespace qel

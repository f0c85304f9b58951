/*
 * Carries a script from the command line to the program's exit code. take must see the arguments
 * before ClientOptions::parse, which would refuse the option as unknown. bind then builds the
 * runner, before_frame and after_frame enclose each frame, and finish closes the run. Until bind
 * has been called, before_frame returns false and finish returns 0.
 */
#include "ClientScript.h"

#include <algorithm>
#include <cstdio>

#include "MatchArenaView.h"
#include "match/Game.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/gl/FrameLoopScriptHost.h"

namespace qel {

ClientScript::ClientScript(std::vector<ScriptStep> steps, std::filesystem::path folder)
    : _steps(std::move(steps)), _folder(std::move(folder)) {}

ClientScript::~ClientScript() = default;

std::unique_ptr<ClientScript> ClientScript::take(std::vector<std::string>& args, std::string& error) {
    auto it = std::find(args.begin(), args.end(), OPTION);
    if (it == args.end()) return nullptr;
    if (it + 1 == args.end()) {
        error = std::string(OPTION) + " needs a file";
        return nullptr;
    }
    const std::filesystem::path path = *(it + 1);
    // The path is copied out above because erase invalidates `it`; the search below then finds
    // only a second use of the option.
    args.erase(it, it + 2);
    if (std::find(args.begin(), args.end(), OPTION) != args.end()) {
        error = std::string(OPTION) + " is given twice";
        return nullptr;
    }
    std::string why;
    std::optional<std::vector<ScriptStep>> steps = ScriptParser::read_file(path, why);
    if (!steps) {
        error = path.string().substr(0, 256) + ": " + why;
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec) folder = path.parent_path();
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<ClientScript>(new ClientScript(std::move(*steps), std::move(folder)));
}

// Moves the steps out, so it can be called only once. The host and the view are declared before
// the runner and therefore outlive it.
void ClientScript::bind(SceneTree& tree, GlFrameLoop& loop, InputRouter& router, std::function<MatchScreen*()> match) {
    _host = std::make_unique<FrameLoopScriptHost>(loop);
    _arena = std::make_unique<MatchArenaView>(std::move(match));
    _runner = std::make_unique<ScriptRunner>(std::move(_steps), tree, router, *_host, *_arena, _folder);
}

bool ClientScript::before_frame() { return _runner && _runner->before_frame() == ScriptRunner::State::RUNNING; }

void ClientScript::after_frame() {
    ++_frames;
    if (_runner) _runner->after_frame();
}

void ClientScript::drive_clock(Game& game) {
    MatchPorts ports = game.ports();
    // Counts finished frames: after 90 of them the clock reads 1.5 seconds. The lambda holds
    // `this`, so the script must outlive the game's use of it.
    ports.wall_seconds = [this] { return static_cast<double>(_frames) / FRAMES_PER_SECOND; };
    game.bind(std::move(ports));
}

int ClientScript::finish() {
    if (!_runner) return 0;
    _runner->closed();
    if (_runner->state() == ScriptRunner::State::FAILED)
        std::fprintf(stderr, "qel: script %s\n", _runner->failure().c_str());
    return _runner->exit_code();
}

}  // namespace qel

#pragma once
// The client's command line: a local match from a settings file or simple
// options, the tick trace, and the headless runs: an input record re-played,
// or a match of computer players in every seat, whose record can be kept.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"

namespace qel {

struct ClientOptions {
    // Files read by the client are bounded.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;
    // ... nested at most this deep (as the lobby reads its messages) and
    // decoding to at most this much.
    static constexpr int MAX_DEPTH = 64;
    static constexpr size_t MAX_DECODED_BYTES = size_t(256) << 20;

    nlohmann::json settings = nlohmann::json::object();
    int map_type = -1;
    std::string trace_path;
    bool trace_exact = false;
    bool headless = false;
    std::string input_path;
    // Headless: where the input record of the match played is written.
    std::string record_path;
    // Window runs for scripts: a fixed number of frames, then a screenshot.
    std::string screenshot;
    int frames = -1;
    bool hidden = false;
    // Netplay: host on a port, or join an address ("host[:port]"), under a name.
    bool host = false;
    std::string join_address;
    int port = 7777;
    std::string name;
    // A replay file to play (its input log, re-simulated).
    std::string replay_path;
    // Practice: a lesson by its index (0..6; the menu numbers them from 1), or the sandbox.
    int lesson = -1;
    bool sandbox = false;
    // The match's background blur (0..5); none: the match's default.
    std::optional<double> background_blur;

    // Parses argv; on a fault, `error` holds the message and nothing is run.
    static ClientOptions parse(const std::vector<std::string>& args, std::string& error);
    // Reads a JSON file within file_limits() without exceptions; `error`
    // says why not in one line.
    static std::optional<nlohmann::json> read_json_file(const std::string& path, std::string& error);
    static JsonLimits file_limits();
    // Settings a match cannot start from, with the command line's message.
    static bool check_settings(const nlohmann::json& settings, std::string& error);
    // Keeps only the settings keys a local match reads; each dropped key is logged.
    static nlohmann::json clean_settings(const nlohmann::json& raw);
};

}  // namespace qel

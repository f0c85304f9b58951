#pragma once
// The re-simulation probe: a replay file's input log played again at eight
// times speed without a window, compared with its recorded hashes at every
// check, ending with one "RESIM DONE" line and the program's exit. It is
// asked for on the command line ("--qel-resim <file>", with "--qel-trace
// <file>" and "--qel-trace-exact") or by the same lines, one a line, in
// "resim_probe.txt" in the user folder, which is deleted once read.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class MapRegistry;

struct ResimRequest {
    std::string replay;
    std::string trace;
    bool exact = false;
};

class ResimProbe {
public:
    static constexpr const char* FILE_NAME = "resim_probe.txt";
    static constexpr size_t MAX_FILE_BYTES = 4096;

    // From the program's arguments; none when no "--qel-resim" is among them.
    static std::optional<ResimRequest> from_args(const std::vector<std::string>& args);
    // From the probe file of the folder (deleted once read); none when absent or unusable.
    static std::optional<ResimRequest> from_file(const std::filesystem::path& user_dir);
    // Puts the replay's input log and the probe keys on the registry for the
    // match screen; false (with one log line) when the replay cannot be played.
    static bool start(const ResimRequest& request, MapRegistry& registry);
    // Whether a replay's input record holds something a re-play can be
    // checked against: a log and its recorded turn hashes.
    static bool has_checks(const nlohmann::json& input);
};

}  // namespace qel

/*
 * Finds out whether a replay is to be re-simulated and puts its input log on the registry.
 * `from_file` cuts the probe file into lines and passes them to `from_args`, so both ways of
 * asking share one parser. `start` reads the replay and makes its checks before it sets the first
 * key, so a refused replay leaves the registry as it was.
 */
#include "replay/ResimProbe.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "match/InputLog.h"
#include "platform/log/Log.h"
#include "replay/ReplayFile.h"
#include "world/MapRegistry.h"

namespace qel {

namespace fs = std::filesystem;

std::optional<ResimRequest> ResimProbe::from_args(const std::vector<std::string>& args) {
    ResimRequest r;
    bool asked = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // The argument after the flag is taken as its value whatever it looks like; a flag
        // standing last is ignored. When a flag is repeated, the last value counts.
        if (args[i] == "--qel-resim" && i + 1 < args.size()) {
            r.replay = args[++i];
            asked = true;
        } else if (args[i] == "--qel-trace" && i + 1 < args.size()) {
            r.trace = args[++i];
        } else if (args[i] == "--qel-trace-exact") {
            r.exact = true;
        }
    }
    if (!asked) return std::nullopt;
    return r;
}

std::optional<ResimRequest> ResimProbe::from_file(const fs::path& user_dir) {
    const fs::path p = user_dir / FILE_NAME;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    const auto size = fs::file_size(p, ec);
    std::string text;
    if (!ec && size <= MAX_FILE_BYTES) {
        std::ifstream in(p, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Read once: the file goes whatever it held.
    fs::remove(p, ec);
    // `ec` now holds the result of the removal, so a file that could not be deleted is not acted
    // on and cannot ask for the same run again later. A failed size query is still caught, as it
    // returns the largest value of its type.
    if (ec || size > MAX_FILE_BYTES) {
        Log::error("resim_probe.txt is over ", MAX_FILE_BYTES, " bytes or unreadable; ignored");
        return std::nullopt;
    }
    std::vector<std::string> args;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && args.size() < 16) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t a = 0;
        while (a < line.size() && (line[a] == ' ' || line[a] == '\t')) ++a;
        // The rest of the line is one argument, inner spaces included, so a path needs no quotes.
        // Blank lines are skipped.
        if (a < line.size()) args.push_back(line.substr(a));
    }
    std::optional<ResimRequest> r = from_args(args);
    if (!r) Log::error("resim_probe.txt names no \"--qel-resim\" replay; ignored");
    return r;
}

bool ResimProbe::start(const ResimRequest& request, MapRegistry& reg) {
    const nlohmann::json file = ReplayFile::read(request.replay);
    if (file.empty() || !file["data"].contains("input") || !file["data"]["input"].is_object() ||
        !file["data"]["input"].contains("log")) {
        Log::error("RESIM: ", request.replay, " holds no input log to re-simulate");
        return false;
    }
    nlohmann::json input = file["data"]["input"];
    // A log with nothing to compare it to proves nothing.
    if (!has_checks(input)) {
        Log::error("RESIM: ", request.replay, " holds no checks to compare with; nothing to re-simulate");
        return false;
    }
    // The terrain picture comes from the snapshot and has to be in the record before the record
    // goes on the registry. A snapshot without one gives empty binary data.
    if (file["data"].contains("snapshot") && file["data"]["snapshot"].is_object())
        input["terrain"] = file["data"]["snapshot"].value("terrain", nlohmann::json::binary({}));
    reg.set_meta(MapRegistry::GAME_SETTINGS, input.value("settings", nlohmann::json::object()));
    reg.set_meta(MapRegistry::INPUT_REPLAY, input);
    reg.set_meta(MapRegistry::RESIM_PROBE, true);
    if (!request.trace.empty()) reg.set_meta(MapRegistry::RESIM_TRACE, request.trace);
    if (request.exact) reg.set_meta(MapRegistry::RESIM_TRACE_EXACT, true);
    Log::info("RESIM: re-simulating ", request.replay);
    return true;
}

bool ResimProbe::has_checks(const nlohmann::json& input) {
    // A log without ticks fails like a missing one, and so does an empty hash list below.
    if (!input.is_object() || !input.contains("log") || InputLog::tick_count(input["log"]) == 0) return false;
    const auto hashes = input.find("hashes");
    return hashes != input.end() && hashes->is_array() && !hashes->empty();
}

}  // namespace qel

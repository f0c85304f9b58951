/*
 * Writes a replay as a container of two records, meta and data, and reads it back with checks that
 * a damaged or foreign file must pass. save stamps the version that read and read_meta demand,
 * then prunes the folder. Reading goes from cheap to costly: file size, container, version, then
 * repair of the single fields, so callers get either a usable record or an empty object.
 */
#include "replay/ReplayFile.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "core/SpellPath.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/PngCodec.h"
#include "platform/image/WebpCodec.h"
#include "platform/io/RecordContainer.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// A missing version, or one that is not an integer such as 1.0 or "1", counts as another version.
bool of_this_version(const nlohmann::json& meta, const fs::path& path) {
    const auto v = meta.find("version");
    if (v != meta.end() && v->is_number_integer() && v->get<int64_t>() == ReplayFile::VERSION) return true;
    Log::error("Replay ", path.string(), " is of another version; this game reads version ", ReplayFile::VERSION);
    return false;
}

}  // namespace

fs::path ReplayFile::folder() { return UserPaths::user_path(FOLDER); }

fs::path ReplayFile::save(const nlohmann::json& meta, const nlohmann::json& data, const fs::path& dir,
                          const std::string& stamp) {
    // The result of creating the folder is not looked at; if it failed, the write below fails and
    // reports it.
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string name = stamp;
    if (name.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char buf[32];
        // The name holds local time in whole seconds, so two saves within one second meet on the
        // same name and the loop below tells them apart with "_2", "_3" and so on.
        std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &tm);
        name = buf;
    }
    fs::path path = dir / ("replay_" + name + EXTENSION);
    for (int n = 2; fs::exists(path, ec) && n < 1000; ++n)
        path = dir / ("replay_" + name + "_" + std::to_string(n) + EXTENSION);
    // Works on a copy, as the caller's meta is const; a version the caller put in is overwritten.
    nlohmann::json m = meta;
    m["version"] = VERSION;
    if (!RecordContainer::write_file(path, {m, data})) {
        Log::error("Replay could not be saved: ", path.string());
        return {};
    }
    // Pruned only after a successful write, so a failed save costs no old replay and the new file
    // counts among those kept.
    prune(dir);
    Log::info("Replay saved: ", path.string());
    return path;
}

void ReplayFile::prune(const fs::path& dir, size_t keep) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Only regular files with the replay extension are counted, so anything else in the folder
        // is never deleted.
        if (!it->is_regular_file(ec) || it->path().extension() != EXTENSION) continue;
        files.emplace_back(it->last_write_time(ec), it->path());
    }
    if (files.size() <= keep) return;
    // Newest first; equal times by name so the order is stable.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    // With 53 files and keep at 50, entries 50 to 52, the oldest three, go. A file that cannot be
    // removed is left without a message.
    for (size_t i = keep; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

nlohmann::json ReplayFile::read(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        Log::error("Replay ", path.string(), " cannot be read");
        return nlohmann::json::object();
    }
    // Tested on the size the file system reports, before any content is loaded.
    if (size > MAX_FILE_BYTES) {
        Log::error("Replay ", path.string(), " is over ", MAX_FILE_BYTES, " bytes; not read");
        return nlohmann::json::object();
    }
    std::optional<std::vector<nlohmann::json>> recs = RecordContainer::read_file(path, MAX_UNPACKED_BYTES);
    if (!recs || recs->size() != 2 || !(*recs)[0].is_object() || !(*recs)[1].is_object()) {
        Log::error("Replay ", path.string(), " is not a replay file");
        return nlohmann::json::object();
    }
    nlohmann::json& meta = (*recs)[0];
    if (!of_this_version(meta, path)) return nlohmann::json::object();
    nlohmann::json data = std::move((*recs)[1]);
    // A field of the wrong type becomes an empty object, so code after this may take snapshot and
    // input as objects wherever they are present.
    if (data.contains("snapshot") && !data["snapshot"].is_object()) data["snapshot"] = nlohmann::json::object();
    if (data.contains("input") && !data["input"].is_object()) data["input"] = nlohmann::json::object();
    // The starter spells a replay names load only as records under "Spells/".
    if (data.contains("input") && data["input"].contains("loadout")) {
        nlohmann::json clean = nlohmann::json::array();
        // `l` refers into the data being cleaned, so the good paths are gathered apart and
        // assigned after the loop. A loadout that is not an array ends up empty.
        const nlohmann::json& l = data["input"]["loadout"];
        if (l.is_array())
            for (const auto& p : l) {
                const std::string c = p.is_string() ? clean_spell_path(p.get<std::string>()) : std::string();
                if (!c.empty()) clean.push_back(c);
                else Log::warn("Replay: a spell path that is no spell record was left out");
            }
        data["input"]["loadout"] = clean;
    }
    // Callers of read never receive the password of the recorded match.
    if (data.contains("input") && data["input"].contains("settings") && data["input"]["settings"].is_object())
        data["input"]["settings"].erase("password");
    nlohmann::json out = nlohmann::json::object();
    out["meta"] = std::move(meta);
    out["data"] = std::move(data);
    return out;
}

nlohmann::json ReplayFile::read_meta(const fs::path& path) {
    // At most META_BYTES are read, so a long list of replays can be shown without loading their
    // frames.
    std::optional<nlohmann::json> meta = RecordContainer::read_first(path, META_BYTES);
    if (!meta || !meta->is_object()) {
        Log::error("Replay ", path.string(), " has no readable header");
        return nlohmann::json::object();
    }
    if (!of_this_version(*meta, path)) return nlohmann::json::object();
    return std::move(*meta);
}

Image ReplayFile::load_image(std::span<const uint8_t> bytes) {
    const ImageLimits limits;
    // The length test comes first so that the four bytes exist. Everything else, an empty span
    // included, goes to the PNG decoder.
    const bool riff = bytes.size() >= 12 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == 'F';
    if (riff) return WebpCodec::decode(bytes, limits, "replay picture");
    return PngCodec::decode(bytes, limits, "replay picture");
}

std::string ReplayFile::clean_spell_path(const std::string& path) {
    const std::optional<std::string> r = SpellPath::record(path);
    if (!r || !SpellPath::is_spell_record(*r)) return {};
    return *r;
}

}  // namespace qel

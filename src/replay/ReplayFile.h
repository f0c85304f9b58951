#pragma once
// Replay files: ".qelreplay", version 1, in the user folder "replays/" (the
// newest KEEP kept). A file is a record container of two records:
//
//   meta  "version", "date", "map", "map_type" (when the settings name one),
//         "title", "players" (names), "winner",
//         "duration" (seconds), "ranked", "online"
//   data  "snapshot" (the opening spectator snapshot with terrain picture),
//         "frames" (picture frames, 30 a second), "events" ([frame, kind,
//         args...]), "tiles" (changed terrain tiles), "input" (the input
//         replay record with its turn and light hashes), "fps"
//
// Picture frame (ours): {"u": [[x, y, hp, facing_right, dead] per seat],
// "c": [[owner, x, y, hp, spell index, id] per minion], "p": [[id, spell
// index, x, y, angle x 100] per shot in flight]}. Files of this version
// written before shots were kept hold text lines in "p"; they read, and
// show no shots.
// Tile (ours): [frame, column, row, WebP bytes] of one 128-pixel tile.
// File names (ours): "replay_<yyyymmdd_hhmmss>[_n].qelreplay".
//
// Reading is bounded (file and unpacked bytes, nesting, entries); any fault
// gives an empty record and one log line. Pictures pass the image limits
// before they are decoded.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/image/Image.h"

namespace qel {

class ReplayFile {
public:
    static constexpr int VERSION = 1;
    static constexpr const char* EXTENSION = ".qelreplay";
    static constexpr const char* FOLDER = "replays";
    static constexpr size_t KEEP = 50;
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;
    static constexpr size_t MAX_UNPACKED_BYTES = size_t{256} << 20;
    // The most of a file read for its meta record alone (lists of replays).
    static constexpr size_t META_BYTES = size_t{64} << 10;

    // The folder replays go to (the user folder's "replays/").
    static std::filesystem::path folder();
    // Writes the file atomically and keeps the newest KEEP; the path, or empty.
    static std::filesystem::path save(const nlohmann::json& meta, const nlohmann::json& data,
                                      const std::filesystem::path& dir = folder(), const std::string& stamp = "");
    // {"meta", "data"}, or an empty record when the file cannot be read.
    static nlohmann::json read(const std::filesystem::path& path);
    // The meta record alone, read from the head of the file without
    // unpacking the rest; an empty record when it cannot be read or is of
    // another version.
    static nlohmann::json read_meta(const std::filesystem::path& path);
    // A picture from a replay or a peer: WebP when it starts "RIFF" and holds
    // at least 12 bytes, else PNG; an empty image when it is neither.
    static Image load_image(std::span<const uint8_t> bytes);
    // Deletes the oldest replay files of the folder beyond `keep`.
    static void prune(const std::filesystem::path& dir, size_t keep = KEEP);
    // A spell path as a replay may name it: a normalised relative path under
    // "Spells/" ending ".json", or "" when it is anything else.
    static std::string clean_spell_path(const std::string& path);
};

}  // namespace qel

#pragma once
// The QELMAPRES art file: big-endian arrays of palette-indexed sprites and two
// flag arrays. Magic "QELMAPRES1" holds two sprite arrays (textures, doodads);
// any other tenth byte, three (plus "bank16").
//
// Art files are content that an update pack or a mod may replace, so the
// reader trusts nothing: every count and length is checked against the bytes
// left and against fixed caps, and a truncated or hostile file gives an empty
// set with one logged line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/Pic.h"

namespace qel {

struct MapResSet {
    std::vector<std::optional<Pic>> textures;
    std::vector<std::optional<Pic>> doodads;
    std::vector<std::optional<Pic>> bank16;
    std::vector<uint8_t> slope_limited;
    std::vector<uint8_t> tilts;

    bool empty() const { return textures.empty() && doodads.empty() && bank16.empty(); }
    bool operator==(const MapResSet&) const = default;
};

class MapResFile {
public:
    static constexpr uint32_t MAX_SPRITES = 4096;        // per array
    static constexpr uint32_t MAX_PALETTE = 4096;        // colours per sprite
    static constexpr uint32_t MAX_SIDE = 16384;          // frame and block sides
    static constexpr uint32_t MAX_INDEX_BYTES = 1u << 24;  // per sprite
    static constexpr uint32_t MAX_FLAGS = 1u << 16;

    // An empty set (and one logged line) for anything that is not a whole,
    // well-formed file. Bytes after the second flag array are ignored.
    static MapResSet read(std::span<const uint8_t> bytes);
    // Two arrays when with_bank16 is false ("QELMAPRES1"), else three
    // ("QELMAPRES2").
    static std::vector<uint8_t> write(const MapResSet& set, bool with_bank16 = true);
};

}  // namespace qel

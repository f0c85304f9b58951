#pragma once
// Lines for the determinism probe: "name hash" over one arena of each
// classic type. Two builds of the program (other
// compiler, other optimisation level) must print the same lines.

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class Image;

// Hash of a terrain picture: [width, height, pixel bytes] through the
// deterministic hash.
int64_t world_picture_hash(const Image& picture);

// The land of a classic type and seed built on the generator's own routes,
// without packaged files (so the result does not depend on content), as the
// destructible terrain holds it.
int64_t world_arena_hash(int classic_type, int64_t seed);

// The land of a classic type built by the art-file builder from the art
// under root, after the terrain's hollow pass (0 when the art cannot be read).
int64_t world_original_hash(const std::string& root, int classic_type, int64_t seed);

// Arenas of the generator's route for every type; with a content root, also
// the art-file route of every type.
std::vector<std::string> world_probe_lines(const std::string& content_root = "");

}  // namespace qel

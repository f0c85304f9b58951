#pragma once
// A one-shot sound as the units name it: the content path of its file and
// the classic bank's gain. The sound system is presentation: the rules only
// name sounds and append them to the match's sound log.

#include <optional>
#include <string>

namespace qel {

struct SoundRef {
    std::string path;
    // Linear gain; the classic bank stores volume / 256.
    double original_gain = 1.0;

    // The file's base name, without folder and extension (the sound log's entry).
    std::string base_name() const;
};

using OptSound = std::optional<SoundRef>;

}  // namespace qel

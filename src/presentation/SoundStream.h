#pragma once
// A sound as the match plays it: the decoded clip and the classic gain that
// travels with it. Clips carry no metadata of their own, so the bank's
// "original_gain" (volume / 256) is kept beside the clip; 1.0 for sounds
// that come from spell records and packaged files.
#include <memory>
#include <string>

namespace qel {

class AudioClip;

struct SoundStream {
    std::shared_ptr<const AudioClip> clip;
    double original_gain = 1.0;
    // The content path it was loaded from (for logs and the units' sound refs).
    std::string path;
};

using SoundPtr = std::shared_ptr<const SoundStream>;

}  // namespace qel

#pragma once
// A shot's flight sound as the presentation plays it: made when the shot's
// travel-sound step first runs, stepped by every later one, and stopped when
// the shot ends (it is freed with it). Nothing here reaches the match.

namespace qel {

class ProjectileFlightSound {
public:
    // The tag of a shot whose flight sound plays quieter or louder than its
    // own, by the tag's value in dB (a number).
    static constexpr const char* VOLUME_TAG = "travel_volume_db";

    virtual ~ProjectileFlightSound() = default;
    // One travel-sound step with the shot's velocity and its still count.
    virtual void step(double vel_x, double vel_y, int still_ticks) = 0;
};

}  // namespace qel

#pragma once
// The strip in the top-left corner that announces each newly granted
// achievement, one after another. It ignores the pointer and keeps running
// while the game is paused; its time is wall time in ticks of 1/50 s, so a
// slow frame never stretches a strip.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace qel {

class AchievementBanner : public Control {
public:
    static constexpr int TICKS = 335;
    static constexpr int TICK_RATE = 50;
    static constexpr int SLIDE_IN_END = 80;
    static constexpr int SLIDE_OUT_START = 230;

    AchievementBanner();

    // Queues one strip.
    void show_achievement(int64_t id);

    // Wall seconds; a steady clock by default (tests drive it).
    std::function<double()> wall_seconds;

    // Moves the queue on to the wall clock's time.
    void advance();
    bool showing() const { return !_queue.empty(); }
    int64_t current_id() const { return _queue.empty() ? -1 : _queue.front(); }
    int current_tick() const { return _tick; }
    size_t queued() const { return _queue.size(); }
    // The entry's name, or "Achievement" when the id is unknown.
    static std::string title_of(int64_t id);

    // Scale for a view height: height / 480 rounded down to a half, at least 1.
    static double scale_for(double view_height);
    // The strip's top in unscaled units at tick n (y of the position (4 s, (y - 4) s)).
    static double strip_y(int tick);

protected:
    void _draw(CanvasCommandList& canvas) override;
    void on_process(double delta) override;

private:
    std::deque<int64_t> _queue;
    double _started = -1.0;
    int _tick = 0;
};

}  // namespace qel

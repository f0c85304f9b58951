/*
 * Plays named frame lists by setting the sprite's region. Time gathers in advance and is spent in
 * whole frame steps, and _show then puts the current frame on the sprite. Adding the first
 * animation selects and shows it, but time moves it only after play.
 */
#include "platform/gfx/SheetAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {

// A sheet is never wider than this many frames.
constexpr int MAX_FRAMES = 1024;

}  // namespace

std::vector<Rect2> SheetAnimation::strip(Vector2 sheet, Vector2 size, int count, float y) {
    std::vector<Rect2> out;
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(size.x > 0) || !(size.y > 0) || y < 0 || y + size.y > sheet.y) return out;
    for (int i = 0; i < count && i < MAX_FRAMES; ++i) {
        const Rect2 r{i * size.x, y, size.x, size.y};
        // Only whole frames are kept: a sheet 100 wide cut at 32 gives frames at 0, 32 and 64, as
        // a fourth would end at 128.
        if (r.position.x + r.size.x > sheet.x) break;
        out.push_back(r);
    }
    return out;
}

SheetAnimation::SheetAnimation(std::string name) : SpriteNode(std::move(name)) { set_process(true); }

void SheetAnimation::add_animation(const std::string& name, Animation animation) {
    _animations[name] = std::move(animation);
    if (_current.empty()) {
        _current = name;
        _show();
    }
}

bool SheetAnimation::play(const std::string& name) {
    if (!has_animation(name)) {
        Log::warn("SHEET ", "no animation \"", name, "\"");
        return false;
    }
    _current = name;
    _frame = 0;
    _time = 0;
    _playing = true;
    _show();
    return true;
}

int SheetAnimation::frame_count() const {
    auto it = _animations.find(_current);
    return it == _animations.end() ? 0 : static_cast<int>(it->second.frames.size());
}

void SheetAnimation::set_frame(int frame) {
    const int n = frame_count();
    if (n == 0) return;
    _frame = std::clamp(frame, 0, n - 1);
    _time = 0;
    _show();
}

void SheetAnimation::_show() {
    auto it = _animations.find(_current);
    if (it == _animations.end() || it->second.frames.empty()) {
        set_region(std::nullopt);
        return;
    }
    // The clamp matters when an animation is replaced under its name by a shorter one while _frame
    // still points past its end.
    set_region(it->second.frames[std::clamp(_frame, 0, static_cast<int>(it->second.frames.size()) - 1)]);
}

void SheetAnimation::advance(double dt) {
    if (!_playing || !(dt >= 0) || !std::isfinite(dt)) return;
    auto it = _animations.find(_current);
    if (it == _animations.end() || it->second.frames.empty() || !(it->second.fps > 0)) return;
    const Animation& a = it->second;
    const int n = static_cast<int>(a.frames.size());
    // A negative speed scale counts as 0, so it pauses rather than plays backwards.
    _time += dt * std::max(0.0, speed_scale);
    const double step = 1.0 / a.fps;
    // One call can pass several frames: at 10 fps, 0.25 s moves two frames and keeps about 0.05 s
    // for the next call.
    while (_time >= step && _playing) {
        _time -= step;
        if (_frame + 1 < n) ++_frame;
        else if (a.loop) _frame = 0;
        else {
            // _frame stays on the last frame, and the flag is cleared before the signal, so a
            // handler sees playing() as false.
            _playing = false;
            finished.emit();
            if (free_when_finished) queue_free();
        }
    }
    _show();
}

}  // namespace qel

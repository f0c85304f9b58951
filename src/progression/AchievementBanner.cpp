/*
 * Plays queued achievement ids one at a time as a strip that slides in, rests and slides out.
 * show_achievement only appends an id; on_process runs advance, which turns wall time into a tick
 * and drops finished strips, and _draw paints the front of the queue at that tick. An empty _queue
 * means there is nothing to draw, and a negative _started means the front strip's clock has not
 * started yet.
 */
#include "progression/AchievementBanner.h"

#include <chrono>
#include <cmath>

#include "platform/image/Image.h"
#include "progression/Achievements.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {

const Color GOLD(1.0f, 0.82f, 0.35f, 1.0f);
const Color MUTED(0.78f, 0.74f, 0.86f, 1.0f);
const Color STRIP(0.08f, 0.06f, 0.12f, 0.88f);

}  // namespace

AchievementBanner::AchievementBanner() {
    set_name("AchievementBanner");
    set_mouse_filter(MouseFilter::IGNORE);
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    wall_seconds = []() {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

void AchievementBanner::show_achievement(int64_t id) {
    _queue.push_back(id);
    // The clock is started by the next advance, not here. An id added behind a running strip
    // leaves that strip's clock alone.
    if (_queue.size() == 1) _started = -1.0;
    queue_redraw();
}

void AchievementBanner::advance() {
    if (_queue.empty()) return;
    const double now = wall_seconds();
    if (_started < 0.0) _started = now;
    // One call may pass several strips. Each lasts 335 / 50 = 6.7 s, so with three queued and 14 s
    // gone, two are dropped and the third stands at tick 30.
    for (;;) {
        // A hair over the exact value, so a clock on a tick's edge lands on that tick.
        const int tick = static_cast<int>(std::floor((now - _started) * TICK_RATE + 1e-6));
        if (tick < TICKS) {
            _tick = tick;
            break;
        }
        // The next strip starts from tick 0 where this one ended.
        _queue.pop_front();
        _started += static_cast<double>(TICKS) / TICK_RATE;
        _tick = 0;
        if (_queue.empty()) break;
    }
    queue_redraw();
}

void AchievementBanner::on_process(double) { advance(); }

std::string AchievementBanner::title_of(int64_t id) {
    const nlohmann::json e = Achievements::by_id(id);
    const auto it = e.find("name");
    return it != e.end() && it->is_string() ? it->get<std::string>() : "Achievement";
}

double AchievementBanner::scale_for(double view_height) {
    // A height of 1080 gives floor(4.5) / 2 = 2, and 720 gives 1.5.
    const double s = std::floor(2.0 * view_height / 480.0) / 2.0;
    return s < 1.0 ? 1.0 : s;
}

double AchievementBanner::strip_y(int n) {
    // The three pieces meet: the strip starts at -32, reaches 8 at tick 80, leaves from 123 - 115
    // = 8 at tick 230 and ends at -44 on tick 334.
    if (n < SLIDE_IN_END) return n / 2.0 - 32.0;
    if (n < SLIDE_OUT_START) return 8.0;
    return 123.0 - n / 2.0;
}

void AchievementBanner::_draw(CanvasCommandList& canvas) {
    if (_queue.empty()) return;
    const double s = scale_for(size().y);
    const float x = static_cast<float>(4.0 * s);
    const float y = static_cast<float>((strip_y(_tick) - 4.0) * s);
    const float icon = static_cast<float>(32.0 * s);
    const int small = static_cast<int>(6.0 * s), big = static_cast<int>(8.0 * s);
    const std::string name = title_of(current_id());
    // Room for 6 units per byte of the name, and for no fewer than 20, the length of the heading
    // "Achievement unlocked".
    const float width =
        icon + static_cast<float>(s) * (12.0f + 6.0f * static_cast<float>(std::max<size_t>(20, name.size())));
    canvas.draw_rect(Rect2(x, y, width, icon + static_cast<float>(8.0 * s)), STRIP);
    if (const auto picture = Achievements::icon(current_id())) {
        const TextureHandle t = UiPictures::keyed("achievement|" + std::to_string(current_id()), *picture);
        canvas.draw_texture_rect(t, Rect2(x + static_cast<float>(4 * s), y + static_cast<float>(4 * s), icon, icon));
    }
    const FontHandle font = get_theme_default_font();
    TextStyle muted;
    muted.size = small;
    muted.color = MUTED;
    TextStyle gold;
    gold.size = big;
    gold.color = GOLD;
    gold.outline_size = std::max(1, static_cast<int>(s));
    gold.outline_color = Color(0.1f, 0.05f, 0.0f, 1.0f);
    const float tx = x + icon + static_cast<float>(10 * s);
    canvas.draw_text(font, Vector2(tx, y + static_cast<float>(6 * s) + small), "Achievement unlocked", muted);
    // The name in the kit's bold face, gold with its dark outline.
    canvas.draw_text(UiKit::bold_font(), Vector2(tx, y + static_cast<float>(10 * s) + small + big), name, gold);
}

}  // namespace qel

/*
 * Digs, fills and stamps a shared RGBA picture in place and reports which tiles each change
 * touched. An edit turns its centre into whole pixels, writes inside the picture and gathers one
 * box of written pixels; _mark_edit splits that box over the tiles of a square, and
 * _flush_dirty_chunks takes a new revision, records the box, emits the keys and marks the display.
 * The tile grid, the mark slots and the change history all describe the current picture, so
 * init_from_image resets them together. Solidity queries read the picture's alpha directly, while
 * changed_since answers from the recorded boxes.
 */
#include "core/PixelTerrain.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/DetMath.h"
#include "core/DigPass.h"
#include "core/HollowPass.h"
#include "core/SimProfile.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Revisions count for the whole process, so no two terrains share one (a
// terrain made where a freed one lived starts past it).
uint64_t next_revision() {
    // The increment comes before the return, so the first revision handed out is 1 and 0 stays the
    // value of a terrain that has had no picture or flush.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// The smallest rectangle holding both (either may be empty).
RectI united(RectI a, RectI b) {
    // An empty box must not take part in the min and max below, or its corner would stretch the
    // result. Two real boxes {10,10,5,5} and {20,0,2,2} give {10,0,12,15}.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return RectI{x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// Keeps coordinates far from the integer limits before they are truncated;
// nothing beyond this can touch a picture.
constexpr double COORD_LIMIT = 1073741824.0;  // 2^30
constexpr int64_t MAX_EDIT_SIZE = 65536;
// Limits each side of a stamp after scaling; it is checked for scale 1.0 as well.
constexpr int MAX_STAMP_SIDE = 16384;
constexpr int MAX_RIM_WIDTH = 64;

int64_t trunc_coord(float v) {
    double d = static_cast<double>(v);
    if (!(d == d)) return 0;
    d = std::clamp(d, -COORD_LIMIT, COORD_LIMIT);
    return static_cast<int64_t>(d);  // toward zero
}

// The same rule for doubles, used for tile indices and the dig radius. Values between -1 and 0
// become 0, which _mark_edit's column and row ranges inherit.
int64_t trunc_index(double v) {
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -COORD_LIMIT, COORD_LIMIT));
}

}  // namespace

PixelTerrain::PixelTerrain() : CanvasItem("PixelTerrain") {}
PixelTerrain::~PixelTerrain() = default;

void PixelTerrain::_set_world(SimWorld* world) { _world = world; }
SimWorld* PixelTerrain::world() const { return _world.get(); }

// Takes ownership and works in either order with init_from_image: a display attached after the
// picture is filled here, one attached before it is filled when the picture arrives.
void PixelTerrain::set_display(std::unique_ptr<TerrainDisplay> display) {
    _display = std::move(display);
    if (terrain_image) {
        _build_tiles();
        _apply_effect(_effect);
    }
}

// --- set-up ---------------------------------------------------------------

void PixelTerrain::init_from_image(std::shared_ptr<Image> image, const InitOptions& options) {
    if (!image || image->empty()) {
        Log::warn("PixelTerrain: init_from_image without a picture; terrain left as it was");
        return;
    }
    // The pointer is shared with the caller, so the hollow pass below and every later edit change
    // the caller's picture too.
    terrain_image = std::move(image);
    _revision = next_revision();
    width = terrain_image->width();
    height = terrain_image->height();
    damage_cutout_image = options.cutout;
    rim_upper_color = options.upper_color.to_bytes();
    rim_lower_color = options.lower_color.to_bytes();
    rim_width = options.rim_w;
    if (rim_width < 0 || rim_width > MAX_RIM_WIDTH) {
        Log::warn("PixelTerrain: rim width ", options.rim_w, " out of range; using ",
                  std::clamp(options.rim_w, 0, MAX_RIM_WIDTH));
        rim_width = std::clamp(options.rim_w, 0, MAX_RIM_WIDTH);
    }
    // Runs on the picture in place and before the tiles are built, so the tiles are marked from
    // the finished alpha values.
    if (!options.hollowed) hollow_image(*terrain_image);
    // Rounds up so that a partial last tile gets its own column: a width of 300 gives (300 + 127)
    // / 128 = 3 columns, the last one 44 pixels wide.
    chunk_cols = (width + CHUNK_SIZE - 1) / CHUNK_SIZE;
    chunk_rows = (height + CHUNK_SIZE - 1) / CHUNK_SIZE;
    _dirty.clear();
    _dirty_changed.clear();
    _dirty_outside.clear();
    // The slots are indexed by the new grid's size and must all be 0 here, since _dirty has just
    // been emptied and a leftover slot would point past its end.
    _dirty_slot.assign(static_cast<size_t>(chunk_cols) * static_cast<size_t>(chunk_rows), 0);
    _changes.clear();
    // With an empty history and the base at the new revision, changed_since gives an empty box for
    // this revision and no answer for one taken from the previous picture.
    _changes_base = _revision;
    // Called only for its reset: the box may still hold coordinates from before this picture.
    _take_written();
    _build_tiles();
}

void PixelTerrain::hollow_image(Image& img) { HollowPass::run(img); }

// The display must have its grid before it can take marks, so rebuild comes first and the marking
// of all tiles last. The pixels themselves are packed at the next on_frame.
void PixelTerrain::_build_tiles() {
    queue_redraw();
    if (!_display) return;
    _display->rebuild(chunk_cols, chunk_rows, CHUNK_SIZE);
    _display->set_effect(_effect, _effect == PaletteEffect::FIRE ? _palette_params() : PaletteParams{});
    _upload_all_chunks();
}

// Frame building is the only caller: the marked tiles are copied here, never
// inside a simulation tick. The recorded drawing stays as it is.
void PixelTerrain::on_frame() {
    if (_display && terrain_image && _display->has_marked_tiles()) _display->pack(*terrain_image);
}

void PixelTerrain::on_draw(CanvasCommandList& canvas) {
    if (_display) _display->record(canvas);
}

// --- queries --------------------------------------------------------------

const std::vector<Vec2i>& PixelTerrain::get_circle_outline(int radius) const {
    static const std::vector<Vec2i> EMPTY;
    // A refused radius yields an empty outline, so is_solid_circle answers false for it.
    if (radius > MAX_EDIT_RADIUS) {
        Log::warn("PixelTerrain: circle outline of radius ", radius, " refused");
        return EMPTY;
    }
    auto it = _outlines.find(radius);
    if (it != _outlines.end()) return it->second;
    std::vector<Vec2i> pts;
    // Integer midpoint circle: d decides whether x steps inward as y grows, and eight mirrored
    // points are added per step. Radius 2 visits (2,0) and (2,1), then stops at x = 1, y = 2.
    // Points on the axes and diagonals repeat, and a negative radius gives none.
    int x = radius, y = 0, d = 1 - radius;
    while (x >= y) {
        pts.insert(pts.end(), {Vec2i{x, y}, Vec2i{-x, y}, Vec2i{x, -y}, Vec2i{-x, -y},
                               Vec2i{y, x}, Vec2i{-y, x}, Vec2i{y, -x}, Vec2i{-y, -x}});
        y += 1;
        if (d < 0) {
            d += 2 * y + 1;
        } else {
            x -= 1;
            d += 2 * (y - x) + 1;
        }
    }
    // References into a std::map stay valid when other radii are added later, so callers may keep
    // the returned one while the terrain lives.
    return _outlines.emplace(radius, std::move(pts)).first->second;
}

// Tests only the ring of the outline: solid pixels wholly inside it do not count.
bool PixelTerrain::is_solid_circle(int cx, int cy, int radius) const {
    for (const Vec2i& p : get_circle_outline(radius)) {
        if (is_solid(cx + p.x, cy + p.y)) return true;
    }
    return false;
}

namespace {

// The sample positions start + k*step (k >= 0) that are <= last, clipped to
// [0, size): the first index and the count. Points outside the picture are
// never solid, so skipping them changes no answer.
struct Run {
    int64_t first = 0;
    int64_t count = 0;
};
Run clip_run(int64_t start, int64_t last, int64_t step, int64_t size) {
    Run r;
    if (last < start) return r;
    int64_t k0 = 0;
    // Skips whole steps, rounded up, so the samples keep their phase when the start is off the
    // picture. For start -5, last 20, step 3, size 10: k0 = 2, first = 1, and the count is (9 - 1)
    // / 3 + 1 = 3, namely 1, 4 and 7.
    if (start < 0) k0 = (-start + step - 1) / step;
    const int64_t hi = std::min(last, size - 1);
    const int64_t first = start + k0 * step;
    if (first > hi) return r;
    r.first = first;
    r.count = (hi - first) / step + 1;
    return r;
}

// clip_run divides by the step, so 0 must not reach it.
int64_t sane_step(int step) {
    if (step >= 1) return step;
    Log::warn("PixelTerrain: sample step ", step, " below 1; using 1");
    return 1;
}

}  // namespace

bool PixelTerrain::is_solid_rect_fill(int cx, int cy, int w, int h, int step) const {
    if (!terrain_image) return false;
    const int64_t s = sane_step(step);
    // Both ends are sampled, so the area spans 2 * (w / 2) + 1 columns: a width of 10 with step 2
    // tests offsets -5, -3, -1, 1, 3 and 5. Widening to 64 bits before the sums keeps extreme
    // centres from overflowing.
    const int64_t half_w = w / 2, half_h = h / 2;
    const Run xs = clip_run(int64_t{cx} - half_w, int64_t{cx} + half_w, s, width);
    const Run ys = clip_run(int64_t{cy} - half_h, int64_t{cy} + half_h, s, height);
    for (int64_t j = 0; j < ys.count; ++j) {
        const int y = static_cast<int>(ys.first + j * s);
        for (int64_t i = 0; i < xs.count; ++i) {
            if (is_solid(static_cast<int>(xs.first + i * s), y)) return true;
        }
    }
    return false;
}

// Rows stop one below the test's bound: with step 1 or 2 the test's bottom
// sample row is never counted. The mover's slope rules are tuned to this.
int64_t PixelTerrain::count_solid_rect_fill(int cx, int cy, int w, int h, int step) const {
    if (!terrain_image) return 0;
    const int64_t s = sane_step(step);
    const int64_t half_w = w / 2, half_h = h / 2;
    const Run xs = clip_run(int64_t{cx} - half_w, int64_t{cx} + half_w, s, width);
    // For h = 10 and step 2 the rows are -5, -3, -1, 1 and 3, five where is_solid_rect_fill tests
    // six. A height of 0 or 1 leaves no row, so the count is 0.
    const Run ys = clip_run(int64_t{cy} - half_h, int64_t{cy} + half_h - 1, s, height);
    int64_t n = 0;
    for (int64_t j = 0; j < ys.count; ++j) {
        const int y = static_cast<int>(ys.first + j * s);
        for (int64_t i = 0; i < xs.count; ++i) {
            if (is_solid(static_cast<int>(xs.first + i * s), y)) ++n;
        }
    }
    return n;
}

// Sums unit vectors pointing away from each solid pixel in the 9 x 9 window, so distance does not
// change a pixel's pull. On flat ground the sideways parts cancel and the result points up, which
// is negative y.
Vec2 PixelTerrain::get_surface_normal(int x, int y) const {
    double nx = 0.0, ny = 0.0;
    for (int ox = -4; ox <= 4; ++ox) {
        for (int oy = -4; oy <= 4; ++oy) {
            if (ox == 0 && oy == 0) continue;
            if (!is_solid(x + ox, y + oy)) continue;
            const double len = DetMath::sqrt(static_cast<double>(ox * ox + oy * oy));
            const double weight = 1.0 / std::max(1.0, len);
            nx -= ox * weight;
            ny -= oy * weight;
        }
    }
    const Vec2 v = DetMath::make(nx, ny);
    // Surroundings that are all empty or all solid cancel out and have no direction to normalise;
    // straight up is the answer then.
    if (DetMath::vlen2(v) < 0.001) return Vec2{0.0f, -1.0f};
    return DetMath::norm(v);
}

int PixelTerrain::find_surface_y_px(int x) const {
    if (!terrain_image || x < 0 || x >= width) return height;
    for (int y = 0; y < height; ++y) {
        // Any alpha but 0 ends the search, so a hollow pixel counts as surface here although
        // is_solid says no. A column with nothing drawn, or one off the picture, gives height.
        if (_px(x, y)[3] != 0) return y;
    }
    return height;
}

// --- redraw ---------------------------------------------------------------

RectI PixelTerrain::_tile_region(Vec2i key) const {
    if (!_in_grid(key)) return {};
    // The clip matters for the last column and row: with a width of 300, column 2 starts at 256
    // and is cut from 128 to 44 pixels.
    return RectI{key.x * CHUNK_SIZE, key.y * CHUNK_SIZE, CHUNK_SIZE, CHUNK_SIZE}.intersection(
        RectI{0, 0, width, height});
}

void PixelTerrain::add_dirty_chunk(Vec2i key) { _mark_chunk(key, _tile_region(key)); }

void PixelTerrain::_mark_chunk(Vec2i key, RectI changed) {
    if (!_in_grid(key)) {
        // Keys outside the grid have no slot, so the set is what keeps them from being listed
        // twice in one flush.
        if (_dirty_outside.insert(key).second) {
            _dirty.push_back(key);
            _dirty_changed.push_back(RectI{});
        }
        return;
    }
    // Holds the key's position in _dirty plus one, which finds an earlier mark without a search;
    // _dirty and _dirty_changed must therefore grow in step.
    uint32_t& slot = _dirty_slot[static_cast<size_t>(key.y) * static_cast<size_t>(chunk_cols) + static_cast<size_t>(key.x)];
    if (slot == 0) {
        _dirty.push_back(key);
        _dirty_changed.push_back(changed);
        slot = static_cast<uint32_t>(_dirty.size());
        return;
    }
    RectI& had = _dirty_changed[slot - 1];
    // An empty part adds nothing to an earlier mark. A tile marked for the first time is listed
    // even with an empty part, so listeners still hear its key.
    if (changed.empty()) return;
    if (had.empty()) {
        had = changed;
        return;
    }
    const int x0 = std::min(had.x, changed.x), y0 = std::min(had.y, changed.y);
    const int x1 = std::max(had.right(), changed.right()), y1 = std::max(had.bottom(), changed.bottom());
    had = RectI{x0, y0, x1 - x0, y1 - y0};
}

// Callers outside the edits wrote pixels anywhere in the square: its tiles
// are redrawn whole.
void PixelTerrain::_mark_dirty_region(Vec2 center, double radius) {
    _mark_edit(center, radius, RectI{0, 0, width, height});
}

// Picks tiles by the square around center and gives each its share of the written box, which may
// be empty. With center.x 100 and radius 40 the columns run from 60 / 128 = 0 to 140 / 128 = 1.
// Keys are added row by row, and that is the order listeners receive them in.
void PixelTerrain::_mark_edit(Vec2 center, double radius, RectI written) {
    if (chunk_cols <= 0 || chunk_rows <= 0) return;
    const double x = center.x, y = center.y;
    const int64_t c0 = std::max<int64_t>(0, trunc_index((x - radius) / CHUNK_SIZE));
    const int64_t c1 = std::min<int64_t>(chunk_cols - 1, trunc_index((x + radius) / CHUNK_SIZE));
    const int64_t r0 = std::max<int64_t>(0, trunc_index((y - radius) / CHUNK_SIZE));
    const int64_t r1 = std::min<int64_t>(chunk_rows - 1, trunc_index((y + radius) / CHUNK_SIZE));
    for (int64_t r = r0; r <= r1; ++r) {
        for (int64_t c = c0; c <= c1; ++c) {
            const Vec2i key{static_cast<int32_t>(c), static_cast<int32_t>(r)};
            _mark_chunk(key, written.intersection(_tile_region(key)));
        }
    }
}

void PixelTerrain::_flush_dirty_chunks() {
    // Must come before _note_change, which files the box under the current revision.
    _revision = next_revision();
    if (_dirty.empty()) {
        // A flush with no marks may follow writes nobody marked: the whole
        // picture may have changed.
        _note_change(RectI{0, 0, width, height});
        return;
    }
    RectI box;
    // Keys outside the grid are left out, as they stand for no pixels.
    for (size_t i = 0; i < _dirty.size(); ++i)
        if (_in_grid(_dirty[i])) box = united(box, _dirty_changed[i]);
    _note_change(box);
    // Taken out first: keys that a listener adds wait for the next flush.
    const std::vector<Vec2i> keys = std::move(_dirty);
    const std::vector<RectI> changed = std::move(_dirty_changed);
    // A moved-from vector is only promised to be valid, not empty, so both are cleared explicitly.
    _dirty.clear();
    _dirty_changed.clear();
    _dirty_outside.clear();
    // Freed before the signal goes out: if a listener marks one of these tiles again, a stale slot
    // would index into the emptied list.
    for (const Vec2i& k : keys) {
        if (_in_grid(k)) _dirty_slot[static_cast<size_t>(k.y) * static_cast<size_t>(chunk_cols) + static_cast<size_t>(k.x)] = 0;
    }
    chunks_flushed.emit(keys);
    if (!terrain_image || !_display) return;
    const bool profiling = SimProfile::on();
    const int64_t start = profiling ? SimProfile::now_usec() : 0;
    // Walks the local copies, so marks made by listeners during the signal do not disturb the
    // pairing of keys and parts.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (_in_grid(keys[i])) _display->mark_tile(keys[i], _tile_region(keys[i]), changed[i]);
    }
    if (profiling) SimProfile::add("  terrain redraw (inside others)", start);
}

void PixelTerrain::_note_change(RectI box) {
    _changes.push_back({_revision, box});
    // At the 33rd entry the oldest is dropped and its revision becomes the base, because the
    // entries left describe exactly what changed after it.
    if (_changes.size() <= KEPT_CHANGES) return;
    _changes_base = _changes.front().revision;
    _changes.erase(_changes.begin());
}

std::optional<RectI> PixelTerrain::changed_since(uint64_t since) const {
    // Joins the boxes of all flushes after `since`. With base 10 and entries 11, 14 and 15, asking
    // for 11 joins the last two, asking for 10 joins all three, and 12 has no answer. Gaps are
    // normal because other terrains draw from the same counter.
    if (since == _revision) return RectI{};
    size_t first = 0;
    if (since != _changes_base) {
        while (first < _changes.size() && _changes[first].revision != since) ++first;
        if (first == _changes.size()) return std::nullopt;
        ++first;
    }
    RectI box;
    for (size_t i = first; i < _changes.size(); ++i) box = united(box, _changes[i].box);
    return box;
}

// Marks every tile whole for the display only: no revision is taken and no signal is sent.
void PixelTerrain::_upload_all_chunks() {
    if (!terrain_image || !_display) return;
    for (int r = 0; r < chunk_rows; ++r) {
        for (int c = 0; c < chunk_cols; ++c) {
            const RectI region = _tile_region(Vec2i{c, r});
            _display->mark_tile(Vec2i{c, r}, region, region);
        }
    }
}

// --- palette effects --------------------------------------------------------

PaletteParams PixelTerrain::_palette_params() const { return PaletteParams{fire_amount, fire_over_neutral}; }

// The effect is kept even without a display, so one attached later starts with it. Pixels and
// revision stay untouched.
void PixelTerrain::_apply_effect(PaletteEffect effect) {
    _effect = effect;
    if (!_display) return;
    _display->set_effect(effect, effect == PaletteEffect::FIRE ? _palette_params() : PaletteParams{});
    queue_redraw();
}

void PixelTerrain::set_neutral_palette(bool on) {
    // Any effect counts as on, so asking for neutral while the fire effect shows does not replace
    // it.
    if (on == (_effect != PaletteEffect::NONE)) return;
    _apply_effect(on ? PaletteEffect::NEUTRAL : PaletteEffect::NONE);
}

void PixelTerrain::set_fire_palette(bool on) {
    if (on == fire_palette) return;
    fire_palette = on;
    // Turning it off only clears the flag: nothing does so during a match,
    // and the effect, once on, stays for the match.
    if (!on) return;
    // Set before _apply_effect, which reads the flag into the display's parameters.
    if (_effect != PaletteEffect::NONE) fire_over_neutral = true;
    _apply_effect(PaletteEffect::FIRE);
}

void PixelTerrain::set_fire_amount(double amount) {
    // Stored whatever the effect is; a fire effect applied later picks it up through
    // _palette_params.
    fire_amount = amount;
    if (_effect == PaletteEffect::FIRE && _display) {
        _display->set_effect(PaletteEffect::FIRE, _palette_params());
        queue_redraw();
    }
}

// --- edits ----------------------------------------------------------------

bool PixelTerrain::_bad_size(const char* what, int64_t value) const {
    // The range is symmetric, so negative sizes within it pass and each edit has to cope with
    // them: 65536 passes, 65537 is refused.
    if (value >= -MAX_EDIT_SIZE && value <= MAX_EDIT_SIZE) return false;
    Log::warn("PixelTerrain: ", what, " ", value, " out of range; edit refused");
    return true;
}

// Clips to the picture before joining, so a part wholly outside leaves the box as it was, and the
// box always fits the int fields of the RectI made from it.
void PixelTerrain::_add_written(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, width - 1);
    y1 = std::min<int64_t>(y1, height - 1);
    if (x0 > x1 || y0 > y1) return;
    if (_wx0 > _wx1) {
        _wx0 = x0, _wy0 = y0, _wx1 = x1, _wy1 = y1;
        return;
    }
    _wx0 = std::min(_wx0, x0);
    _wy0 = std::min(_wy0, y0);
    _wx1 = std::max(_wx1, x1);
    _wy1 = std::max(_wy1, y1);
}

// Hands over the box and empties it, so the next edit starts afresh. The inclusive ends become a
// size by adding one: 3 to 7 is 5 pixels wide.
RectI PixelTerrain::_take_written() {
    RectI box;
    if (_wx0 <= _wx1) {
        box = RectI{static_cast<int>(_wx0), static_cast<int>(_wy0), static_cast<int>(_wx1 - _wx0 + 1),
                    static_cast<int>(_wy1 - _wy0 + 1)};
    }
    // A start past its end is the empty state that _add_written tests for.
    _wx0 = _wy0 = 1;
    _wx1 = _wy1 = 0;
    return box;
}

// Clipping comes before the loops, so a block far larger than the picture costs no more than the
// picture. Reversed ends write nothing.
void PixelTerrain::_fill_block(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Color8 c) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, width - 1);
    y1 = std::min<int64_t>(y1, height - 1);
    _add_written(x0, y0, x1, y1);
    for (int64_t y = y0; y <= y1; ++y) {
        for (int64_t x = x0; x <= x1; ++x) {
            uint8_t* p = _px(static_cast<int>(x), static_cast<int>(y));
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

void PixelTerrain::destroy_circle(Vec2 center, double radius) {
    if (!terrain_image) return;
    const bool profiling = SimProfile::on();
    const int64_t start = profiling ? SimProfile::now_usec() : 0;
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y);
    int64_t r = trunc_index(radius);
    if (r > MAX_EDIT_RADIUS) {
        Log::warn("PixelTerrain: dig radius ", r, " clamped to ", MAX_EDIT_RADIUS);
        r = MAX_EDIT_RADIUS;
    }
    // The rim lies outside the dug radius, so the marked square must reach past it: radius 30 with
    // a rim of 4 marks 34 pixels each way.
    const int64_t outer = r + rim_width;

    // Rim, erase and hollow mask in one walk over the rows (DigPass).
    DigPass::Params dig;
    dig.cx = cx;
    dig.cy = cy;
    dig.radius = r;
    dig.rim_width = rim_width;
    dig.upper = rim_upper_color;
    dig.lower = rim_lower_color;
    const RectI written = DigPass::run(*terrain_image, dig);

    // Done before the flush, so listeners of chunks_flushed run after the world's unit mask has
    // been told. It gets the clamped radius without the rim, and the centre before truncation.
    if (SimWorld* w = _world.get()) w->unit_mask().dug_here(center, r);
    _mark_edit(center, static_cast<double>(outer), written);
    _flush_dirty_chunks();
    if (profiling) SimProfile::add("  terrain dig (inside others)", start);
}

void PixelTerrain::create_circle(Vec2 center, int radius, ColorF color) {
    if (!terrain_image) return;
    // Too large a circle is refused, whereas destroy_circle clamps its radius and digs anyway.
    if (radius > MAX_EDIT_RADIUS) {
        Log::warn("PixelTerrain: circle radius ", radius, " out of range; edit refused");
        return;
    }
    const Color8 c = color.to_bytes();
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y), r = radius;
    // The offsets with ox^2 + oy^2 <= r^2 of a row form one run -w..w; w
    // shrinks as |oy| grows.
    std::vector<int64_t> half(r >= 0 ? static_cast<size_t>(r) + 1 : 0);
    // The half width never grows again, so the whole table takes a number of steps linear in r.
    // For r = 5 it is 5, 4, 4, 4, 3, 0: at d = 3, 16 + 9 = 25 just fits.
    for (int64_t d = 0, w = r; d <= r; ++d) {
        while (w > 0 && w * w + d * d > r * r) --w;
        half[static_cast<size_t>(d)] = w;
    }
    for (int64_t oy = -r; oy <= r; ++oy) {
        const int64_t y = cy + oy;
        if (y < 0 || y >= height) continue;
        const int64_t w = half[static_cast<size_t>(oy < 0 ? -oy : oy)];
        _fill_block(cx - w, y, cx + w, y, c);
    }
    _mark_edit(center, static_cast<double>(radius), _take_written());
    _flush_dirty_chunks();
}

void PixelTerrain::create_rectangle(Vec2 center, int rect_width, int rect_height, ColorF color) {
    if (!terrain_image || _bad_size("rectangle width", rect_width) || _bad_size("rectangle height", rect_height)) return;
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y);
    const int64_t half_w = rect_width / 2, half_h = rect_height / 2;
    // Both edges are included, so an even width covers one column more: 10 and 11 both fill 11
    // columns.
    _fill_block(cx - half_w, cy - half_h, cx + half_w, cy + half_h, color.to_bytes());
    // The marked area is a square from the longer side, so a 200 x 40 rectangle marks 101 pixels
    // each way; tiles it did not write are announced with an empty part.
    _mark_edit(center, std::max(rect_width, rect_height) / 2.0 + 1, _take_written());
    _flush_dirty_chunks();
}

void PixelTerrain::create_triangle(Vec2 center, int base_width, int tri_height, ColorF color) {
    if (!terrain_image || _bad_size("triangle base", base_width) || _bad_size("triangle height", tri_height)) return;
    const Color8 c = color.to_bytes();
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y);
    const int64_t half_base = base_width / 2, th = tri_height;
    for (int64_t k = 0; k < th; ++k) {
        const int64_t y = cy - th / 2 + k;
        if (y < 0 || y >= height) continue;
        // The tip is at the top, one pixel wide, and rows widen downward. With base 20 and height
        // 10 the last row, k = 9, has hw = 9, just short of half the base. A height of 0 or less
        // never enters the loop, so it cannot divide by zero.
        const int64_t hw = (half_base * k) / th;
        _fill_block(cx - hw, y, cx + hw, y, c);
    }
    _mark_edit(center, std::max(base_width, tri_height) / 2.0 + 1, _take_written());
    _flush_dirty_chunks();
}

void PixelTerrain::create_bridge(Vec2 center, int bridge_width, int bridge_thickness, ColorF color) {
    if (!terrain_image || _bad_size("bridge width", bridge_width) || _bad_size("bridge thickness", bridge_thickness)) return;
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y);
    const int64_t half_w = bridge_width / 2, half_t = bridge_thickness / 2;
    _fill_block(cx - half_w, cy - half_t, cx + half_w, cy + half_t, color.to_bytes());
    _mark_edit(center, bridge_width / 2.0 + 1, _take_written());
    _flush_dirty_chunks();
}

void PixelTerrain::create_castle(Vec2 center, int castle_width, int castle_height, int wall_thickness, ColorF color) {
    if (!terrain_image || _bad_size("castle width", castle_width) || _bad_size("castle height", castle_height) ||
        _bad_size("castle wall", wall_thickness)) {
        return;
    }
    const Color8 c = color.to_bytes();
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y);
    const int64_t half_w = castle_width / 2, half_h = castle_height / 2, th = wall_thickness;
    // Floor, then both walls: runs of th pixels along their length.
    if (th > 0) {
        // The th - 1 terms keep each run exactly th pixels thick, inside the castle's outline:
        // with a half width of 50 and th = 5 the left wall covers offsets -50 to -46. Floor and
        // walls overlap at the corners, which is harmless with one colour.
        _fill_block(cx - half_w, cy + half_h - (th - 1), cx + half_w, cy + half_h, c);
        _fill_block(cx - half_w, cy - half_h, cx - half_w + (th - 1), cy + half_h, c);
        _fill_block(cx + half_w - (th - 1), cy - half_h, cx + half_w, cy + half_h, c);
    }
    // Battlements rise from the top row of the walls; the last may reach past
    // the right wall. A zero wall thickness has none (and no division by 0).
    const int64_t bw = 2 * th, bh = 2 * th;
    if (bw > 0) {
        // Battlements and gaps are both bw wide. Width 100 and wall 5 give bw = 10 and n = 5, so
        // six battlements start at offsets -50, -30, -10, 10, 30 and 50, the last one reaching
        // offset 59.
        const int64_t n = castle_width / (2 * bw);
        for (int64_t i = 0; i <= n; ++i) {
            const int64_t bx = cx - half_w + i * 2 * bw;
            // The lowest battlement row is the walls' top row, so the battlements stand bh - 1
            // pixels above the walls.
            _fill_block(bx, cy - half_h - (bh - 1), bx + bw - 1, cy - half_h, c);
        }
    }
    // A negative wall draws nothing, and its battlement height still narrows the mark.
    _mark_edit(center, std::max(castle_width, castle_height) / 2.0 + static_cast<double>(bh) + 1, _take_written());
    _flush_dirty_chunks();
}

void PixelTerrain::stamp_image(const Image* source, Vec2 center, double stamp_scale) {
    if (!terrain_image || source == nullptr || source->empty()) return;
    const double sw = std::trunc(source->width() * stamp_scale);
    const double sh = std::trunc(source->height() * stamp_scale);
    // Written as a negated test so that a NaN size, which fails every comparison, is refused
    // before the casts below.
    if (!(sw <= MAX_STAMP_SIDE && sh <= MAX_STAMP_SIDE)) {
        Log::warn("PixelTerrain: stamp scale ", stamp_scale, " gives a picture too large; edit refused");
        return;
    }
    const int scaled_w = static_cast<int>(sw), scaled_h = static_cast<int>(sh);
    Image resized;
    const Image* stamp = source;
    if (stamp_scale != 1.0) {
        // If either side scales to less than one pixel, nothing is resampled and resized stays as
        // constructed.
        if (scaled_w >= 1 && scaled_h >= 1) resized = source->resized(scaled_w, scaled_h, Interpolation::BILINEAR);
        stamp = &resized;
    }
    const int64_t cx = trunc_coord(center.x), cy = trunc_coord(center.y);
    // Integer halves place the stamp: at cx = 10 a width of 5 covers 8 to 12 and a width of 4
    // covers 8 to 11.
    const int64_t ox = cx - stamp->width() / 2, oy = cy - stamp->height() / 2;
    for (int j = 0; j < stamp->height(); ++j) {
        const int64_t y = oy + j;
        if (y < 0 || y >= height) continue;
        for (int i = 0; i < stamp->width(); ++i) {
            const int64_t x = ox + i;
            if (x < 0 || x >= width) continue;
            const uint8_t* s = stamp->data() + (static_cast<size_t>(j) * static_cast<size_t>(stamp->width()) + i) * 4;
            if (s[3] < 26) continue;  // faint edges stay out of the ground
            uint8_t* p = _px(static_cast<int>(x), static_cast<int>(y));
            // The pixel is replaced, not blended, and alpha is copied as it is, so a stamped alpha
            // of 254 becomes passable hollow ground.
            p[0] = s[0];
            p[1] = s[1];
            p[2] = s[2];
            p[3] = s[3];
        }
    }
    // Covers the stamp's whole rectangle, including pixels that were skipped: the box says where
    // pixels may differ, not that they do.
    _add_written(ox, oy, ox + stamp->width() - 1, oy + stamp->height() - 1);
    _mark_edit(center, std::max(scaled_w, scaled_h) / 2.0 + 1, _take_written());
    _flush_dirty_chunks();
}

// The marked centre of a picture placed by its corner is a whole pixel: the
// halves of its size are integer halves (odd sizes round down).
Vec2 PixelTerrain::_corner_centre(Vec2i top_left, int w, int h) {
    // The sum is made in 64 bits, so a corner near the int limit does not overflow. A corner at 10
    // with size 5 gives 12.
    return Vec2{static_cast<float>(int64_t{top_left.x} + w / 2), static_cast<float>(int64_t{top_left.y} + h / 2)};
}

void PixelTerrain::stamp_image_at(const Image* source, Vec2i top_left) {
    if (!terrain_image || source == nullptr || source->empty()) return;
    const int sw = source->width(), sh = source->height();
    for (int j = 0; j < sh; ++j) {
        const int64_t y = int64_t{top_left.y} + j;
        if (y < 0 || y >= height) continue;
        for (int i = 0; i < sw; ++i) {
            const int64_t x = int64_t{top_left.x} + i;
            if (x < 0 || x >= width) continue;
            const uint8_t* s = source->data() + (static_cast<size_t>(j) * static_cast<size_t>(sw) + i) * 4;
            // Only fully empty pixels are skipped here, so faint ones that stamp_image leaves out
            // are copied.
            if (s[3] == 0) continue;
            uint8_t* p = _px(static_cast<int>(x), static_cast<int>(y));
            p[0] = s[0];
            p[1] = s[1];
            p[2] = s[2];
            p[3] = s[3];
        }
    }
    _add_written(top_left.x, top_left.y, int64_t{top_left.x} + sw - 1, int64_t{top_left.y} + sh - 1);
    // The extra pixel makes up for the rounded centre: corner 10 and size 5 give centre 12 and
    // reach 3.5, which covers 10 to 14.
    _mark_edit(_corner_centre(top_left, sw, sh), std::max(sw, sh) / 2.0 + 1, _take_written());
    _flush_dirty_chunks();
}

// Clears the pixels under the mask's set bits. Unlike destroy_circle it paints no rim and does not
// touch the world's unit mask.
void PixelTerrain::erase_mask(const Bitmap* mask, Vec2i top_left) {
    if (!terrain_image || mask == nullptr || mask->empty()) return;
    const int mw = mask->width(), mh = mask->height();
    for (int j = 0; j < mh; ++j) {
        const int64_t y = int64_t{top_left.y} + j;
        if (y < 0 || y >= height) continue;
        for (int i = 0; i < mw; ++i) {
            const int64_t x = int64_t{top_left.x} + i;
            if (x < 0 || x >= width || !mask->get_bit(i, j)) continue;
            uint8_t* p = _px(static_cast<int>(x), static_cast<int>(y));
            // Colour is cleared along with alpha, so an erased pixel is zero in all four bytes
            // whatever stood there.
            p[0] = p[1] = p[2] = p[3] = 0;
        }
    }
    _add_written(top_left.x, top_left.y, int64_t{top_left.x} + mw - 1, int64_t{top_left.y} + mh - 1);
    _mark_edit(_corner_centre(top_left, mw, mh), std::max(mw, mh) / 2.0 + 1, _take_written());
    _flush_dirty_chunks();
}

}  // namespace qel

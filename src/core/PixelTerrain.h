#pragma once
// The destructible landscape of a match: one RGBA picture, one pixel per
// world pixel (x right, y down), shown as 128-pixel tiles.
//
// Pixel classes by alpha: 0 empty; 254 hollow (drawn, but passable for every
// solidity test: the outlines of the art); anything else solid.
//
// Every edit runs inside a simulation tick, decides its pixels with integer
// arithmetic, marks the tiles it touched and flushes them at once, so
// chunks_flushed fires once per edit with the changed tile keys in marking
// order, before the tiles are redrawn. The replay recorder listens to it.
// The flush only tells the display which part of each tile changed; the
// copying into textures waits for a frame build, so the simulation path
// does no drawing work.
//
// The terrain holds the very picture handed to it (shared, never copied):
// the match hashes it, the minimap copies it, the replay player writes into
// it and then marks and flushes.
//
// Drawing: each tile is a texture that the display brings up to date when a
// frame is built (on_frame), from the parts that flushes marked; the
// recorded canvas commands (one rectangle per tile, the palette effect's
// material) change only when the grid is rebuilt or the effect changes.
// Whoever writes pixels outside the edits marks them (add_dirty_chunk,
// _mark_dirty_region: whole tiles) and flushes; unmarked writes are not shown.
//
// Out-of-range input is clipped, not refused: edits and queries off the
// picture touch or read only its inside; edit sizes past MAX_EDIT_SIZE refuse
// the edit (one log line) and a dig radius past MAX_EDIT_RADIUS is clamped.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/ColorF.h"
#include "core/DiscRows.h"
#include "core/TerrainDisplay.h"
#include "core/Vec2.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Image.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Signal.h"

namespace qel {

class SimWorld;

class PixelTerrain : public CanvasItem {
public:
    static constexpr int CHUNK_SIZE = 128;
    static constexpr uint8_t HOLLOW_ALPHA = 254;
    // Edits and outlines larger than this are refused: no rule digs or
    // builds anything near it, and it bounds the work of a bad value.
    static constexpr int MAX_EDIT_RADIUS = 4096;

    struct InitOptions {
        std::shared_ptr<Image> cutout;
        ColorF upper_color{0.467f, 0.467f, 0.467f, 1.0f};
        ColorF lower_color{1.0f, 1.0f, 1.0f, 1.0f};
        int rim_w = 4;
        // The picture already went through the hollow pass (the background
        // map build tags it "hollowed"; the caller drops the tag).
        bool hollowed = false;
    };

    PixelTerrain();
    ~PixelTerrain() override;

    // --- set-up -----------------------------------------------------------
    void init_from_image(std::shared_ptr<Image> image, const InitOptions& options);
    void init_from_image(std::shared_ptr<Image> image) { init_from_image(std::move(image), InitOptions{}); }
    static void hollow_image(Image& img);

    // The tile display (a TerrainTiles), attached by whoever shows the
    // terrain. Without one (a headless world, the default; or null here)
    // edits announce their tiles and nothing else.
    void set_display(std::unique_ptr<TerrainDisplay> display);
    TerrainDisplay* display() const { return _display.get(); }

    // The world this terrain belongs to: its digs cut holes in that world's
    // units. Set by SimWorld; null for a terrain of no world.
    SimWorld* world() const;
    void _set_world(SimWorld* world);

    // --- fields -----------------------------------------------------------
    std::shared_ptr<Image> terrain_image;
    int width = 0;
    int height = 0;
    int chunk_cols = 0;
    int chunk_rows = 0;
    Color8 rim_upper_color{119, 119, 119, 255};
    Color8 rim_lower_color{255, 255, 255, 255};
    int rim_width = 4;
    std::shared_ptr<Image> damage_cutout_image;
    // Palette state: presentation only. It lives here because the flame form
    // and the minimap read it from the terrain, with or without a display;
    // the display gets the effect and its parameters.
    bool fire_palette = false;
    double fire_amount = 1.0;
    bool fire_over_neutral = false;

    // Tile keys (col, row) waiting for a flush, in insertion order. Callers
    // that wrote tiles themselves add keys and then call _flush_dirty_chunks.
    const std::vector<Vec2i>& dirty_chunks() const { return _dirty; }
    void add_dirty_chunk(Vec2i key);

    Signal<const std::vector<Vec2i>&> chunks_flushed;

    // --- queries ----------------------------------------------------------
    bool is_solid(int x, int y) const {
        if (!terrain_image || x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint8_t a = _px(x, y)[3];
        return a != 0 && a != HOLLOW_ALPHA;
    }
    bool is_drawn(int x, int y) const {
        if (!terrain_image || x < 0 || y < 0 || x >= width || y >= height) return false;
        return _px(x, y)[3] != 0;
    }
    // Whether any pixel of row y in [x0, x1) is solid (the span is clipped):
    // one pass over the row's alpha bytes for callers that test whole areas.
    bool any_solid_in_row(int y, int x0, int x1) const {
        if (!terrain_image || y < 0 || y >= height) return false;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (x0 >= x1) return false;
        const uint8_t* a = _px(x0, y) + 3;
        bool any = false;
        for (int i = 0; i < x1 - x0; ++i) any |= (a[4 * i] != 0) & (a[4 * i] != HOLLOW_ALPHA);
        return any;
    }
    // Grows with every flush of edits and every new picture, so a reader that
    // kept it knows whether the rock may have changed since.
    uint64_t revision() const { return _revision; }
    // The box of pixels that may differ from what they were at `since`, a
    // revision of this picture (empty when nothing changed); nothing when the
    // terrain cannot tell: a new picture came since, or the revision is older
    // than the flushes it keeps.
    std::optional<RectI> changed_since(uint64_t since) const;
    // The outline cache is the only state a query touches.
    const std::vector<Vec2i>& get_circle_outline(int radius) const;
    bool is_solid_circle(int cx, int cy, int radius) const;
    bool is_solid_rect_fill(int cx, int cy, int w, int h, int step = 2) const;
    int64_t count_solid_rect_fill(int cx, int cy, int w, int h, int step = 2) const;
    Vec2 get_surface_normal(int x, int y) const;
    int find_surface_y_px(int x) const;
    static const std::vector<int>& disc_half_widths(int r) { return DiscRows::half_widths(r); }
    static const std::vector<DiscRows::Span>& fill_circle_spans(int r) { return DiscRows::spans(r); }

    // --- redraw -----------------------------------------------------------
    void _mark_dirty_region(Vec2 center, double radius);
    void _flush_dirty_chunks();
    void _upload_all_chunks();

    // --- palette effects (presentation only) -------------------------------
    void set_neutral_palette(bool on);
    void set_fire_palette(bool on);
    void set_fire_amount(double amount);
    PaletteEffect palette_effect() const { return _effect; }

    // --- edits ------------------------------------------------------------
    void destroy_circle(Vec2 center, double radius);
    void create_circle(Vec2 center, int radius, ColorF color);
    void create_rectangle(Vec2 center, int rect_width, int rect_height, ColorF color);
    void create_triangle(Vec2 center, int base_width, int tri_height, ColorF color);
    void create_bridge(Vec2 center, int bridge_width, int bridge_thickness, ColorF color);
    void create_castle(Vec2 center, int castle_width, int castle_height, int wall_thickness, ColorF color);
    void stamp_image(const Image* source, Vec2 center, double stamp_scale = 1.0);
    void stamp_image_at(const Image* source, Vec2i top_left);
    void erase_mask(const Bitmap* mask, Vec2i top_left);

protected:
    // The tiles, as the display records them (layer 0, nearest sampling).
    void on_draw(CanvasCommandList& canvas) override;
    // The display packs the tiles that flushes marked.
    void on_frame() override;

private:
    uint8_t* _px(int x, int y) const {
        return terrain_image->data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    void _build_tiles();
    RectI _tile_region(Vec2i key) const;
    bool _in_grid(Vec2i key) const { return key.x >= 0 && key.y >= 0 && key.x < chunk_cols && key.y < chunk_rows; }
    // Adds a key with the part of its tile that changed (joined with what an
    // earlier mark of the same flush gave).
    void _mark_chunk(Vec2i key, RectI changed);
    // The marking of an edit: the tiles of the square around center, each
    // with its part of the box of pixels the edit wrote.
    void _mark_edit(Vec2 center, double radius, RectI written);
    void _apply_effect(PaletteEffect effect);
    PaletteParams _palette_params() const;
    // Writes one colour into the pixels of [x0, x1] x [y0, y1], clipped, and
    // grows the box of what the running edit wrote.
    void _fill_block(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Color8 c);
    void _add_written(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    RectI _take_written();
    bool _bad_size(const char* what, int64_t value) const;
    static Vec2 _corner_centre(Vec2i top_left, int w, int h);

    ObjectRef<SimWorld> _world;
    std::unique_ptr<TerrainDisplay> _display;
    std::vector<Vec2i> _dirty;
    // Per key of _dirty: the changed part of its tile (whole for keys from
    // outside the edits).
    std::vector<RectI> _dirty_changed;
    // Index into _dirty + 1 of each grid tile, 0 when not marked; keys
    // outside the grid are announced but have no tile.
    std::vector<uint32_t> _dirty_slot;
    std::set<Vec2i> _dirty_outside;
    // Bounding box of what the running edit wrote, inclusive; empty while x0 > x1.
    int64_t _wx0 = 1, _wy0 = 1, _wx1 = 0, _wy1 = 0;
    mutable std::map<int, std::vector<Vec2i>> _outlines;
    PaletteEffect _effect = PaletteEffect::NONE;
    uint64_t _revision = 0;
    // The last flushes' revisions and boxes, oldest first; the first follows
    // `_changes_base`.
    struct Change {
        uint64_t revision = 0;
        RectI box;
    };
    static constexpr size_t KEPT_CHANGES = 32;
    std::vector<Change> _changes;
    uint64_t _changes_base = 0;
    void _note_change(RectI box);
};

}  // namespace qel

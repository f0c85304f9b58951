/*
 * Tests where a tree seed may stand, plants it, previews it at the pointer and stamps creatures'
 * pictures into the terrain. All of these go through one picture cache, and silhouettes are built
 * from its pictures and cached in turn. Planting and preview use the same placement test, so the
 * tint follows the rule the click will meet. `_seed_placing` gates the preview and is cleared here
 * once a tree is planted.
 */
#include "combat/TreeSeeds.h"

#include <cmath>
#include <span>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/UnitMask.h"
#include "core/Water.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {
// Limits on content: a read is allowed 16 MiB, and a decoded picture with a side over 2048 is
// turned down.
constexpr size_t MAX_PICTURE_BYTES = size_t{16} << 20;
constexpr int MAX_PICTURE_SIDE = 2048;
}  // namespace

std::shared_ptr<const Image> TreeSeeds::picture(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = _pictures.find(path); it != _pictures.end()) return it->second;
    std::shared_ptr<const Image> out;
    const ContentDir* content = SpellLoader::content();
    const auto bytes = content ? content->read(path, MAX_PICTURE_BYTES) : std::nullopt;
    if (!bytes) {
        Log::warn("COMBAT ", "cannot read ", path, "; no picture");
    } else {
        auto img = std::make_shared<Image>(
            ImageIO::decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())));
        if (img->empty() || img->width() > MAX_PICTURE_SIDE || img->height() > MAX_PICTURE_SIDE)
            Log::warn("COMBAT ", path, " is no usable picture");
        else out = img;
    }
    // Failures are stored as null, so a bad path is not read or logged again on later calls, which
    // may come at every preview.
    _pictures.emplace(path, out);
    return out;
}

TowerShapePtr TreeSeeds::_seed_shape(const Spell* spell) {
    if (!spell || spell->creature_sprite.empty()) return nullptr;
    if (auto it = _seed_shape_cache.find(spell->resource_path); it != _seed_shape_cache.end()) return it->second;
    const auto pic = picture(spell->creature_sprite.path);
    TowerShapePtr shape = pic ? TowerShape::for_texture(*pic) : nullptr;
    // A null silhouette is cached as well, so a record whose picture failed stays without one.
    _seed_shape_cache.emplace(spell->resource_path, shape);
    return shape;
}

bool TreeSeeds::_is_seed_placement_valid(const Spell* spell, Point2 pos) {
    // Null for a null spell, so the check below must stay ahead of the first use of `spell`.
    const TowerShapePtr shape = _seed_shape(spell);
    PixelTerrain* land = _combat.terrain();
    if (!shape || !land) return false;
    const auto pic = picture(spell->creature_sprite.path);
    if (!pic) return false;
    UnitMatch& m = _combat.match();
    const double W = land->width;
    // Y grows downwards. With a water floor at 600 the feet must be above 595; exactly 595 is
    // refused.
    const double H = m.water() ? m.water()->floor_y_position : land->height;
    const double sw = pic->width(), sh = pic->height();
    // The whole picture must fit sideways: 40 px wide on land 1000 px wide allows x from 20 to
    // 980, both included.
    if (pos.x - sw / 2.0 < 0.0 || pos.x + sw / 2.0 > W) return false;
    if (pos.y - sh < 0.0 || pos.y >= H - WATER_MARGIN) return false;
    double ox = 0.0, oy = 0.0;
    shape->origin(pos.x, pos.y, ox, oy);
    const double size = shape->size;
    for (const UnitMask::Body& b : UnitMask::discs(m.match_surface())) {
        if (b.tower) {
            // A tower body is asked point by point about its own silhouette; its disc is not used.
            for (const Vec2i& p : shape->points)
                if (b.tower->tower_holds(ox + p.x, oy + p.y)) return false;
            continue;
        }
        // Skips far discs before the point loop: size 64 and radius 16 pass over a centre more
        // than 48 px to the side, or more than 16 px above the top or below the feet.
        if (std::abs(b.cx - pos.x) > size / 2.0 + b.r || b.cy < oy - b.r || b.cy > pos.y + b.r) continue;
        for (const Vec2i& p : shape->points) {
            const double dx = ox + p.x - b.cx, dy = oy + p.y - b.cy;
            // A point exactly on the rim counts as inside and blocks.
            if (dx * dx + dy * dy <= b.r * b.r) return false;
        }
    }
    return true;
}

Creature* TreeSeeds::_place_seed_creature(int seat, Point2 pos, const SpellPtr& spell) {
    if (!spell || !_is_seed_placement_valid(spell.get(), pos)) return nullptr;
    // `pos` is the feet, while the creature is placed by its centre: feet at y 300 and size 40
    // give 280.
    const Point2 at{pos.x, pos.y - spell->creature_size / 2.0};
    Creature* c = MinionMaker::plant_seed(_combat.match(), _combat.host().minion_host(), spell, seat, at.narrow());
    if (!c) return nullptr;
    // Reached only with a creature in hand: a refused spot or a failed planting leaves placing
    // open, with no sound, cooldown or resolve step.
    _seed_placing = false;
    _combat._cast_sound(pos, *spell);
    _combat._ach_cast(seat, *spell);
    if (spell->cooldown_turns > 0) _combat._set_cooldown(seat, *spell);
    _combat._start_resolve();
    return c;
}

void TreeSeeds::_stamp_creature_into_terrain(Creature& c) {
    if (c.has_tag("drowned") || !c.stamps_terrain_on_death) return;
    if (!c.summon_spell || c.summon_spell->creature_sprite.empty()) return;
    PixelTerrain* land = _combat.terrain();
    if (!land) return;
    const auto pic = picture(c.summon_spell->creature_sprite.path);
    if (!pic) return;
    // The base is the feet for a creature with a tower shape, otherwise its position. The stamp
    // point lies half a picture higher: base y 300 and height 60 give 270.
    const Point2 base = c.tower_shape ? Point2::of(c.feet()) : Point2::of(c.position);
    land->stamp_image(pic.get(), Point2{base.x, base.y - pic->height() / 2.0}.narrow(), 1.0);
}

TreeSeeds::Preview TreeSeeds::preview_at(const Spell* spell, Point2 pointer, bool turn_private) {
    Preview p;
    if (!_seed_placing || turn_private || !spell) return p;
    const auto pic = picture(spell->creature_sprite.path);
    p.visible = true;
    // Without a picture the preview sits on the pointer itself.
    p.at = Point2{pointer.x, pointer.y - (pic ? pic->height() / 2.0 : 0.0)};
    if (!_is_seed_placement_valid(spell, pointer)) {
        // Red stays at 1, so a refused spot turns the picture red and slightly more opaque than
        // the default 0.45.
        p.g = p.b = 0.25f;
        p.a = 0.5f;
    }
    return p;
}

}  // namespace qel

/*
 * Turns a spell's picture into lists of points around the shot's centre and keeps them in a
 * process-wide cache. A request makes a key from the spell, and on a miss the picture is read,
 * decoded, cut to its region and sampled at scale; the rim and the two turn tables then follow
 * from that footprint. Turned copies and their pixel cells are filled in later, one heading at a
 * time, inside the shared tables. A picture that cannot be used yields the default disc, so a
 * spell with a bad picture still has a footprint.
 */
#include "combat/Silhouette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include "core/ContentDir.h"
#include "core/DetMath.h"
#include "core/SpellLoader.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr const char* TAG = "SILHOUETTE ";
constexpr size_t MAX_PICTURE_BYTES = size_t{16} << 20;


// The sign is dropped, so -2 counts as 2; zero and non-finite values become 1, and 40 is cut to
// 16. The cache key and the build both use this value and so agree.
double scale_of(const Spell& s) {
    double k = std::fabs(s.projectile_scale);
    if (!std::isfinite(k) || k == 0.0) k = 1.0;
    return std::min(k, Silhouette::MAX_SCALE);
}

bool uses_region(const Spell& s) { return s.use_sprite_sheet_region && s.sprite_sheet_region.w > 0.0f; }

double round_away(double v) { return std::round(v); }

// Entry 0 must be filled here, since turn_of reads it to make every other heading.
Silhouette::TablePtr table_of(const Silhouette::Points& base) {
    auto t = std::make_shared<Silhouette::TurnTable>();
    t->turns[0] = base;
    return t;
}

}  // namespace


const Silhouette::Points& Silhouette::default_disc() {
    static const Points disc = [] {
        Points out;
        for (int y = -8; y <= 7; ++y) {
            for (int x = -8; x <= 7; ++x) {
                // Points are pixel centres, hence the halves. (6.5, 3.5) lies 7.38 from the centre
                // and is in; (7.5, 0.5) lies 7.52 away and is out.
                const Point2 p{x + 0.5, y + 0.5};
                if (DetMath::vlen(p) <= DEFAULT_DISC_RADIUS) out.push_back(p);
            }
        }
        return out;
    }();
    return disc;
}

Silhouette::Points Silhouette::of_picture(const Image& picture, double k) {
    const int w = picture.width(), h = picture.height();
    Points out;
    if (w <= 0 || h <= 0 || !(k > 0.0) || !std::isfinite(k)) return default_disc();
    // At least one pixel remains however small the scale; 5 pixels at 0.5 give 2.5, rounded to 3.
    const int dw = std::max(1, static_cast<int>(round_away(w * k)));
    const int dh = std::max(1, static_cast<int>(round_away(h * k)));
    for (int y = 0; y < dh; ++y) {
        const int sy = std::min(h - 1, static_cast<int>(std::trunc(y / k)));
        for (int x = 0; x < dw; ++x) {
            // Each target pixel takes the source pixel it falls in. With 4 pixels at scale 2,
            // column 5 of 8 reads source column 2 and its offset is 5.5 - 4 = 1.5. Any alpha above
            // zero counts as solid.
            const int sx = std::min(w - 1, static_cast<int>(std::trunc(x / k)));
            if (picture.get_pixel(sx, sy).a > 0) out.push_back(Point2{x + 0.5 - dw / 2.0, y + 0.5 - dh / 2.0});
        }
    }
    if (out.empty()) return default_disc();
    return out;
}

// Must name everything _build takes from the spell to shape the footprint, or two spells with
// different shapes would share one entry. Without a texture the scale does not matter, so all such
// spells share one key.
std::string Silhouette::_key(const Spell& s) {
    if (s.projectile_texture.empty()) return "|disc";
    std::string key = s.projectile_texture.path;
    if (uses_region(s)) {
        const SpellRect& r = s.sprite_sheet_region;
        key += "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
               std::to_string(r.h);
    } else {
        key += "|";
    }
    key += "|" + std::to_string(scale_of(s));
    return key;
}

Silhouette::Points Silhouette::_build(const Spell& s) {
    if (s.projectile_texture.empty()) return default_disc();
    // The disc returned on a failure is cached under the spell's key like any other result, so the
    // warning is not repeated until the caches are cleared.
    const ContentDir* content = SpellLoader::content();
    if (!content) {
        Log::warn(TAG, s.spell_name, ": no content to read ", s.projectile_texture.path, "; the default disc is used");
        return default_disc();
    }
    const auto bytes = content->read(s.projectile_texture.path, MAX_PICTURE_BYTES);
    if (!bytes) {
        Log::warn(TAG, s.spell_name, ": cannot read ", s.projectile_texture.path, "; the default disc is used");
        return default_disc();
    }
    ImageLimits limits;
    Image picture = ImageIO::decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), limits);
    // This wider limit of 4096 a side is for a whole sheet. The limit of 1024 is applied below to
    // what remains after the cut, so a small region of a 2048-pixel sheet is accepted.
    if (picture.empty() || picture.width() > MAX_PICTURE_SIDE * 4 || picture.height() > MAX_PICTURE_SIDE * 4) {
        Log::warn(TAG, s.spell_name, ": ", s.projectile_texture.path, " is no usable picture; the default disc is used");
        return default_disc();
    }
    if (uses_region(s)) {
        const SpellRect& r = s.sprite_sheet_region;
        // Each far edge is clamped to no less than its near edge, so the size never turns
        // negative. A region from 1000 to 1100 on a 1024-pixel sheet keeps 24 columns; one wholly
        // outside keeps none, and of_picture answers with the disc.
        const int x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, picture.width());
        const int y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, picture.height());
        const int x1 = std::clamp(static_cast<int>(std::floor(r.x + r.w)), x0, picture.width());
        const int y1 = std::clamp(static_cast<int>(std::floor(r.y + r.h)), y0, picture.height());
        Image cut(x1 - x0, y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) cut.set_pixel(x - x0, y - y0, picture.get_pixel(x, y));
        picture = std::move(cut);
    }
    if (picture.width() > MAX_PICTURE_SIDE || picture.height() > MAX_PICTURE_SIDE) {
        Log::warn(TAG, s.spell_name, ": picture larger than ", MAX_PICTURE_SIDE, " px; the default disc is used");
        return default_disc();
    }
    return of_picture(picture, scale_of(s));
}

namespace {
std::map<std::string, std::shared_ptr<struct SilEntry>>& entries();
}

namespace {
// One cached result, shared by all spells with the same key. The tables go on filling after the
// entry is made, so a heading turned for one spell is ready for the others.
struct SilEntry {
    Silhouette::Points footprint;
    Silhouette::Points rim;
    Silhouette::TablePtr full;
    Silhouette::TablePtr rims;
};

std::map<std::string, std::shared_ptr<SilEntry>>& entries() {
    static std::map<std::string, std::shared_ptr<SilEntry>> m;
    return m;
}

// The builder comes in as a pointer because _build is private and this free function cannot name
// it. It runs only on a miss. The returned reference lasts until the caches are cleared.
SilEntry& entry_for(const Spell& s, const std::string& key, Silhouette::Points (*build)(const Spell&)) {
    auto& m = entries();
    auto it = m.find(key);
    if (it != m.end()) return *it->second;
    auto e = std::make_shared<SilEntry>();
    e->footprint = build(s);
    e->rim = Silhouette::rim_of(e->footprint);
    e->full = table_of(e->footprint);
    e->rims = table_of(e->rim);
    return *m.emplace(key, std::move(e)).first->second;
}
}  // namespace


// A spell with contact_cross_probe has no footprint: the lists come back empty and the tables
// null, so callers of the table forms must test for null.
Silhouette::Points Silhouette::of_spell(const Spell* spell) {
    if (!spell || spell->contact_cross_probe) return {};
    return entry_for(*spell, _key(*spell), &Silhouette::_build).footprint;
}

Silhouette::Points Silhouette::rim_of_spell(const Spell* spell) {
    if (!spell || spell->contact_cross_probe) return {};
    return entry_for(*spell, _key(*spell), &Silhouette::_build).rim;
}

// The caller shares ownership, so its table outlives a clearing of the caches.
Silhouette::TablePtr Silhouette::full_turns(const Spell* spell) {
    if (!spell || spell->contact_cross_probe) return nullptr;
    return entry_for(*spell, _key(*spell), &Silhouette::_build).full;
}

Silhouette::TablePtr Silhouette::rim_turns(const Spell* spell) {
    if (!spell || spell->contact_cross_probe) return nullptr;
    return entry_for(*spell, _key(*spell), &Silhouette::_build).rims;
}

Silhouette::Points Silhouette::rim_of(const Points& footprint) {
    // All cells are collected before any point is judged, since a neighbour may come later in the
    // list.
    std::set<std::pair<int64_t, int64_t>> cells;
    for (const Point2& p : footprint)
        cells.emplace(static_cast<int64_t>(std::floor(p.x)), static_cast<int64_t>(std::floor(p.y)));
    Points rim;
    for (const Point2& p : footprint) {
        const int64_t cx = static_cast<int64_t>(std::floor(p.x)), cy = static_cast<int64_t>(std::floor(p.y));
        // One missing side neighbour is enough; diagonals are not looked at. A solid 3 by 3 block
        // has a rim of 8 points, all but the middle one.
        if (!cells.count({cx + 1, cy}) || !cells.count({cx - 1, cy}) || !cells.count({cx, cy + 1}) ||
            !cells.count({cx, cy - 1}))
            rim.push_back(p);
    }
    return rim;
}

double Silhouette::reach(const Points& footprint) {
    double best = 0.0;
    for (const Point2& p : footprint) best = std::max(best, DetMath::vlen(p));
    return best;
}

int Silhouette::heading_step(const Spell* spell, double vx, double vy, int last, bool spins) {
    // A shot that spins or does not follow its velocity uses the unturned list, so the last
    // heading is not consulted.
    if (!spell || !spell->rotate_to_velocity || spins) return 0;
    if (!heading_follows(spell, vx, vy, spins)) return last;
    // A picture drawn pointing up needs a quarter turn more than one drawn pointing right.
    const double a = spell->sprite_points_up ? DetMath::atan2(vy, vx) + DetMath::PIO2 : DetMath::atan2(vy, vx);
    // Rounded half away from zero, as std::round does, without its call: the
    // quotient is a few hundred at most, so its whole part and the rest are exact.
    const double q = a / (DetMath::TAU / TURN_STEPS);
    const int64_t whole = static_cast<int64_t>(q);
    const double rest = q - static_cast<double>(whole);
    const int64_t s = rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
    // The double remainder brings negative steps into 0 to 255. A velocity of (0, -3) with a
    // picture pointing right gives -64, which becomes 192.
    return static_cast<int>(((s % TURN_STEPS) + TURN_STEPS) % TURN_STEPS);
}

Silhouette::Points Silhouette::turned(const Points& points, int step) {
    const double angle = step * (DetMath::TAU / TURN_STEPS);
    const double c = DetMath::cos(angle), n = DetMath::sin(angle);
    Points out;
    out.reserve(points.size());
    // Step 64 is a quarter turn and takes (3, 0) to about (0, 3). The order of points is kept.
    for (const Point2& p : points) out.push_back(Point2{p.x * c - p.y * n, p.x * n + p.y * c});
    return out;
}

const Silhouette::Points& Silhouette::turn_of(TurnTable& table, int step) {
    // Any step is accepted: -1 becomes 255 and 256 becomes 0.
    step = ((step % TURN_STEPS) + TURN_STEPS) % TURN_STEPS;
    auto& slot = table.turns[static_cast<size_t>(step)];
    // Each heading is turned from entry 0 and not from its neighbour, so rounding does not build
    // up. A filled slot is not replaced here, so the reference stays good while the table lives.
    if (!slot) slot = turned(*table.turns[0], step);
    return *slot;
}

const Silhouette::Cells& Silhouette::cells_of(TurnTable& table, int step) {
    step = ((step % TURN_STEPS) + TURN_STEPS) % TURN_STEPS;
    auto& slot = table.cells[static_cast<size_t>(step)];
    if (slot) return *slot;
    Cells c;
    const Points& points = turn_of(table, step);
    c.offsets.reserve(points.size());
    for (const Point2& p : points) {
        // Floored and not merely cast, since a cast would put -0.5 in cell 0 beside +0.5 instead
        // of in cell -1.
        const Vec2i o{static_cast<int32_t>(std::floor(p.x)), static_cast<int32_t>(std::floor(p.y))};
        // The first point sets the bounds outright; starting from the defaults would stretch them
        // to cover 0 and -1. An empty list keeps those defaults, whose upper bound is below the
        // lower, so a loop over them does nothing.
        if (c.offsets.empty()) {
            c.x0 = c.x1 = o.x;
            c.y0 = c.y1 = o.y;
        }
        c.x0 = std::min(c.x0, o.x);
        c.x1 = std::max(c.x1, o.x);
        c.y0 = std::min(c.y0, o.y);
        c.y1 = std::max(c.y1, o.y);
        c.offsets.push_back(o);
    }
    slot = std::move(c);
    return *slot;
}

// References into the entries end here, while tables already handed out live on with their
// holders.
void Silhouette::clear_caches() { entries().clear(); }

}  // namespace qel

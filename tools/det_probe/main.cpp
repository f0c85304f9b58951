// Determinism probe: runs long fixed sequences of simulation code and prints
// one "name hash" line per area. The same source built by another compiler at
// another optimisation level must print the same lines.

#include <algorithm>
#include <array>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#include "core/ClassicRNG.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "platform/det/DetHasher.h"
#include "platform/log/Log.h"
#include "world/WorldProbe.h"

#include "MoverProbe.h"
#include "UnitsProbe.h"
#include "CombatProbe.h"
#include "LastingProbe.h"
#include "MatchProbe.h"
#include "SpellsProbe.h"
#include "SpellsProbe.h"
#include "EmittersProbe.h"
#include "MinionsProbe.h"
#include "MapEventsProbe.h"
#include "PanelProbe.h"
#include "PlacementsProbe.h"
#include "BotProbe.h"
#include "SettlingProbe.h"
#include "GameLastingProbe.h"
#include "ShotHooksProbe.h"
#include "ResimLogProbe.h"
#include "FieldsProbe.h"
#include "PracticeProbe.h"
#include "DraftProbe.h"
#include "UnitEffectsProbe.h"
#include "FlameFormProbe.h"
#include "ChildShotsProbe.h"
#include "CastingProbe.h"
#include "MapStrikesProbe.h"

namespace qel {
namespace {

// Every result goes into one list of the deterministic hash: reals as their
// binary64 bit patterns, so any differing bit shows.
class ProbeHash {
public:
    ProbeHash() { _h.begin_list(); }
    void add_i64(int64_t v) { _h.add_int(v); }
    void add_f64(double v) { _h.add_int(std::bit_cast<int64_t>(v)); }
    // Ends the list that the constructor began, so it is called once, after the last value has
    // been added.
    uint64_t value() {
        _h.end_list();
        return static_cast<uint64_t>(_h.finish());
    }

private:
    DetHasher _h;
};

// A fixed stream of arguments that covers every branch: tiny, kernel range,
// reduced range, folded range, both signs.
class ArgStream {
public:
    // Advances a 64-bit linear congruential generator that wraps on overflow. The upper 53 bits
    // give a unit value from 0 up to but not including 1, and bits 3 to 5, which the unit does not
    // use, choose the scale. A unit of 0.75 with bucket 2 gives 0.5 * 3.2 = 1.6.
    double next() {
        _s = _s * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint64_t r = _s >> 11;
        const double unit = static_cast<double>(r) * (1.0 / 9007199254740992.0);
        const int bucket = static_cast<int>((_s >> 3) & 7);
        static constexpr double SCALE[8] = {1e-9, 0.8, 3.2, 50.0, 2000.0, 999999.0, 3e6, 1e12};
        return (unit * 2.0 - 1.0) * SCALE[bucket];
    }
    // Steps the same state as next(), so the order of calls of both kinds matters. The top 31
    // bits, shifted down by 2^30, cover -2^30 to 2^30 - 1.
    int64_t next_int() {
        _s = _s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int64_t>(_s >> 33) - (int64_t{1} << 30);
    }

private:
    // The start is fixed, so each new stream repeats the same arguments.
    uint64_t _s = 0x9E3779B97F4A7C15ULL;
};

uint64_t probe_detmath() {
    ProbeHash h;
    ArgStream args;
    // The shared sequence as a match runs it: reseeded every tick from the
    // deterministic hash of [seed, tick].
    SimWorld world;
    SharedSequence& shared = world.shared_random();
    for (int64_t tick = 0; tick < 2000; ++tick) {
        shared.reseed(static_cast<uint64_t>(DetHasher::hash_ints({20240611, tick})));
        // The upper bound grows from 0 to 9000 with i while the lower one stays at -37.5, so
        // narrow and wide ranges both occur under each seed.
        for (int i = 0; i < 10; ++i) h.add_f64(DetMath::randf_range(shared, -37.5, 1e3 * static_cast<double>(i)));
    }
    for (int i = 0; i < 200000; ++i) {
        const double a = args.next();
        const double b = args.next();
        h.add_f64(DetMath::sin(a));
        h.add_f64(DetMath::cos(a));
        h.add_f64(DetMath::atan2(a, b));
        h.add_f64(DetMath::atan(b));
        h.add_f64(DetMath::wrapf(a, -3.0, 7.5));
        // Narrowing to float happens once, here; the vector functions below all work from this
        // rounded pair.
        const Vec2 v{static_cast<float>(a), static_cast<float>(b)};
        const Vec2 n = DetMath::norm(v);
        const Vec2 r = DetMath::rotated(v, b);
        h.add_f64(n.x);
        h.add_f64(n.y);
        h.add_f64(r.x);
        h.add_f64(r.y);
        h.add_f64(DetMath::vlen(v));
        h.add_f64(DetMath::dist(v, r));
        h.add_f64(DetMath::dot(v, r));
        h.add_f64(DetMath::angle(r));
        // The shifts mix magnitudes: at i = 15 the first value is within about 32768 and the
        // second within about 8.4 million, while at i = 0 both span the full range. Right shifts
        // of negative values keep the sign.
        const int64_t ia = args.next_int() >> (i & 15);  // drawn in order: argument
        const int64_t ib = args.next_int() >> (i & 7);   // order is unspecified
        h.add_i64(DetMath::hypot16(ia, ib));
    }
    // Chained use: each result feeds the next call, the way movement code does.
    double x = 0.1;
    Vec2 p{3.0f, -2.0f};
    for (int i = 0; i < 100000; ++i) {
        // The wrap keeps x within 10 of zero, and the rescaling below sets p back to length 17.5
        // each round. The chain can therefore run 100000 times without growing away, and a single
        // differing bit is carried into the later rounds.
        x = DetMath::wrapf(x + DetMath::sin(x * 3.1) * 2.7 + DetMath::atan2(p.y, p.x), -10.0, 10.0);
        p = DetMath::rotated(DetMath::norm(p), x);
        p = Vec2{p.x * 17.5f, p.y * 17.5f};
        h.add_f64(x);
        h.add_f64(p.x);
        h.add_f64(p.y);
    }
    return h.value();
}

// Both bounded rules, with powers of two and other bounds, over several
// seeds and far past the first 256-word block.
uint64_t probe_isaac() {
    ProbeHash h;
    // The loop below indexes this table modulo 14, so a change in its length has to be made there
    // too.
    static constexpr int32_t BOUNDS[] = {1, 2, 3, 7, 8, 64, 100, 255, 256, 1000, 1024, 65536, 99991, 1 << 30};
    // The seeds include zero, a negative one and one too large for a signed 32-bit integer.
    for (int64_t seed : {int64_t{0}, int64_t{1}, int64_t{12345}, int64_t{-7}, int64_t{4000000000}}) {
        for (int64_t salt : {int64_t{-1}, int64_t{-2}, int64_t{-7}}) {
            ClassicRNG rng(seed, salt);
            for (int i = 0; i < 3000; ++i) {
                const int32_t bound = BOUNDS[i % 14];
                // The three calls share one generator. If one of the bounded rules used up a
                // different number of words, every value after it would change as well.
                h.add_i64(rng.next_int());
                h.add_i64(rng.next_bounded(bound));
                h.add_i64(rng.next_bounded_fast(bound));
            }
        }
    }
    return h.value();
}

// A generated landscape: rolling ground of two colours over empty sky, with
// dark outline cells along the surface for the hollow pass.
std::shared_ptr<Image> probe_picture(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    ClassicRNG rng(777, -1);
    int ground = h / 2;
    for (int x = 0; x < w; ++x) {
        // The surface moves by at most 3 pixels per column; at height 390 it stays between rows 97
        // and 382.
        ground = std::clamp(ground + rng.next_bounded(7) - 3, h / 4, h - 8);
        for (int y = ground; y < h; ++y) {
            const bool edge = y < ground + 2;
            // The shade is drawn for outline cells as well, so the number of draws in a column
            // depends only on its ground height. Those draws come before the next column's step,
            // which ties the whole landscape to one sequence.
            const uint8_t shade = static_cast<uint8_t>(rng.next_bounded_fast(64));
            // The outline is two rows deep, with red 0 or 1. Below it, rows divisible by 97 get
            // alpha 254 instead of 255, so the picture holds ground that is not quite opaque.
            const Color8 c = edge ? Color8{static_cast<uint8_t>(shade & 1), 0, 0, 255}
                                  : Color8{static_cast<uint8_t>(90 + shade), 140, 60, static_cast<uint8_t>(y % 97 == 0 ? 254 : 255)};
            img->set_pixel(x, y, c);
        }
    }
    return img;
}

// Digs, builds and stamps driven by ISAAC draws, with queries between them;
// the hash takes every changed-tile list, every query answer and the final
// picture bytes.
uint64_t probe_terrain() {
    ProbeHash h;
    constexpr int W = 700, H = 390;
    PixelTerrain terrain;
    // Connected before the picture is loaded, so any list flushed during loading is hashed too.
    // The lambda refers to h, which is declared before the terrain and so outlives it.
    terrain.chunks_flushed.connect([&h](const std::vector<Vec2i>& keys) {
        h.add_i64(static_cast<int64_t>(keys.size()));
        // Packs a key into one number: (2, 5) becomes 2005. Keys stay distinct as long as y is
        // between 0 and 999.
        for (const Vec2i& k : keys) h.add_i64(int64_t{k.x} * 1000 + k.y);
    });
    terrain.init_from_image(probe_picture(W, H));

    Image stamp(33, 21);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 33; ++x) {
            // The alpha runs through many levels: row 0 and column 0 are fully transparent, and
            // the cell at (5, 4) gets 260 & 255 = 4.
            stamp.set_pixel(x, y, Color8{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), 200,
                                         static_cast<uint8_t>((x * y * 13) & 255)});
        }
    }
    Bitmap mask(17, 9);
    for (int y = 0; y < 9; ++y) {
        // Every third diagonal is left clear, so erasing with this mask leaves stripes standing.
        for (int x = 0; x < 17; ++x) mask.set_bit(x, y, (x + y) % 3 != 0);
    }

    ClassicRNG rng(2024, -3);
    // For a span of 700 the results run from -39.63 to 739.37, so edits also land across and
    // beyond the edges of the map.
    auto coord = [&rng](int span) { return static_cast<float>(rng.next_bounded(span + 80) - 40) + 0.37f; };
    for (int i = 0; i < 600; ++i) {
        // A braced list is evaluated from left to right, so draws may stand inside it; in call
        // arguments their order would be open.
        const Vec2 at{coord(W), coord(H)};
        const ColorF color{rng.next_bounded(256) / 255.0f, 0.25f, 0.75f, i % 5 == 0 ? 254.0f / 255.0f : 1.0f};
        // Every draw into its own variable: argument order is unspecified.
        const int kind = rng.next_bounded(9);
        const int a = rng.next_bounded(600);
        const int b = rng.next_bounded(60);
        const int c = rng.next_bounded(4);
        switch (kind) {
            // Digs take three of the nine kinds and use a real radius up to 59.9. The shapes below
            // divide in integers, so a = 19 gives a circle of radius 0 and a rectangle of height
            // 0.
            case 0: case 1: case 2: terrain.destroy_circle(at, a / 10.0); break;
            case 3: terrain.create_circle(at, a / 20, color); break;
            case 4: terrain.create_rectangle(at, b, a / 20, color); break;
            case 5: terrain.create_triangle(at, b, 1 + a / 15, color); break;
            case 6: terrain.create_castle(at, 20 + b, 10 + a / 15, 1 + c, color); break;
            // The scale runs from 0.25 to 3.0 in quarter steps.
            case 7: terrain.stamp_image(&stamp, at, 0.25 + (a % 12) * 0.25); break;
            default:
                // Kind 8 alternates by round, stamping on even i and erasing on odd. The cast
                // drops the fraction towards zero, so -39.63 becomes -39.
                if (i % 2 == 0) {
                    terrain.stamp_image_at(&stamp, Vec2i{static_cast<int>(at.x), static_cast<int>(at.y)});
                } else {
                    terrain.erase_mask(&mask, Vec2i{static_cast<int>(at.x), static_cast<int>(at.y)});
                }
        }
        // The query point is always inside the picture, but the rectangles and circles around it
        // can reach past the edge.
        const int qx = rng.next_bounded(W);
        const int qy = rng.next_bounded(H);
        const Vec2 n = terrain.get_surface_normal(qx, qy);
        h.add_f64(n.x);
        h.add_f64(n.y);
        h.add_i64(terrain.find_surface_y_px(qx));
        h.add_i64(terrain.count_solid_rect_fill(qx, qy, 14, 22, 2));
        h.add_i64(terrain.is_solid_rect_fill(qx, qy, 14, 22, 4) ? 1 : 0);
        h.add_i64(terrain.is_solid_circle(qx, qy, 3 + i % 20) ? 1 : 0);
    }
    // Hollowing changes the picture in place, so it waits until the last query has been answered.
    // The bytes hashed below therefore include its result.
    PixelTerrain::hollow_image(*terrain.terrain_image);
    const Image& img = *terrain.terrain_image;
    h.add_i64(DetHasher::hash_bytes(std::span<const uint8_t>(img.data(), img.byte_size())));
    return h.value();
}

// Units as pixel bodies: twelve units drift with real positions, digs cut
// holes in them, the tick's restamp drops holes of those that moved, and
// point tests read bodies and holes.
class ProbeMover : public MoverSurface {
public:
    // The surface does no moving of its own: the radius is set once per unit and the airborne flag
    // by the probe's loop. Without a tower shape, the body depends on the radius and size alone.
    double radius() const override { return r; }
    bool has_tower_shape() const override { return false; }
    bool tower_holds(double, double) const override { return false; }
    bool ran_airborne() const override { return airborne; }
    // The flag stays up until someone calls this or the loop overwrites it on the next tick.
    void clear_ran_airborne() override { airborne = false; }
    double r = 16.0;
    bool airborne = false;
};

class ProbeUnit : public UnitSurface {
public:
    uint64_t unit_id() const override { return id; }
    Vec2 position() const override { return pos; }
    // Empty for the six players; only the creatures get a size.
    std::optional<int> creature_size() const override { return size; }
    MoverSurface* mover() const override { return &mov; }
    bool sinking() const override { return false; }
    bool sunk() const override { return false; }
    bool void_faded() const override { return false; }
    std::string unit_name() const override { return "unit"; }
    uint64_t id = 0;
    Vec2 pos;
    std::optional<int> size;
    // Mutable because mover() is const yet hands out a pointer through which the flag can be
    // cleared.
    mutable ProbeMover mov;
};

class ProbeMatch : public MatchSurface {
public:
    int seat_count() const override { return 6; }
    // One array backs both lists: seats 0 to 5 are units 0 to 5, and creature i is unit 6 + i.
    UnitSurface* player(int seat) const override { return &units[static_cast<size_t>(seat)]; }
    // Seat 4 counts as dead for the whole run, so the mask is also tested with a player that is
    // present but dead.
    bool player_dead(int seat) const override { return seat == 4; }
    size_t creature_count() const override { return 6; }
    UnitSurface* creature(size_t i) const override { return &units[6 + i]; }
    int64_t sim_frame() const override { return frame; }
    mutable std::array<ProbeUnit, 12> units;
    int64_t frame = 0;
};

uint64_t probe_unitmask() {
    ProbeHash h;
    ProbeMatch match;
    for (size_t i = 0; i < match.units.size(); ++i) {
        ProbeUnit& u = match.units[i];
        // Ids start at 1, so a hit never hashes as 0, and a miss adds -1.
        u.id = i + 1;
        u.pos = Vec2{40.0f + 55.3f * static_cast<float>(i), 200.0f + 7.1f * static_cast<float>(i % 3)};
        // Creature sizes run from 56 for unit 6 to 86 for unit 11.
        if (i >= 6) u.size = 20 + static_cast<int>(i) * 6;
        u.mov.r = 10.0 + static_cast<double>(i);
    }
    SimWorld world;
    UnitMask& mask = world.unit_mask();
    mask.set_game(&match);
    ClassicRNG rng(99, -5);
    for (int tick = 0; tick < 3000; ++tick) {
        // The frame number is raised before the restamp, so the mask sees the new tick. The
        // restamp then deals with the movement made in the tick before, ahead of new moves and
        // digs.
        match.frame = tick;
        mask.restamp_moved();
        for (size_t i = 0; i < match.units.size(); ++i) {
            ProbeUnit& u = match.units[i];
            // Drawn for every unit, moved or not. On 0 the unit drifts by up to 1.3 across and 0.7
            // down or up; on 1 it is marked airborne, but only in every seventh tick, and any
            // other value clears the mark.
            const int step = rng.next_bounded(5);
            if (step == 0) {
                const double a = static_cast<double>(tick) * 0.05 + static_cast<double>(i);
                u.pos = DetMath::make(u.pos.x + DetMath::cos(a) * 1.3, u.pos.y + DetMath::sin(a) * 0.7);
            }
            u.mov.airborne = step == 1 && (tick % 7) == 0;
        }
        const int dx = rng.next_bounded(760);
        const int dy = rng.next_bounded(120);
        const int r = rng.next_bounded(40);
        // Digs spread from x -30.5 to 728.5 and y 150.25 to 269.25, around the band where the
        // units stand. The radius can be 0.
        mask.dug(&match, Vec2{static_cast<float>(dx) - 30.5f, static_cast<float>(dy) + 150.25f}, r);
        // Gathered after this tick's moves and dig and shared by the eight tests below, during
        // which nothing moves.
        const UnitMask::Bodies bodies = UnitMask::discs(match);
        for (int q = 0; q < 8; ++q) {
            const int qx = rng.next_bounded(720);
            const int qy = rng.next_bounded(90);
            const double x = static_cast<double>(qx) + 0.5, y = static_cast<double>(qy) + 160.0;
            // The same point is asked in two ways, through the gathered bodies and through the
            // match itself, and both answers are hashed.
            h.add_i64(mask.solid(bodies, x, y) ? 1 : 0);
            const UnitSurface* hit = mask.unit_at(match, x, y);
            h.add_i64(hit != nullptr ? static_cast<int64_t>(hit->unit_id()) : -1);
        }
        for (const ProbeUnit& u : match.units) h.add_i64(mask.has_holes(u) ? 1 : 0);
    }
    // Takes back the pointer given above, so the mask does not keep the address of the local
    // match.
    mask.set_game(nullptr);
    return h.value();
}

}  // namespace
}  // namespace qel

int main() {
    // These five results are kept because the combined line needs them again after their own lines
    // are printed.
    const uint64_t detmath = qel::probe_detmath();
    const uint64_t isaac = qel::probe_isaac();
    const uint64_t terrain = qel::probe_terrain();
    const uint64_t unitmask = qel::probe_unitmask();
    const uint64_t mover = qel::probe_mover();
    std::printf("detmath %016" PRIx64 "\n", detmath);
    std::printf("isaac %016" PRIx64 "\n", isaac);
    std::printf("terrain %016" PRIx64 "\n", terrain);
    std::printf("unitmask %016" PRIx64 "\n", unitmask);
    std::printf("mover %016" PRIx64 "\n", mover);
    // The order of the list is part of the result. Only these five areas enter the combined value;
    // the ones printed further down stand on their own lines, so comparing the probe line alone
    // does not cover them.
    const int64_t all = qel::DetHasher::hash_ints(
        {static_cast<int64_t>(detmath), static_cast<int64_t>(isaac), static_cast<int64_t>(terrain),
         static_cast<int64_t>(unitmask), static_cast<int64_t>(mover)});
    std::printf("probe %016" PRIx64 "\n", static_cast<uint64_t>(all));
    // The arena builds log as they go; only the hash lines belong in the output.
    qel::Log::set_console(false);
    for (const std::string& line : qel::world_probe_lines(QEL_CONTENT_DIR)) std::printf("%s\n", line.c_str());
    // Each probe finishes before the next begins. Several of them fill and empty the process-wide
    // spell loader and registries, so they must not run side by side.
    std::printf("units %016" PRIx64 "\n", qel::probe_units());
    std::printf("minions %016" PRIx64 "\n", qel::probe_minions());
    std::printf("combat %016" PRIx64 "\n", qel::probe_combat(QEL_CONTENT_DIR));
    std::printf("match %016" PRIx64 "\n", qel::probe_match());
    std::printf("mapevents %016" PRIx64 "\n", qel::probe_map_events(QEL_CONTENT_DIR));
    std::printf("lasting %016" PRIx64 "\n", qel::probe_lasting());
    std::printf("spells %016" PRIx64 "\n", qel::probe_spells(QEL_CONTENT_DIR));
    std::printf("panels %016" PRIx64 "\n", qel::probe_panels(QEL_CONTENT_DIR));
    std::printf("placements %016" PRIx64 "\n", qel::probe_placements());
    std::printf("bots %016" PRIx64 "\n", qel::probe_bots(QEL_CONTENT_DIR));
    std::printf("emitters %016" PRIx64 "\n", qel::probe_emitters(QEL_CONTENT_DIR));
    std::printf("settling %016" PRIx64 "\n", qel::probe_settling(QEL_CONTENT_DIR));
    std::printf("gamelasting %016" PRIx64 "\n", qel::probe_game_lasting(QEL_CONTENT_DIR));
    std::printf("resim %016" PRIx64 "\n", qel::probe_resim_log(QEL_DUEL_RECORD));
    std::printf("fields %016" PRIx64 "\n", qel::probe_fields());
    std::printf("practice %016" PRIx64 "\n", qel::probe_practice(QEL_CONTENT_DIR));
    std::printf("uniteffects %016" PRIx64 "\n", qel::probe_unit_effects(QEL_CONTENT_DIR));
    std::printf("flameform %016" PRIx64 "\n", qel::probe_flame_form(QEL_CONTENT_DIR));
    std::printf("childshots %016" PRIx64 "\n", qel::probe_child_shots());
    std::printf("casting %016" PRIx64 "\n", qel::probe_casting(QEL_CONTENT_DIR));
    std::printf("drafts %016" PRIx64 "\n", qel::probe_drafts(QEL_CONTENT_DIR));
    std::printf("mapstrikes %016" PRIx64 "\n", qel::probe_map_strikes(QEL_CONTENT_DIR));
    std::printf("shothooks %016" PRIx64 "\n", qel::probe_shot_hooks(QEL_CONTENT_DIR));
    return 0;
}

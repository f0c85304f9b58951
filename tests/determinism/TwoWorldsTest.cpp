// Two simulations in one process must not see each other: the same scripted
// scene run in two worlds, interleaved tick by tick or one after the other,
// gives the same hash, and a world beside another with a different script
// gives the hash it gets alone.
//
// The scene touches every part of a world's state: digs into the terrain
// (which cut holes in the units through the world's mask), bodies of each
// kind walking, jumping, flying and falling in its registry, draws from its
// shared sequence, and an input sample applied every tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/TowerShape.h"
#include "core/UnitSurface.h"
#include "platform/det/DetHasher.h"
#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"

namespace qel {
namespace {

constexpr int W = 640;
constexpr int H = 360;
// The constructor of Scene sets up bodies by fixed index up to 5, so this can't go below 6.
constexpr int BODIES = 6;
// 480 ticks of a sixtieth of a second are 8 simulated seconds.
constexpr int TICKS = 480;
constexpr double TICK_60 = 1.0 / 60.0;

// A unit as the mask sees it: where its mover is drawn, its mover's face.
class SceneUnit : public UnitSurface {
public:
    // Keeps a reference, so the mover must outlive the unit.
    SceneUnit(uint64_t id, PixelMover& mover) : _id(id), _mover(mover) {}
    uint64_t unit_id() const override { return _id; }
    Vec2 position() const override { return DetMath::make(_mover.get_visual_x(), _mover.get_visual_y()); }
    std::optional<int> creature_size() const override { return std::nullopt; }
    MoverSurface* mover() const override { return _mover.surface(); }
    bool sinking() const override { return false; }
    bool sunk() const override { return false; }
    bool void_faded() const override { return false; }
    std::string unit_name() const override { return "unit"; }

private:
    uint64_t _id;
    PixelMover& _mover;
};

// Lists the units for the mask but owns none of them; the pointers stay good as long as the Scene
// does.
class SceneMatch : public MatchSurface {
public:
    int seat_count() const override { return static_cast<int>(seats.size()); }
    // The seat isn't checked, so callers must stay below seat_count().
    UnitSurface* player(int seat) const override { return seats[static_cast<size_t>(seat)]; }
    bool player_dead(int) const override { return false; }
    size_t creature_count() const override { return minions.size(); }
    UnitSurface* creature(size_t i) const override { return minions[i]; }
    int64_t sim_frame() const override { return frame; }
    std::vector<UnitSurface*> seats;
    std::vector<UnitSurface*> minions;
    int64_t frame = 0;
};

std::shared_ptr<Image> landscape(uint64_t seed) {
    auto img = std::make_shared<Image>(W, H);
    Pcg32 rng(seed);
    int ground = H / 2;
    const Color8 land{120, 140, 70, 255};
    for (int x = 0; x < W; ++x) {
        // Each column moves the ground by -3 to 3 pixels, as bounded(7) gives 0 to 6. The clamp
        // keeps it between rows 120 and 310, so it neither climbs to the bodies' starting height
        // nor sinks into the floor strip.
        ground = std::clamp(ground + static_cast<int>(rng.bounded(7)) - 3, H / 3, H - 50);
        img->fill_rect({x, ground, 1, H - ground}, land);
    }
    // Walls of 8 pixels on both sides and a floor of 30 close the arena. The ledge drawn last
    // spans columns 60 to 239, below the starting points of the first two bodies at 70 and 165.
    img->fill_rect({0, 0, 8, H}, land);
    img->fill_rect({W - 8, 0, 8, H}, land);
    img->fill_rect({0, H - 30, W, 30}, land);
    img->fill_rect({60, 70, 180, 20}, land);
    return img;
}

class Scene {
public:
    explicit Scene(uint64_t seed) : _seed(seed), _script(seed, 7) {
        world.set_terrain(std::make_unique<PixelTerrain>());
        world.terrain()->init_from_image(landscape(seed));
        world.input().set_arena_size(W, H);
        world.unit_mask().set_game(&_match);

        Image tower_picture(20, 40);
        tower_picture.fill_rect({2, 0, 16, 40}, Color8{180, 180, 190, 255});
        const TowerShapePtr tower = TowerShape::for_texture(tower_picture);
        for (int i = 0; i < BODIES; ++i) {
            auto m = std::make_unique<PixelMover>();
            m->init(world, i == 4 ? 24 : 16);
            m->set_position(70.0 + 95.0 * i, 40.0);
            _units.push_back(std::make_unique<SceneUnit>(static_cast<uint64_t>(i + 1), *m));
            (i < 3 ? _match.seats : _match.minions).push_back(_units.back().get());
            // Moving the owning pointer doesn't move the mover itself, so the reference the unit
            // took above stays valid.
            _movers.push_back(std::move(m));
        }
        // Gives the bodies different kinds of movement: one flies, one is a tower by size, one a
        // tower by picture, and one has a water floor at row 320. This waits for the loop to end
        // because the movers must exist first.
        _movers[2]->flight_mode = true;
        _movers[3]->set_tower_shape(18, 36);
        _movers[5]->set_tower_mask(tower);
        _movers[1]->water_floor_y = H - 40.0;
        // Opens the list that finish() closes; what each tick adds to the hash goes in between.
        _h.begin_list();
    }

    void tick(int t) {
        _match.frame = t;
        SharedSequence& random = world.shared_random();
        // Reseeding from the seed and the tick makes each tick's draws independent of how many
        // were taken in the ticks before.
        random.reseed(static_cast<uint64_t>(DetHasher::hash_ints({static_cast<int64_t>(_seed), t})));
        world.unit_mask().restamp_moved();
        // The sample is built before it is applied, and that order matters: without a click it
        // reads the pointer still held from the previous tick.
        world.input().apply(_sample());

        const SimInput& in = world.input();
        for (size_t i = 0; i < _movers.size(); ++i) {
            PixelMover& m = *_movers[i];
            // Both draws are taken before any branch, so the action chosen here doesn't itself
            // shift the draws of the next bodies.
            const double what = DetMath::randf_range(random, 0.0, 40.0);
            const double a = DetMath::randf_range(random, -4.0, 4.0);
            // The draw from 0 to 40 picks the action by bands: on the ground, below 12 walks, up
            // to 16 stops, up to 17 jumps and up to 18 knocks. A body in the air falls through to
            // the next band that fits, so 5 stops its walk and 16.5 knocks it unless it is already
            // knocked. A flier steers below 8, about one tick in five.
            if (m.flight_mode) {
                if (what < 8) {
                    m.vel_x = std::clamp(m.vel_x + a * 0.5, -5.0, 5.0);
                    m.vel_y = std::clamp(m.vel_y - 0.75, -5.0, 5.0);
                }
            } else if (i == 0 && (in.is_action_pressed("move_left") || in.is_action_pressed("move_right"))) {
                if (m.on_ground || m.frozen) m.walk(in.is_action_pressed("move_left") ? -1 : 1, 1);
            } else if (what < 12 && (m.on_ground || m.frozen)) {
                m.walk(a < 0 ? -1 : 1, 1);
            } else if (what < 16) {
                m.stop_walk();
            } else if (what < 17 && (m.on_ground || m.frozen)) {
                m.jump(a, 5.0);
            } else if (what < 18 && !m.knocked) {
                m.knock(a, -3.0);
            }
            m.update(TICK_60);
        }
        if (in.world_click()) {
            // The click digs where the pointer is; the dig reaches the units'
            // holes through this world's terrain.
            const Vec2 p = in.mouse();
            // The radius runs through 18 to 22 with the tick, so the holes differ in size.
            world.terrain()->destroy_circle(p, 18.0 + (t % 5));
            // The dig may have taken the ground from under any body, so all are asked, not just
            // the one beside the click.
            for (auto& m : _movers) m->check_should_fall();
        }
        _hash_tick();
    }

    // Call once, after the last tick, as it closes the list. The whole terrain picture goes in
    // here, so a stray dig shows even where no body ever touched it.
    uint64_t finish() {
        const Image& img = *world.terrain()->terrain_image;
        _h.add_int(DetHasher::hash_bytes(std::span<const uint8_t>(img.data(), img.byte_size())));
        _h.end_list();
        return static_cast<uint64_t>(_h.finish());
    }

    // Declared first and so destroyed last, after the movers that were set up with it.
    SimWorld world;

private:
    // The script's sample for this tick: the first unit walks on held keys,
    // and a click now and then digs beside a unit.
    InputSample _sample() {
        InputSample s;
        // Keys are drawn anew each tick: 1 in 8 walks left, 1 in 8 right, and otherwise nothing is
        // held.
        const uint32_t keys = _script.bounded(8);
        if (keys == 1) s.held = SimInput::_bit("move_left");
        if (keys == 2) s.held = SimInput::_bit("move_right");
        // A click comes about once in 12 ticks, some 40 over a full run.
        if (_script.bounded(12) == 0) {
            s.pressed = SimInput::FIRE;
            const PixelMover& target = *_movers[_script.bounded(BODIES)];
            // The position is cut to a whole pixel before the offset is added: 70.6 with a draw of
            // -5 gives 65. Since the aim follows a body, a body that strays also moves the later
            // digs, and the difference grows.
            s.pointer_x = static_cast<double>(static_cast<int64_t>(target.pos_x) + _script.range_int(-20, 20));
            s.pointer_y = static_cast<double>(static_cast<int64_t>(target.pos_y) + _script.range_int(-10, 30));
        } else {
            s.pointer_x = world.input().mouse().x;
            s.pointer_y = world.input().mouse().y;
        }
        if (_script.bounded(30) == 0) s.commands.push_back(SampleCommand{"skip", {}});
        return s;
    }

    void _hash_tick() {
        for (const auto& m : _movers) {
            // The exact bits are hashed, so even a difference in the last digit of a double
            // counts.
            _h.add_int(std::bit_cast<int64_t>(m->pos_x));
            _h.add_int(std::bit_cast<int64_t>(m->pos_y));
            _h.add_int(std::bit_cast<int64_t>(m->vel_x));
            _h.add_int(std::bit_cast<int64_t>(m->vel_y));
            // Each flag has its own bit, so frozen and on the ground together give 3 and no two
            // combinations share a number.
            _h.add_int((m->frozen ? 1 : 0) | (m->on_ground ? 2 : 0) | (m->knocked ? 4 : 0) | (m->_is_jump ? 8 : 0));
        }
        const UnitMask& mask = world.unit_mask();
        // The order of the records goes into the hash too, so it must be the same from run to run.
        for (const auto& [id, rec] : mask.records()) {
            _h.add_int(static_cast<int64_t>(id));
            _h.add_int(rec.at.x);
            _h.add_int(rec.at.y);
            _h.add_int(static_cast<int64_t>(rec.cells.size()));
        }
        const UnitMask::Bodies bodies = UnitMask::discs(_match);
        // Asks the mask at six fixed points from (40, 150) to (515, 200), so its answers are
        // compared and not just its records.
        for (int q = 0; q < 6; ++q) {
            const double x = 40.0 + 95.0 * q, y = 150.0 + 10.0 * q;
            _h.add_int(mask.solid(bodies, x, y) ? 1 : 0);
        }
        const SimInput& in = world.input();
        _h.add_int(in.held());
        _h.add_int(std::bit_cast<int32_t>(in.mouse().x));
        _h.add_int(static_cast<int64_t>(in.commands().size()));
        // Draws once more to bring the state of the shared sequence into the hash. The reseed at
        // the next tick keeps this extra draw from affecting the scene.
        _h.add_int(std::bit_cast<int64_t>(DetMath::randf_range(world.shared_random(), 0.0, 1.0)));
    }

    uint64_t _seed;
    Pcg32 _script;
    SceneMatch _match;
    std::vector<std::unique_ptr<PixelMover>> _movers;
    std::vector<std::unique_ptr<SceneUnit>> _units;
    DetHasher _h;
};

// The world is gone when this returns, so a second call can only differ through something kept
// outside it.
uint64_t run_alone(uint64_t seed) {
    Scene s(seed);
    for (int t = 0; t < TICKS; ++t) s.tick(t);
    return s.finish();
}

TEST(TwoWorlds, SameSceneSideBySideAndOneAfterTheOther) {
    const uint64_t first = run_alone(11);
    const uint64_t second = run_alone(11);
    EXPECT_EQ(first, second) << "one after the other";

    Scene a(11), b(11);
    for (int t = 0; t < TICKS; ++t) {
        a.tick(t);
        b.tick(t);
    }
    EXPECT_EQ(a.finish(), first) << "interleaved tick by tick";
    EXPECT_EQ(b.finish(), first);
}

TEST(TwoWorlds, DifferentScriptsDoNotLeakIntoEachOther) {
    const uint64_t alone_a = run_alone(11);
    const uint64_t alone_b = run_alone(12);
    ASSERT_NE(alone_a, alone_b) << "the scripts must differ for the test to mean anything";

    Scene a(11), b(12);
    for (int t = 0; t < TICKS; ++t) {
        b.tick(t);  // b runs first in each tick: any leak would reach a
        a.tick(t);
    }
    EXPECT_EQ(a.finish(), alone_a);
    EXPECT_EQ(b.finish(), alone_b);
    // Each world must list its own six movers. A registry shared by both would hold twelve.
    EXPECT_EQ(a.world._all_movers().size(), static_cast<size_t>(BODIES));
    EXPECT_EQ(b.world._all_movers().size(), static_cast<size_t>(BODIES));
}

// The scene must exercise what it claims to, or equal hashes prove nothing.
TEST(TwoWorlds, SceneDigsHolesAndMovesEveryBody) {
    Scene s(11);
    bool holed = false;
    std::array<double, BODIES> start{};
    for (int i = 0; i < BODIES; ++i) start[static_cast<size_t>(i)] = s.world._all_movers()[static_cast<size_t>(i)]->pos_x;
    for (int t = 0; t < TICKS; ++t) {
        s.tick(t);
        // Looked at after each tick, since the records at the end needn't show what was there
        // before.
        holed = holed || !s.world.unit_mask().records().empty();
    }
    EXPECT_TRUE(holed);
    int moved = 0;
    // Only sideways movement counts, and each comparison adds 0 or 1, so at least five of the six
    // bodies must end in another column position than they started.
    for (int i = 0; i < BODIES; ++i) moved += s.world._all_movers()[static_cast<size_t>(i)]->pos_x != start[static_cast<size_t>(i)];
    EXPECT_GE(moved, BODIES - 1) << "a silhouette may only fall";
}

}  // namespace
}  // namespace qel

/*
 * Drives the headless match directly to pin down its shared draws, aim clamp, core views, sound
 * log and network steering. The tests that move a wendrel add it, give its seat control and settle
 * it before they tick input samples. Draws and steered positions are compared with fixed numbers,
 * so a change in the order of draws or in the steering step shows up here.
 */
#include <gtest/gtest.h>

#include "platform/det/DetHasher.h"
#include "units/UnitFixture.h"

namespace qel {

using test::Sample;

TEST(UnitMatch, FourSharedDrawsFromTheTickSeed) {
    HeadlessMatch m(test::flat_arena(200, 200, 150), 12345);
    m.tick(test::idle());
    // The driver reseeded from the hash of [12345, 0]; the unit tick drew nothing.
    Pcg32 ref(static_cast<uint64_t>(DetHasher::hash_ints({12345, 0})));
    // Compared before the four draws below, because each of them moves this same generator on; the
    // exact values also depend on the order of the calls.
    EXPECT_TRUE(m.world().shared_random().generator == ref);
    const uint32_t d = m.shared_u32();
    const double r = m.shared_randf();
    const int64_t k = m.shared_range_int(1, 6);
    const double f = m.randf_range(-2.0, 2.0);
    EXPECT_EQ(d, 0xb68ac482u);
    EXPECT_EQ(r, 0x1.f5403c3p-2);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(f, -0x1.78feb9p-5);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

// For spell 127 a steep aim snaps to 64 on both axes and keeps its signs: (10, -50) becomes (64,
// -64), while the flatter (50, -10) passes unchanged. An x of 0 counts as left.
TEST(UnitMatch, AimClampOnlyForItsSpells) {
    HeadlessMatch m(nullptr, 1);
    auto s = std::make_shared<Spell>();
    s->spell_id = 127;
    EXPECT_EQ(m.aim_clamp(s.get(), Vec2{10, -50}), (Vec2{64, -64}));
    EXPECT_EQ(m.aim_clamp(s.get(), Vec2{-10, 50}), (Vec2{-64, 64}));
    EXPECT_EQ(m.aim_clamp(s.get(), Vec2{50, -10}), (Vec2{50, -10}));
    EXPECT_EQ(m.aim_clamp(s.get(), Vec2{0, -50}), (Vec2{-64, -64})) << "straight up leans left";
    EXPECT_EQ(m.aim_clamp(s.get(), Vec2{0, 50}), (Vec2{-64, 64}));
    s->spell_id = 10;
    EXPECT_EQ(m.aim_clamp(s.get(), Vec2{10, -50}), (Vec2{10, -50}));
    EXPECT_EQ(m.aim_clamp(nullptr, Vec2{10, -50}), (Vec2{10, -50}));
}

TEST(UnitMatch, CoreViewsSeeTheWendrels) {
    HeadlessMatch m(test::flat_arena(200, 200, 150), 1);
    Player& p = m.add_player(Vec2{100.0f, 150.0f});
    EXPECT_EQ(m.match_surface().seat_count(), 1);
    EXPECT_EQ(m.match_surface().player(0), &p.unit_surface());
    EXPECT_EQ(m.match_surface().player(1), nullptr);
    EXPECT_EQ(m.riding_match().player(0), &p.riding());
    EXPECT_EQ(p.unit_surface().mover(), p.mover->surface());
    EXPECT_EQ(p.riding().character_size(), 32);
    // The point lies 16 above the feet at 150, half the character size of 32, so it falls on the
    // body.
    EXPECT_EQ(m.world().unit_mask().unit_at(m.match_surface(), 100.0, 134.0), &p.unit_surface());
}

TEST(UnitMatch, SoundLogTakesBaseNames) {
    struct BankMatch : HeadlessMatch {
        BankMatch() : HeadlessMatch(test::flat_arena(200, 200, 150), 1) {}
        OptSound unit_sound(int id) const override {
            // Only the high jump gets a sound here, so the later long jump must leave the log at
            // one entry.
            if (id == Player::JUMP_UPWARDS_SOUND) return SoundRef{"Audio/Unit/jump_up.wav", 0.5};
            return std::nullopt;
        }
        void play_sound(const SoundRef& s, Vec2) override { played.push_back(s.path); }
        std::vector<std::string> played;
    } m;
    m.sound_log_on = true;
    Player& p = m.add_player(Vec2{100.0f, 150.0f});
    m.give_control(0);
    test::settle(m);
    m.tick(Sample().press("high_jump"));
    ASSERT_EQ(m.sound_log.size(), 1u);
    EXPECT_EQ(m.sound_log[0], "jump_up");
    EXPECT_EQ(m.played.size(), 1u);
    test::settle(m);
    m.tick(Sample().press("long_jump"));
    EXPECT_EQ(m.sound_log.size(), 1u);
    EXPECT_FALSE(p.long_jump_sound.has_value());
}

TEST(UnitMatch, ReplaySteeringClosesAQuarterOfTheWayEachTick) {
    HeadlessMatch m(test::flat_arena(400, 200, 150), 1);
    Player& p = m.add_player(Vec2{100.0f, 150.0f});
    m.give_control(0);
    test::settle(m);
    p.is_network_controlled = true;
    const Vec2 start = p.position;
    p.set_network_position(Vec2{start.x + 40.0f, start.y});
    m.tick(Sample().hold("move_right"));
    // The gap starts at 40 and a quarter of the rest is closed per tick: 10, then 30 / 4 = 7.5,
    // which makes 17.5. The held key adds no step of its own.
    EXPECT_FLOAT_EQ(p.position.x, start.x + 10.0f);
    m.tick(test::idle());
    EXPECT_FLOAT_EQ(p.position.x, start.x + 17.5f);
    EXPECT_EQ(p.mover->pos_x, static_cast<double>(p.position.x));
    p.update_draw_position(0.5, 60.0);
    EXPECT_EQ(p.draw_position, p.position);
}

}  // namespace qel

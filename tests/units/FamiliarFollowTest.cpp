/*
 * Pins how five kinds of familiar trail their owner. One test walks an owner along a scripted
 * route in a headless match and hashes the places shown; the other takes a single follow step by
 * hand and checks its integer arithmetic and counters.
 */
#include <gtest/gtest.h>

#include "platform/det/DetHasher.h"
#include "units/UnitFixture.h"

namespace qel {

using test::Sample;

namespace {

SpellList book(int b) {
    SpellList out;
    // Book 1 thus holds the ids 12 to 23.
    for (int id = b * 12; id < b * 12 + 12; ++id) {
        auto s = std::make_shared<Spell>();
        s->spell_id = id;
        out.push_back(s);
    }
    return out;
}

// The owner walks right over a stepped floor, stands, then walks back; every
// follow step's `shown` goes into the hash.
int64_t follow_hash(int b) {
    HeadlessMatch m(test::flat_arena(640, 300, 220, 260, 24, 3), 4);
    Player& p = m.add_player(Vec2{200.0f, 220.0f}, book(b));
    Familiars& f = m.make_familiars();
    m.give_control(0);
    test::settle(m);
    f.do_charge(p);
    f.do_charge(p);
    DetHasher h;
    h.begin_list();
    int64_t last = f.sim_counter;
    for (int i = 0; i < 480; ++i) {
        const char* key = i < 180 ? "move_right" : (i < 330 ? "" : "move_left");
        m.tick(*key ? Sample().hold(key) : Sample());
        // A changed sim_counter marks a follow step, so ticks without one add nothing. A familiar
        // with no place adds -1 twice, so vanishing changes the hash too.
        if (f.sim_counter != last) {
            last = f.sim_counter;
            const auto& s = *f.state_of(0);
            h.add_int(s.shown ? s.shown->x : -1).add_int(s.shown ? s.shown->y : -1);
        }
    }
    h.end_list();
    return h.finish();
}

}  // namespace

TEST(FamiliarFollow, PinnedWalksOfEachKind) {
    struct Case {
        const char* name;
        int book;
        uint64_t expected;
    } cases[] = {
        {"harpy flies behind", 1, 0xada4c7ac22fa651bULL},
        {"pet rock walks the ground", 2, 0x7d5baa6132ed7e43ULL},
        {"storm cloud appears above", 3, 0x8fa87f79d9048693ULL},
        {"soul jar stays put", 5, 0x239657412632771bULL},
        {"fungus appears at the feet", 7, 0xacb780847d38bee5ULL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<uint64_t>(follow_hash(c.book)), c.expected) << c.name;
    }
}

TEST(FamiliarFollow, GlidesASixteenthOfTheWayRoundingDown) {
    HeadlessMatch m(test::flat_arena(640, 300, 220), 4);
    Player& p = m.add_player(Vec2{200.0f, 220.0f}, book(1));
    Familiars& f = m.make_familiars();
    m.give_control(0);
    test::settle(m);
    f.do_charge(p);
    const Vec2i start = *f.state_of(0)->shown;
    const int feet_y = static_cast<int>(p.position.y + 16.0f);
    EXPECT_EQ(start, (Vec2i{200, feet_y}));
    const int64_t counter = f.sim_counter;
    // Rounding down favours one side. By the same sum a familiar coming from the right reaches
    // 184, but one from the left stops 15 short, since (169 * 15 + 184) >> 4 cuts 169.94 to 169.
    f.step(Familiars::TICK);
    // Target (feet x - 16, feet y - 16); (200 * 15 + 184) >> 4 = 199, and
    // (y * 15 + y - 16) >> 4 = y - 1.
    EXPECT_EQ(*f.state_of(0)->shown, (Vec2i{199, feet_y - 1}));
    EXPECT_EQ(f.sim_counter, counter + 1);
    // Drawing must leave sim_counter alone, or a redraw would count as a follow step.
    f.visual_tick();
    EXPECT_EQ(f.draw_counter, counter + 2);
    EXPECT_EQ(f.sim_counter, counter + 1);
}

}  // namespace qel

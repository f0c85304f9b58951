/*
 * Builds tables of scenarios as data: a row joins a setup hook and one input sample per tick to a
 * final check, and may bring its own arena, feet, spell books or picked spell. A runner builds the
 * arena, seats two players, fields the familiars if there are books and lets the wendrels land;
 * then come the hook, the pick, the samples and the check, in that order. The trace function turns
 * a match's state into one line of text, so two drivers can be compared tick by tick. Many checks
 * ask only for a broad outcome, while the trace carries the exact bits.
 */
#pragma once
// Jump, fall, knockback and flight scenarios that need nothing but the units'
// facade. The units' tests run them on the headless driver; the match tests
// run the same table on the match controller and on the driver side by side
// and compare every tick's trace, so both drivers move a wendrel alike.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/SpellCategory.h"
#include "units/CreatureTypes.h"
#include "units/MinionHost.h"
#include "units/MinionMaker.h"
#include "units/MinionSurface.h"
#include "units/Player.h"
#include "units/UnitFixture.h"
#include "units/UnitMatch.h"

namespace qel::test {

// Ground from row 400 of a 960 x 480 picture: whole tiles, so the match
// controller takes the arena as it stands.
inline std::shared_ptr<Image> scenario_arena() { return flat_arena(960, 480, 400); }

// Where the two seats stand: the acting one, and one far off that stays out of reach.
inline Vec2 scenario_feet(int seat) { return seat == 0 ? Vec2{300.0f, 400.0f} : Vec2{800.0f, 400.0f}; }

struct UnitScenario;
inline std::shared_ptr<Image> arena_of(const UnitScenario& sc);
inline Vec2 feet_of(const UnitScenario& sc, int role);

// The tables below fill a row by position, so the order of the fields matters: a new one belongs
// at the end with a default, or the existing rows would hand their values to the wrong fields.
struct UnitScenario {
    std::string name;
    // Runs once, after the wendrel has landed and before the first sample; null when the row needs
    // no setup.
    std::function<void(UnitMatch&, Player&)> before;
    // One entry is one tick, so the length of the list is also how long the scenario runs before
    // `check`.
    std::vector<nlohmann::json> samples;
    // `start` is the position taken before `before` runs, so a row that lifts or throws the
    // wendrel is still measured from where it stood.
    std::function<void(UnitMatch&, Player&, Vec2 start)> check;
    // The arena and where a seat stands (0 the acting one); null: the flat
    // scenario arena and scenario_feet.
    std::function<std::shared_ptr<Image>()> arena = nullptr;
    std::function<Vec2(int role)> feet = nullptr;
    // Each seat's book (by role), given before the familiars are fielded;
    // null: no books and no familiars on the headless driver.
    std::function<SpellList(int role)> books = nullptr;
    // Picked by the acting seat through the driver's own pick after `before`.
    SpellPtr pick = nullptr;
};

// Book `b` of twelve: spell ids 12 b .. 12 b + 11, which fields that book's familiar.
inline SpellList familiar_book(int b) {
    SpellList out;
    // Book 8, for example, holds the ids 96 to 107. Only the id is set; the other fields of each
    // spell keep their defaults.
    for (int id = b * 12; id < b * 12 + 12; ++id) {
        auto sp = std::make_shared<Spell>();
        sp->spell_id = id;
        out.push_back(sp);
    }
    return out;
}

inline std::shared_ptr<Image> arena_of(const UnitScenario& sc) { return sc.arena ? sc.arena() : scenario_arena(); }
inline Vec2 feet_of(const UnitScenario& sc, int role) { return sc.feet ? sc.feet(role) : scenario_feet(role); }

// Ground only left of x = 128 of a 640 x 256 picture; the sea fills the rest.
inline std::shared_ptr<Image> shore_arena() {
    auto img = std::make_shared<Image>(640, 256);
    // The ground fills columns 0 to 127 and rows 160 to 255, so its surface is the row that
    // shore_feet stands on. Change one and the other must follow.
    for (int x = 0; x < 128; ++x)
        for (int y = 160; y < 256; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    return img;
}
// Both seats must fit on the 128 wide strip. The acting one stands nearer the water, so a knock to
// the right carries it out without passing the other seat.
inline Vec2 shore_feet(int role) { return role == 0 ? Vec2{90.0f, 160.0f} : Vec2{30.0f, 160.0f}; }

// Over the open sea, still: the next ticks drop it into the water.
inline void throw_out_to_sea(Player& p, float x = 400.0f) {
    // The wendrel's own position and its body's are separate values and must move together. The
    // speed is cleared as well, so nothing left from before the throw carries it sideways.
    p.position = Vec2{x, 100.0f};
    p.mover->set_position(x, 100.0);
    p.mover->vel_x = 0.0;
    p.mover->vel_y = 0.0;
}

// The tower starts at 40 of 60 hit points unless told otherwise, and `can_move` decides between
// the walking tower and the standing one.
inline SpellPtr scenario_tower(bool can_move, int id = 60, int hp = 40) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->tower_hp = hp;
    s->tower_max_hp = 60;
    s->tower_can_move = can_move;
    return s;
}

// The shared sequence's state, then per seat: the body's position and
// velocity as exact bits, the wendrel's shown position, health, shield,
// tower, water and flags.
inline std::string unit_trace_line(const UnitMatch& m) {
    std::string out;
    char buf[256];
    // The generator's state stands first: one draw too many in either driver makes the lines
    // differ, even if nothing has moved yet.
    std::snprintf(buf, sizeof buf, "rng %llx ",
                  static_cast<unsigned long long>(m.world().shared_random().generator.state()));
    out += buf;
    out += "phase " + std::to_string(static_cast<int>(m.turn_phase())) + " ";
    for (int s = 0; s < m.seat_count(); ++s) {
        const Player* p = m.player(s);
        // An empty seat prints nothing, but the seat number is part of the text, so the remaining
        // seats can't be mistaken for each other.
        if (!p) continue;
        const PixelMover* b = p->mover.get();
        // %a writes a floating-point number in hexadecimal without rounding, so equal text means
        // equal bits, and even 0.0 and -0.0 differ. Widening the shown float position to double is
        // exact too. A wendrel without a body prints zeros for it.
        std::snprintf(buf, sizeof buf, "[%d %a %a %a %a g%d | %a %a a%d %a hp%d sh%d t%d/%d w%d%d j%d f%d fl%d r%d] ",
                      s, b ? b->pos_x : 0.0, b ? b->pos_y : 0.0, b ? b->vel_x : 0.0, b ? b->vel_y : 0.0,
                      b && b->on_ground ? 1 : 0, static_cast<double>(p->position.x), static_cast<double>(p->position.y),
                      static_cast<int>(p->phase), p->aim_angle, p->hp, p->shield_hp, p->is_in_tower ? 1 : 0,
                      p->tower_hp, p->sinking ? 1 : 0, p->sunk ? 1 : 0, p->is_jumping ? 1 : 0, p->facing_right ? 1 : 0,
                      p->flight_active ? 1 : 0, m.player_dead(s) ? 1 : 0);
        out += buf;
    }
    // Minions in creation order: body bits, health, owner. One at 0 hit
    // points is left out: a drowned minion leaves the controller at the end
    // of its tick (a deferred call) and the headless driver at the start of
    // the next, so between those two points, which no rule sees, only the
    // driver still lists it.
    int listed = 0;
    for (size_t i = 0; i < m.creature_count(); ++i) {
        MinionSurface* c = m.creature(i);
        if (c->creature_hp() <= 0) continue;
        const PixelMover* b = c->riding()->mover();
        const Vec2 at = c->riding()->position();
        // `listed` counts only the minions that are printed, not their index in the match. If the
        // first of three is at 0 hit points, the others print as 0 and 1 in either driver, whether
        // or not the dead one is still held.
        std::snprintf(buf, sizeof buf, "<%d t%d o%d hp%d %a %a %a %a %a %a> ", listed++, c->creature_type_id(),
                      c->owner_player_index(), c->creature_hp(), b ? b->pos_x : 0.0, b ? b->pos_y : 0.0,
                      b ? b->vel_x : 0.0, b ? b->vel_y : 0.0, static_cast<double>(at.x), static_cast<double>(at.y));
        out += buf;
    }
    // Fielded familiars: book, charge and the shown spot.
    if (const Familiars* f = m.familiars()) {
        // A match without familiars adds nothing here. A seat with neither a book nor a charge is
        // skipped, and a familiar that isn't shown prints -1,-1 for its spot.
        for (const Familiars::SeatState& st : f->states()) {
            if (st.book == Familiars::NONE && st.charge == 0) continue;
            std::snprintf(buf, sizeof buf, "{%d b%d c%d %d,%d} ", st.key, st.book, st.charge,
                          st.shown ? st.shown->x : -1, st.shown ? st.shown->y : -1);
            out += buf;
        }
    }
    return out;
}

// Rows that stop after the check take the defaults: flat arena, usual feet, no books and no pick.
// The sea rows name shore_arena and shore_feet as well. The lambdas that build samples are called
// on the spot, so their references to the helpers here don't outlive this function.
inline std::vector<UnitScenario> unit_scenarios() {
    // Takes the list by value, so the caller's samples stay as they were. The idle ticks give a
    // jump, knock or fall time to finish before the check looks at the result.
    const auto then_idle = [](std::vector<nlohmann::json> first, int n) {
        for (int i = 0; i < n; ++i) first.push_back(idle());
        return first;
    };
    // The round brackets matter: they ask for n copies of s, while braces would build a list of
    // two entries, the number and the sample.
    const auto held = [](const nlohmann::json& s, int n) { return std::vector<nlohmann::json>(n, s); };
    return {
        {"a high jump lands where it left", nullptr, then_idle({Sample().press("high_jump")}, 120),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_FALSE(p.is_jumping);
             EXPECT_NEAR(p.position.y, at.y, 1.0);
         }},
        {"a long jump to the right carries forward", nullptr,
         then_idle({Sample().hold("move_right").press("long_jump")}, 120),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_GT(p.position.x, at.x + 30.0f);
         }},
        {"a long jump facing left after turning", nullptr,
         then_idle({Sample().press("turn_around"), Sample().press("long_jump")}, 120),
         [](UnitMatch&, Player& p, Vec2 at) {
             // The turn has a tick of its own before the jump, and no direction key is held, so
             // it's the facing alone that sends the jump left.
             EXPECT_FALSE(p.facing_right);
             EXPECT_LT(p.position.x, at.x - 30.0f);
         }},
        {"walking into a jump mid-walk", nullptr,
         [&] {
             // The direction key stays held on the tick that presses the jump, so the jump starts
             // from a walk already 20 ticks long and not from a stand.
             auto v = held(Sample().hold("move_right"), 20);
             v.push_back(Sample().hold("move_right").press("high_jump"));
             return then_idle(v, 100);
         }(),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_GT(p.position.x, at.x + 10.0f);
         }},
        {"a fall from a height lands on the ground",
         [](UnitMatch&, Player& p) {
             // Rows count downwards, so a smaller y is higher up. The position is lifted first and
             // the body then copies it; in the other order the body would stay on the ground.
             p.position.y -= 120.0f;
             p.mover->set_position(p.position.x, p.position.y);
         },
         then_idle({}, 180),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_NEAR(p.position.y, at.y, 1.0);
         }},
        {"knocked up and right, it flies and lands",
         [](UnitMatch&, Player& p) {
             // A negative y in the direction points up. The strength is a separate argument, which
             // the knockback rows vary from 5 to 12.
             p.apply_knockback(Vec2{0.3f, -1.0f}, 6.0);
         },
         then_idle({}, 240),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_GT(p.position.x, at.x);
         }},
        {"a knock to the left",
         [](UnitMatch&, Player& p) {
             p.apply_knockback(Vec2{-1.0f, -0.6f}, 5.0);
         },
         then_idle({}, 240),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_LT(p.position.x, at.x);
         }},
        {"knocked off the edge, it sinks and parks below the floor",
         [](UnitMatch&, Player& p) {
             p.apply_knockback(Vec2{-1.0f, -0.4f}, 12.0);
         },
         then_idle({}, 300),
         [](UnitMatch& m, Player& p, Vec2) {
             EXPECT_TRUE(p.sunk);
             EXPECT_LT(p.position.x, 0.0f);
             // Compared exactly, since a sunk wendrel is parked at a fixed depth, 256 - 16 = 240
             // below the floor line, and not left where physics brought it. Being sunk doesn't
             // make the player dead, as the next line checks.
             EXPECT_EQ(p.position.y, m.water()->floor_y_position + 256.0 - 16.0);
             EXPECT_FALSE(m.player_dead(p.player_index()));
         }},
        {"keys do nothing while knocked",
         [](UnitMatch&, Player& p) {
             // The knock goes straight up, so any sideways shift would have to come from the key
             // held during the first ten ticks.
             p.apply_knockback(Vec2{0.0f, -1.0f}, 5.0);
         },
         then_idle(held(Sample().hold("move_left"), 10), 200),
         [](UnitMatch&, Player& p, Vec2 at) { EXPECT_NEAR(p.position.x, at.x, 1.0); }},
        {"flight lifts off and thrusts", [](UnitMatch&, Player& p) { p.start_flight(); },
         [&] {
             auto v = then_idle({}, 40);
             // Each key is held for a single tick and followed by 40 idle ones, so the effects of
             // one thrust can play out before the next. With the opening 40 that makes 40 + 4 * 41
             // = 204 samples.
             for (const char* key : {"move_left", "high_jump", "move_right", "long_jump"}) {
                 v.push_back(Sample().hold(key));
                 v = then_idle(v, 40);
             }
             return v;
         }(),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.flight_active);
             EXPECT_LT(p.position.y, at.y);
         }},
        {"flight ended mid-air falls back", [](UnitMatch&, Player& p) { p.start_flight(); },
         [&] {
             auto v = then_idle({}, 30);
             v.push_back(Sample().hold("high_jump"));
             return then_idle(v, 30);
         }(),
         [](UnitMatch&, Player& p, Vec2) {
             EXPECT_TRUE(p.flight_active);
             EXPECT_FALSE(p.mover->on_ground);
         }},
        {"thrown over the sea, it sinks and parks below the floor", [](UnitMatch&, Player& p) { throw_out_to_sea(p); },
         then_idle({}, 500),
         [](UnitMatch& m, Player& p, Vec2) {
             EXPECT_TRUE(p.sunk);
             // `sinking` holds only on the way down and is cleared once `sunk` is set. The trip
             // costs no health, so hp is still at its maximum.
             EXPECT_FALSE(p.sinking);
             EXPECT_EQ(p.position.y, m.water()->floor_y_position + 256.0 - 16.0);
             EXPECT_EQ(p.hp, p.MAX_HP);
         },
         shore_arena, shore_feet},
        {"sinking strips the shield",
         [](UnitMatch&, Player& p) {
             // The shield is given while the wendrel is still on land, so the 0 in the check can
             // only mean that it was lost on the way.
             p.add_shield(40);
             throw_out_to_sea(p);
         },
         then_idle({}, 500),
         [](UnitMatch&, Player& p, Vec2) {
             EXPECT_TRUE(p.sunk);
             EXPECT_EQ(p.shield_hp, 0);
         },
         shore_arena, shore_feet},
        {"knocked off the shore into the sea",
         [](UnitMatch&, Player& p) {
             p.apply_knockback(Vec2{1.0f, -0.5f}, 8.0);
         },
         then_idle({}, 500),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.sunk);
             EXPECT_GT(p.position.x, at.x);
         },
         shore_arena, shore_feet},
        {"a sinking wendrel still walks its keys", [](UnitMatch&, Player& p) { throw_out_to_sea(p); },
         [&] {
             auto v = then_idle({}, 40);
             // Thirty ticks left, then thirty right. The check accepts either water flag; how far
             // the keys move the wendrel shows only in the trace.
             for (int i = 0; i < 60; ++i) v.push_back(Sample().hold(i < 30 ? "move_left" : "move_right"));
             return then_idle(v, 30);
         }(),
         [](UnitMatch&, Player& p, Vec2) { EXPECT_TRUE(p.sinking || p.sunk); }, shore_arena, shore_feet},
        {"a walking tower walks, and a jump leaves it",
         [](UnitMatch&, Player& p) { p.enter_tower(scenario_tower(true)); },
         [&] {
             auto v = then_idle({}, 20);
             for (int i = 0; i < 30; ++i) v.push_back(Sample().hold("move_right"));
             // The jump is pressed only after 30 ticks of walking, so one run covers both the
             // distance walked inside the tower and the way out of it.
             v.push_back(Sample().press("high_jump"));
             return then_idle(v, 90);
         }(),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_FALSE(p.is_in_tower);
             EXPECT_GT(p.position.x, at.x + 10.0f);
         }},
        {"a standing tower does not walk", [](UnitMatch&, Player& p) { p.enter_tower(scenario_tower(false)); },
         [&] {
             auto v = then_idle({}, 20);
             for (int i = 0; i < 30; ++i) v.push_back(Sample().hold("move_left"));
             return v;
         }(),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.is_in_tower);
             EXPECT_NEAR(p.position.x, at.x, 0.5);
         }},
        {"a walking tower's smoke draws from the shared sequence",
         [](UnitMatch&, Player& p) { p.enter_tower(scenario_tower(true)); },
         [&] {
             auto v = then_idle({}, 20);
             // The check says only that the tower still stands. The draws themselves show in the
             // trace, whose first field is the state of the shared generator.
             for (int i = 0; i < 40; ++i) v.push_back(Sample().hold(i < 20 ? "move_right" : "move_left"));
             return v;
         }(),
         [](UnitMatch&, Player& p, Vec2) { EXPECT_TRUE(p.is_in_tower); }},
        {"a tower knocked sideways stays put",
         [](UnitMatch&, Player& p) {
             // The tower must be entered before the knock, otherwise the wendrel would take it
             // with its bare body and fly off.
             p.enter_tower(scenario_tower(false));
             p.apply_knockback(Vec2{1.0f, -1.0f}, 10.0);
         },
         then_idle({}, 30), [](UnitMatch&, Player& p, Vec2 at) { EXPECT_NEAR(p.position.x, at.x, 0.5); }},
    };
}

// Familiars following, swimming and charging; each seat of role 0 has a
// familiar's book, the other seat an empty one.
inline std::vector<UnitScenario> familiar_scenarios() {
    const auto stepped = [] { return flat_arena(640, 300, 220, 260, 24, 3); };
    const auto stepped_feet = [](int role) { return role == 0 ? Vec2{200.0f, 220.0f} : Vec2{40.0f, 220.0f}; };
    const auto walk = [] {
        std::vector<nlohmann::json> v;
        for (int i = 0; i < 480; ++i) {
            // The owner walks right for the first 180 ticks and left from tick 330 to the end, so
            // a follower has to cope with its owner turning round.
            const char* key = i < 180 ? "move_right" : (i < 330 ? "" : "move_left");
            v.push_back(*key ? nlohmann::json(Sample().hold(key)) : idle());
        }
        return v;
    };
    const auto charged_twice = [](UnitMatch& m, Player& p) {
        m.familiars()->do_charge(p);
        m.familiars()->do_charge(p);
    };
    const auto follows = [](UnitMatch& m, Player& p, Vec2) {
        // Familiar states are looked up by a key made from the player index, not by the index
        // itself. The null check below leaves only this lambda, but that is enough to guard the
        // reads after it.
        const Familiars::SeatState* st = m.familiars()->state_of(m.familiars()->key_of_index(p.player_index()));
        ASSERT_NE(st, nullptr);
        EXPECT_GT(st->charge, 0);
        EXPECT_TRUE(st->shown.has_value());
    };
    std::vector<UnitScenario> out;
    const std::pair<const char*, int> kinds[] = {{"a harpy flies behind its walking owner", 1},
                                                 {"a pet rock walks the ground behind it", 2},
                                                 {"a storm cloud keeps above it", 3},
                                                 {"a soul jar stays put", 5},
                                                 {"a fungus appears at its feet", 7}};
    for (const auto& [name, b] : kinds) {
        // A structured binding can't be captured by a lambda before C++20, so the book number is
        // first copied into a plain variable.
        const int book = b;
        out.push_back({name, charged_twice, walk(), follows, stepped, stepped_feet,
                       [book](int role) { return role == 0 ? familiar_book(book) : SpellList{}; }});
    }
    out.push_back({"a seahorse swims sixteen below the surface",
                   [](UnitMatch& m, Player& p) {
                       // The charge comes before the throw, so the familiar is already charged
                       // when the wendrel reaches the water. If it fails, the hook returns here
                       // and the wendrel stays ashore.
                       ASSERT_TRUE(m.familiars()->do_charge(p));
                       throw_out_to_sea(p, 300.0f);
                   },
                   std::vector<nlohmann::json>(240, idle()),
                   [](UnitMatch& m, Player& p, Vec2) {
                       EXPECT_FALSE(p.sinking);
                       // pos_y plus the radius is the lower edge of the body, so it's the feet
                       // that hang 16 below the water line and not the centre.
                       EXPECT_NEAR(p.mover->pos_y + p.mover->radius, m.water()->water_y_position + 16.0, 0.01);
                   },
                   shore_arena, shore_feet, [](int role) { return role == 0 ? familiar_book(8) : SpellList{}; }});
    out.push_back({"a swimmer pushed past the sea's columns falls",
                   [](UnitMatch& m, Player& p) {
                       ASSERT_TRUE(m.familiars()->do_charge(p));
                       throw_out_to_sea(p, 300.0f);
                   },
                   [] {
                       std::vector<nlohmann::json> v(120, idle());
                       // The 120 idle ticks bring the wendrel down into the water first; the 200
                       // held ones then push it right from x = 300 in an arena 640 wide.
                       for (int i = 0; i < 200; ++i) v.push_back(Sample().hold("move_right"));
                       return v;
                   }(),
                   [](UnitMatch&, Player& p, Vec2) { EXPECT_GT(p.position.x, 300.0f); }, shore_arena, shore_feet,
                   [](int role) { return role == 0 ? familiar_book(8) : SpellList{}; }});
    return out;
}

// Health and size default to 60 and 32. The troll and the golem override the health with 50 and
// 80, and the tree takes a size of 48.
inline SpellPtr scenario_minion(std::string name, int type, int hp = 60, int size = 32) {
    auto sp = std::make_shared<Spell>();
    sp->spell_name = std::move(name);
    sp->summon_creature = true;
    sp->creature_type_id = type;
    sp->creature_hp = hp;
    sp->creature_size = size;
    return sp;
}

inline SpellPtr scenario_ball() {
    auto sp = std::make_shared<Spell>();
    sp->spell_id = 0;
    sp->spell_name = "Ball";
    sp->spell_category = SpellCategory::BALL;
    return sp;
}

// A picked spell aimed by the pointer; the pick itself is each driver's own.
inline std::vector<UnitScenario> aim_scenarios() {
    const auto pointing = [](std::initializer_list<std::pair<float, float>> spots, int each) {
        std::vector<nlohmann::json> v;
        // Each spot is held for `each` ticks, so three spots at 5 ticks give 15 samples. None of
        // them presses a key, which is why the wendrel is still aiming at the end.
        for (const auto& [x, y] : spots)
            for (int i = 0; i < each; ++i) v.push_back(Sample().at(x, y));
        return v;
    };
    const auto aiming = [](UnitMatch&, Player& p, Vec2) { EXPECT_EQ(p.phase, Player::Phase::AIM); };
    // The three nulls stand for arena, feet and books and are needed to reach `pick`, the last
    // field. In the second row the pointer is 14 above the feet at (300, 400), then one pixel to
    // the right.
    return {
        {"the aim follows the pointer up right, then down left", nullptr,
         pointing({{400.0f, 286.0f}, {200.0f, 420.0f}, {300.0f, 100.0f}}, 5), aiming, nullptr, nullptr, nullptr,
         scenario_ball()},
        {"a pointer on the wendrel keeps an angle", nullptr, pointing({{300.0f, 386.0f}, {301.0f, 386.0f}}, 3), aiming,
         nullptr, nullptr, nullptr, scenario_ball()},
    };
}

// Minions summoned by the acting seat on the flat arena and over the sea;
// the match runs them as its own (the match as their host).
inline std::vector<UnitScenario> minion_scenarios() {
    const auto summon = [](SpellPtr sp, Vec2 at) {
        // The spell is captured by value as a shared pointer, so it lives as long as the row does,
        // and a driver that runs the row later can still use it.
        return [sp, at](UnitMatch& m, Player& p) {
            // The cast is to a reference and throws if the driver isn't a MinionHost as well, so
            // this table needs a driver that is both, such as MinionMatch. A failed summon ends
            // the hook here.
            ASSERT_NE(MinionMaker::summon(m, dynamic_cast<MinionHost&>(m), sp, p.player_index(), at), nullptr);
        };
    };
    const auto count_is = [](size_t n) {
        // Dead minions count until the driver takes them off its list, so a row that expects 0
        // needs ticks to spare after the drowning. The golem, which has to sink first, gets 900.
        return [n](UnitMatch& m, Player&, Vec2) { EXPECT_EQ(m.creature_count(), n); };
    };
    return {
        {"a summoned minion drops and stands", summon(scenario_minion("Summon Minion", 1), Vec2{500.0f, 300.0f}),
         std::vector<nlohmann::json>(240, idle()),
         [](UnitMatch& m, Player&, Vec2) {
             // The count is asserted first because creature(0) on the next line needs a minion to
             // be there.
             ASSERT_EQ(m.creature_count(), 1u);
             const PixelMover* b = m.creature(0)->riding()->mover();
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(b->on_ground);
         }},
        {"a water troll floats at the surface",
         summon(scenario_minion("Summon Minion", CreatureTypes::WATER_TROLL, 50), Vec2{300.0f, 150.0f}),
         std::vector<nlohmann::json>(240, idle()), count_is(1), shore_arena, shore_feet},
        {"a rock golem sinks and drowns below the floor",
         summon(scenario_minion("Summon Minion", CreatureTypes::ROCK_GOLEM, 80), Vec2{300.0f, 150.0f}),
         std::vector<nlohmann::json>(900, idle()), count_is(0), shore_arena, shore_feet},
        {"a tree planted over the sea drowns",
         [](UnitMatch& m, Player& p) {
             ASSERT_NE(
                 MinionMaker::plant_seed(m, dynamic_cast<MinionHost&>(m), scenario_minion("Plant Seed", 0, 60, 48),
                                         p.player_index(), Vec2{300.0f, 100.0f}),
                 nullptr);
         },
         std::vector<nlohmann::json>(300, idle()), count_is(0), shore_arena, shore_feet},
    };
}

}  // namespace qel::test

// The boulder's and the bombs' forecasts against the match's own shots, and
// the boulder's crack rules on small fixtures.
#include <gtest/gtest.h>

#include <cmath>

#include "BotRig.h"
#include "bot/BotAim.h"
#include "bot/BotBoulderRun.h"
#include "bot/BotEval.h"
#include "bot/BotPlayer.h"
#include "bot/BotSpecial.h"
#include "bot/BotThinking.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/Loadout.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/SpellbookPanel.h"
#include "spells/SpellBehaviours.h"
#include "spells/storm/ConductorRodBehavior.h"
#include "spells/stone/MegaBoulderBehavior.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// A match where seat 0 stands in plain aim with the spell picked.
struct CastRig {
    // Set through the pointer that ready() hands to test::assembled. It is declared before rig, so
    // it is destroyed after rig and the handle stays valid while the match is torn down.
    std::shared_ptr<MatchCombat> combat;
    std::unique_ptr<test::MatchRig> rig;
    // Borrowed from the game inside rig and null until ready() gets that far. It must not be used
    // after rig is replaced.
    Player* me = nullptr;

    // Builds a fresh match, lets each seat skip a turn, then picks the spell from seat 0's bar. It
    // returns false if the match does not start, if the spell is not in the bar, or if the pick
    // does not end in plain aim. A caller may treat that as a failure or as a reason to pass over
    // the spell.
    bool ready(int id) {
        rig = std::make_unique<test::MatchRig>(StandardRules::build(),
                                               json{{"players", 2},
                                                    {"seed", 3},
                                                    {"turn_time", 0},
                                                    {"spell_rounds", false},
                                                    {"arena_books", {{"nobody", {12}}}}},
                                               test::flat_land(1200, 600, 500), nullptr, test::assembled(&combat));
        if (!rig->start()) return false;
        Game& g = *rig->game;
        // Seat 0 gets nothing but the spell under test. The loadouts go in after start(), and the
        // skips below then lead to a turn that began with them in place.
        g.books().set_player_loadouts({{id}, {12}});
        // Ticks until the seat is in its MOVE phase, for at most 600 ticks. It reports nothing
        // when it runs out, so a stalled match shows up only in the checks further down.
        auto to_seat = [&](int seat) {
            for (int i = 0; i < 600 && !(g.current_player_index() == seat && g.turn_phase() == TurnPhase::MOVE); ++i)
                rig->tick();
        };
        to_seat(0);
        rig->script.push_back(test::with_command("skip"));
        to_seat(1);
        rig->script.push_back(test::with_command("skip"));
        to_seat(0);
        rig->tick(30);
        me = g.player(0);
        // The spell command takes a slot in the panel, not a spell id, so the id has to be looked
        // up first. -1 means the panel does not hold it.
        int slot = -1;
        for (size_t k = 0; k < g.state().spell_panel->spells.size(); ++k)
            if (g.state().spell_panel->spells[k]->spell_id == id) slot = static_cast<int>(k);
        if (slot < 0) return false;
        rig->script.push_back(test::with_command("spell", json::array({slot})));
        rig->tick(2);
        // The tests choose their own increments and aim point, which means something only for a
        // charged throw. A spell of fixed strength, or one that waits for a click mode, is refused
        // here.
        return g.turn_phase() == TurnPhase::AIM && !me->fixed_strength && g.click_mode() == Game::NO_MODE;
    }
};

// With y growing downward, -PI/2 is straight up. The two throws part the crack's two conditions:
// the first boulder is old enough long before it falls, and the second is held still until its age
// alone decides.
TEST(BotBoulder, ItCracksOnlyOnceFallingAfterItsCrackAge) {
    PixelTerrain t;
    t.terrain_image = test::flat_land(400, 400, 300);
    t.width = 400;
    t.height = 400;
    // Thrown straight up at full speed: still rising at age 50.
    BotBoulderFlight up = BotSpecial::boulder_fly(t, {200, 200}, -DetMath::PI_D / 2.0, 22.5, {}, nullptr, true, true);
    // front() on an empty list is undefined, so this has to stop the test rather than merely note
    // a failure.
    ASSERT_FALSE(up.blasts.empty());
    EXPECT_TRUE(up.blasts.front().crack);
    // Rising for 22.5 / 0.25 = 90 steps: it cracks on the first step it falls.
    size_t crack_step = 0;
    for (size_t i = 1; i < up.trace.size(); ++i)
        if (up.trace[i].y > up.trace[i - 1].y) {
            // trace[i] is the place after step i + 1, because the first entry already has one step
            // behind it. A first fall between trace[89] and trace[90] would give step 91.
            crack_step = i + 1;
            break;
        }
    // If the trace never falls, crack_step stays 0 and fails here as well.
    EXPECT_GT(crack_step, 51u);
    // Stuck in rock: it does not move in its small phase, then cracks at age 51.
    BotBoulderFlight stuck =
        BotSpecial::boulder_fly(t, {200, 350 - 18}, DetMath::PI_D / 2.0, 5.0, {}, nullptr, true, true);
    // Needed before the loop below, which indexes the first 50 places.
    ASSERT_GE(stuck.trace.size(), 51u);
    for (size_t i = 0; i < 50; ++i) EXPECT_EQ(stuck.trace[i], stuck.trace[0]) << "step " << i + 1;
    ASSERT_FALSE(stuck.blasts.empty());
    EXPECT_TRUE(stuck.blasts.front().crack);
    // The boulder starts at y 332, 32 pixels under the surface at 300. The crack must be where it
    // first lay, which shows that it had not crept before cracking.
    EXPECT_EQ(stuck.blasts.front().at, stuck.trace[0]);
}

// Flown a slice at a time, a boulder's exact flight is the flight flown whole,
// however the steps are sliced.
TEST(BotBoulder, AFlightInSlicesIsTheFlightFlownWhole) {
    PixelTerrain t;
    t.terrain_image = test::flat_land(400, 400, 300);
    t.width = 400;
    t.height = 400;
    struct Throw {
        const char* name;
        Point2 from;
        double angle, speed;
    };
    // The throws end in different ways. The first heads down and right into the ground. The last
    // starts 20 pixels from the right edge and moves about 20 * cos(0.2) = 19.6 pixels a step, so
    // it is over the edge by its second step.
    const Throw throws[] = {
        {"into the ground", {200, 200}, DetMath::PI_D / 4.0, 9.0},
        {"up and down again", {200, 200}, -DetMath::PI_D / 2.0, 22.5},
        {"off the side", {380, 120}, -0.2, 20.0},
    };
    for (const Throw& th : throws) {
        const BotBoulderFlight whole = BotSpecial::boulder_fly(t, th.from, th.angle, th.speed, {}, nullptr, true, true);
        ASSERT_FALSE(whole.trace.empty()) << th.name;
        // A slice of 1 stops between every two steps, 7 makes uneven cuts, and BOULDER_SLICE is
        // the bot's own constant. Anything the run failed to carry over from one advance to the
        // next would show as a difference from the whole flight.
        for (const int slice : {1, 7, BotSpecial::BOULDER_SLICE}) {
            // A named vector rather than a temporary, so it outlives the run even if the run keeps
            // a reference to it.
            const std::vector<BotUnit> none;
            BotBoulderRun run(t, th.from, th.angle, th.speed, none, nullptr, true, true);
            // Counts only the calls that left the flight unfinished; the call that ends it is the
            // + 1 in the next check. A flight of 100 steps cut by 7 needs 15 calls, so calls is 14
            // and 15 * 7 = 105 covers the 100.
            int calls = 0;
            while (!run.advance(slice)) ++calls;
            EXPECT_GE((calls + 1) * slice, whole.ticks) << th.name << " by " << slice;
            const BotBoulderFlight& f = run.flight();
            EXPECT_EQ(f.ticks, whole.ticks) << th.name << " by " << slice;
            EXPECT_EQ(f.rest, whole.rest) << th.name << " by " << slice;
            EXPECT_EQ(f.trace, whole.trace) << th.name << " by " << slice;
            // The sizes must match before the loop indexes both lists with the same i.
            ASSERT_EQ(f.blasts.size(), whole.blasts.size()) << th.name << " by " << slice;
            for (size_t i = 0; i < f.blasts.size(); ++i) {
                EXPECT_EQ(f.blasts[i].at, whole.blasts[i].at) << th.name << " by " << slice;
                EXPECT_EQ(f.blasts[i].crack, whole.blasts[i].crack) << th.name << " by " << slice;
                EXPECT_EQ(f.blasts[i].on_unit, whole.blasts[i].on_unit) << th.name << " by " << slice;
            }
            EXPECT_TRUE(run.done());
            // Advancing a finished run must report the end again and add no step, which the trace
            // size below confirms.
            EXPECT_TRUE(run.advance(slice)) << "an ended flight stays ended";
            EXPECT_EQ(run.flight().trace.size(), whole.trace.size()) << th.name << " by " << slice;
        }
    }
}

TEST(BotBoulder, AFlightWithOnlyItsCrackIsNeverChosen) {
    test::use_content();
    // No land at all: every boulder cracks and falls out of the arena.
    test::MatchRig rig(StandardRules::build(), json{{"players", 2}, {"seed", 3}, {"turn_time", 0}},
                       test::flat_land(960, 480, 400), nullptr, test::assembled());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    // The spell is filled in by hand, so this test needs no spell catalogue and does not skip
    // without one.
    Spell boulder;
    boulder.spell_id = BotSpecial::MEGA_BOULDER;
    boulder.damage_min = 20;
    boulder.damage_max = 60;
    boulder.explosion_radius = 48;
    const std::vector<BotUnit> units = BotEval::units(g);
    // Both centres are taken while the units still stand on land. The ground is wiped only
    // afterwards, and no tick follows, so these places stay as they were.
    const Point2 from = BotPlayer::centre(g, *g.player(0)), foe = BotPlayer::centre(g, *g.player(1));
    // Alpha 0 turns every pixel to air. The bounds have to match the flat_land size above, or a
    // strip of ground would remain for a boulder to strike.
    for (int x = 0; x < 960; ++x)
        for (int y = 0; y < 480; ++y) g.pixel_terrain()->terrain_image->set_pixel(x, y, Color8{0, 0, 0, 0});
    // With neither land nor bodies to hit, the crack is the only blast a flight can have.
    std::vector<BotUnit> no_units;
    // The search is split into parts, and each one is asked, since a throw accepted by a single
    // part would break the rule.
    for (int part = 0; part < BotSpecial::BOULDER_PARTS; ++part)
        EXPECT_FALSE(BotSpecial::boulder_search(g, 0, boulder, from, foe, no_units, nullptr, part).ok) << part;
    (void)units;
}

// The boulder forecast and the match's own boulder keep the same place at
// every step up to its first giant blow.
TEST(BotBoulder, ForecastAndShotAgree) {
    test::use_content();
    SpellBehaviours::register_all();
    if (!Loadout::by_id(BotSpecial::MEGA_BOULDER)) GTEST_SKIP() << "no spell catalogue in this run";
    // Offsets from the caster, with negative y upward: throws to the left at about 45, 31 and 63
    // degrees, each with its own charge.
    struct Case {
        double dx, dy;
        int increments;
    } cases[] = {{-300, -300, 30}, {-250, -150, 50}, {-150, -300, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        CastRig cr;
        ASSERT_TRUE(cr.ready(BotSpecial::MEGA_BOULDER));
        Game& g = *cr.rig->game;
        const Point2 from = Point2::of(cr.me->position);
        const Point2 target{from.x + c.dx, from.y + c.dy};
        const double angle = DetMath::atan2(target.y - from.y, target.x - from.x);
        const SpellPtr spell = Loadout::by_id(BotSpecial::MEGA_BOULDER);
        // The increments go through charge_power and launch_speed, and the same count is sent with
        // the cast below, so forecast and shot start from one speed.
        const double speed = Projectile::launch_speed(*spell, cr.me->charge_power(c.increments));
        const BotBoulderFlight f =
            BotSpecial::boulder_fly(*g.pixel_terrain(), from, angle, speed, BotEval::units(g), cr.me, true, true);
        // Index of the first blast that is not the crack. It stays -1 when the forecast has only a
        // crack, and such a throw would give this test nothing to follow.
        int blow = -1;
        for (size_t i = 0, n = 0; i < f.blasts.size(); ++i)
            if (!f.blasts[i].crack && n++ == 0) blow = static_cast<int>(i);
        ASSERT_GE(blow, 0) << "the forecast blows somewhere";
        cr.rig->script.push_back(test::with_command("cast", json::array({target.x, target.y, c.increments})));
        cr.rig->tick();
        ASSERT_EQ(cr.combat->combat().shots().size(), 1u);
        Projectile* shot = cr.combat->combat().shots().front();
        auto* rule = dynamic_cast<MegaBoulderBehavior*>(shot->behavior_node.get());
        ASSERT_TRUE(rule);
        // The raw pointer dangles once the match drops the shot. The ref goes null then, so it is
        // asked before shot is read again.
        ObjectRef<Projectile> ref(shot);
        int compared = 0;
        // The cast tick may already have moved the shot, so the step comes from its own count and
        // is not assumed to be 0.
        size_t step = static_cast<size_t>(shot->tick_count);
        for (int i = 0; i < 900 && ref.get() && rule->blasts < 2; ++i) {
            if (step >= 1 && step <= f.trace.size()) {
                // Step n of the match lies at trace[n - 1]. Places are compared as whole pixels:
                // 312.2 and 312.9 agree, 312.9 and 313.1 do not.
                EXPECT_EQ(std::floor(shot->position.x), std::floor(f.trace[step - 1].x)) << "step " << step;
                EXPECT_EQ(std::floor(shot->position.y), std::floor(f.trace[step - 1].y)) << "step " << step;
                ++compared;
            }
            cr.rig->tick();
            if (!ref.get()) break;
            step = static_cast<size_t>(shot->tick_count);
        }
        // Without this, a shot that died at once would pass with nothing compared.
        EXPECT_GT(compared, 20);
    }
}

// The conductor rod flies by its own step and plants itself one step short of
// its contact; the forecast names that spot and step, on land and on the foe.
TEST(BotRod, ForecastAndPlantedSpotAgree) {
    test::use_content();
    SpellBehaviours::register_all();
    const SpellPtr spell = Loadout::by_id(BotAim::SHORT_STOP_ID);
    if (!spell) GTEST_SKIP() << "no spell catalogue in this run";
    // Throws by aim offset and increments; offset (0, 0) aims at the foe.
    struct Case {
        double dx, dy;
        int increments;
        const char* hit;
    } cases[] = {{-300, -300, 30, "rock"}, {-60, -400, 40, "rock"}, {120, 10, 4, "rock"}, {0, 0, 0, "unit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit + std::to_string(c.increments));
        CastRig cr;
        ASSERT_TRUE(cr.ready(BotAim::SHORT_STOP_ID));
        Game& g = *cr.rig->game;
        const Point2 from = Point2::of(cr.me->position);
        const UnitMask::Bodies discs = UnitMask::discs(g.match_surface());
        // The shooter is given by the mover's place in whole pixels and its radius, apart from the
        // discs of all the bodies.
        const BotShooter shooter{std::floor(cr.me->mover->pos_x), std::floor(cr.me->mover->pos_y),
                                 static_cast<double>(cr.me->mover->radius)};
        double angle = 0.0;
        int increments = c.increments;
        // Zero increments marks the case where the bot's solver picks both angle and charge. The
        // other cases carry their own.
        if (increments == 0) {
            BotAim::Options o;
            o.discs = discs;
            o.shooter = shooter;
            o.probe = BotAim::contact_radius(spell.get());
            o.gravity = BotAim::gravity_of(spell.get());
            o.spell = spell;
            BotAim::Solver solver(*g.pixel_terrain(), from, BotPlayer::centre(g, *g.player(1)), o);
            // The body is empty because each call to unit() in the condition does a piece of the
            // search and returns true at the end. The guard keeps a search that never ends from
            // hanging the run.
            for (int guard = 0; guard < 100000 && !solver.unit(); ++guard) {
            }
            ASSERT_TRUE(solver.result.ok);
            ASSERT_EQ(solver.result.hit, "unit");
            angle = solver.result.angle;
            // A cast carries increments, not a speed. The solver's speed is turned into a count
            // here, and the speed flown below is worked out again from that count.
            increments = BotThinking::increments_for(solver.result.speed);
        } else {
            angle = DetMath::atan2(c.dy, c.dx);
        }
        // The cast sends a point, so the angle becomes a rounded one 3000 pixels away. At that
        // distance, rounding turns the aim by less than 0.00025 radians.
        const Point2 aim{std::round(from.x + DetMath::cos(angle) * 3000.0),
                         std::round(from.y + DetMath::sin(angle) * 3000.0)};
        // Taken again from the rounded point, so the forecast flies the angle the cast will really
        // have.
        angle = DetMath::atan2(aim.y - from.y, aim.x - from.x);
        const double speed = Projectile::launch_speed(*spell, cr.me->charge_power(increments));
        const BotFlight f =
            BotAim::fly(*g.pixel_terrain(), from, angle, speed, discs, shooter, BotAim::contact_radius(spell.get()),
                        BotAim::gravity_of(spell.get()), spell.get());
        ASSERT_EQ(f.hit, c.hit) << f.land.x << "," << f.land.y << " t" << f.ticks;
        cr.rig->script.push_back(test::with_command("cast", json::array({aim.x, aim.y, increments})));
        cr.rig->tick();
        ASSERT_EQ(cr.combat->combat().shots().size(), 1u);
        ObjectRef<Projectile> rod(cr.combat->combat().shots().front());
        auto* rule = dynamic_cast<ConductorRodBehavior*>(rod.get()->behavior_node.get());
        ASSERT_TRUE(rule);
        for (int i = 0; i < 900 && rod.get() && !rule->landed(); ++i) cr.rig->tick();
        ASSERT_TRUE(rod.get() && rule->landed()) << "the rod never planted itself";
        EXPECT_NEAR(rod.get()->position.x, f.land.x, 0.01);
        EXPECT_NEAR(rod.get()->position.y, f.land.y, 0.01);
        EXPECT_NEAR(rod.get()->tick_count, f.ticks, 1);
    }
}

// Each bomb the bot throws comes to rest where the match's own bomb bursts.
TEST(BotBombs, ForecastAndShotAgree) {
    test::use_content();
    SpellBehaviours::register_all();
    // Spell 14 serves as the sign that a catalogue is loaded. Other bombs that are absent are
    // passed over one by one in the loop.
    if (!Loadout::by_id(14)) GTEST_SKIP() << "no spell catalogue in this run";
    int compared = 0;
    for (int id : BotSpecial::BOMBS) {
        SCOPED_TRACE(id);
        const SpellPtr spell = Loadout::by_id(id);
        if (!spell) continue;
        CastRig cr;
        if (!cr.ready(id)) continue;  // not a charged throw from plain aim
        Game& g = *cr.rig->game;
        const Point2 from = Point2::of(cr.me->position);
        const Point2 target{from.x - 200, from.y - 250};
        const int increments = 20;
        const double angle = DetMath::atan2(target.y - from.y, target.x - from.x);
        const double speed = Projectile::launch_speed(*spell, cr.me->charge_power(increments));
        const UnitMask::Bodies discs = UnitMask::discs(g.match_surface());
        // The same bodies without the thrower. bomb_fly takes both sets, so their order in the
        // call matters.
        const UnitMask::Bodies no_owner = UnitMask::discs(g.match_surface(), &cr.me->unit_surface());
        const BotFlight f = BotSpecial::bomb_fly(*g.pixel_terrain(), from, angle, speed, *spell, discs, no_owner);
        Point2 blast = Point2::none();
        int64_t steps = -1;
        cr.rig->script.push_back(test::with_command("cast", json::array({target.x, target.y, increments})));
        cr.rig->tick();
        // The shots exist only after the cast tick, so the signal is connected here, before any
        // further tick can burst them.
        for (Projectile* p : cr.combat->combat().shots())
            p->exploded.connect([&blast, &steps, p](Point2 at, double, const Spell*, UnitRef, Point2) {
                // Only the first burst counts; a later one must not overwrite the place and step.
                if (!blast.is_none()) return;
                blast = at;
                steps = p->tick_count;
            });
        for (int i = 0; i < 1200 && blast.is_none(); ++i) cr.rig->tick();
        if (blast.is_none()) {
            // Notes the failure and goes on, so one bad bomb does not hide the results of the
            // rest.
            ADD_FAILURE() << "the bomb never burst; forecast " << f.land.x << "," << f.land.y << " " << f.hit;
            continue;
        }
        EXPECT_FALSE(f.hit.empty());
        // The forecast stops once the bomb has all but stopped; the bomb itself
        // creeps on until its fuse burns down.
        EXPECT_EQ(f.hit, "rest");
        // A straight-line distance: 3.6 pixels off in x and 4.8 in y is exactly 6.0 and still
        // passes.
        EXPECT_LE(std::hypot(f.land.x - blast.x, f.land.y - blast.y), 6.0)
            << "forecast " << f.land.x << "," << f.land.y << " t" << f.ticks << " shot " << blast.x << "," << blast.y
            << " t" << steps;
        EXPECT_LE(f.ticks, steps);
        ++compared;
    }
    // Every bomb may be passed over above, so at least one must really have been compared.
    EXPECT_GE(compared, 1);
}

}  // namespace
}  // namespace qel

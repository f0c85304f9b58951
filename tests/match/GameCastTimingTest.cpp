// A cast's timing in a running match: the sequence's pace and its stop when
// the caster is hurt, the charge a "cast" command carries into the launch
// speed, a pick made in mid-jump and the familiar charge that spends nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "MatchRig.h"
#include "app/NullLookPorts.h"
#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SimInput.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

// Runs casts through a live match tick by tick and reads the outcome from the match's own
// counters. Most tests wait for the MOVE phase, pick a spell and push a scripted command that the
// next tick takes up. The pick must come before the cast command, since the cast uses the picked
// spell. Sequences are followed by their shot count, charges by the power that reaches the
// dispatch, and picks by the turn phase.
SpellPtr sequence_spell(int count, int delay, bool stops_when_hurt) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Sequence";
    s->projectile_count = count;
    s->sequential_fire_delay = delay;
    s->sequential_stops_when_caster_hurt = stops_when_hurt;
    return s;
}

// Starts a cast of the spell at the current seat's MOVE; the tick of the cast.
int64_t start_cast(MatchRig& rig, const SpellPtr& spell) {
    EXPECT_TRUE(rig.game->picks().on_spell_selected(spell));
    // The third number is the charge in increments; the first two are the aim.
    rig.script.push_back(test::with_command("cast", json{300, 200, 10}));
    rig.tick();
    EXPECT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    return rig.game->sim_frame();
}

TEST(GameCastTiming, ASequenceOfFiveAtDelayTenFiresItsLastShotOnThe49thTickAfterTheFirst) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    const int64_t first = start_cast(rig, sequence_spell(5, 10, false));
    int64_t last = -1;
    for (int i = 0; i < 120 && last < 0; ++i) {
        rig.tick();
        // The shot of the cast itself is not counted, so a sequence of five ends at 4.
        if (rig.game->sequential_fire().shots_fired() == 4) last = rig.game->sim_frame();
    }
    // If the last shot never came, last is still -1 and the difference cannot be 49.
    EXPECT_EQ(last - first, 49);
    // The four gaps took 49 ticks, about 12 each, so 30 more would show a sixth shot.
    rig.tick(30);
    EXPECT_EQ(rig.game->sequential_fire().shots_fired(), 4) << "no shot beyond the count";
}

TEST(GameCastTiming, AHurtCasterStopsItsSequenceOnlyWhenTheRecordSaysSo) {
    for (const bool stops : {true, false}) {
        MatchRig rig(json{{"sim_seed", 4}});
        ASSERT_TRUE(rig.start());
        ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
        start_cast(rig, sequence_spell(5, 10, stops));
        // Waits for the first counted shot, so that the wound falls in the middle of the sequence
        // with three shots still to come.
        for (int i = 0; i < 60 && rig.game->sequential_fire().shots_fired() < 1; ++i) rig.tick();
        ASSERT_EQ(rig.game->sequential_fire().shots_fired(), 1);
        // The health is lowered directly, with no damage call, so the sequence has to notice the
        // loss from hp itself.
        rig.game->player(rig.game->current_player_index())->hp -= 10;
        // Longer than a whole sequence of five takes, so the unstopped one reaches its full 4.
        rig.tick(60);
        EXPECT_EQ(rig.game->sequential_fire().shots_fired(), stops ? 1 : 4) << "stops " << stops;
    }
}

// Notes the power of every cast the dispatch receives.
class PowerNotes : public MatchCombat {
public:
    using MatchCombat::MatchCombat;
    std::vector<double> powers;
    void _spawn_projectile(Game& g, Vec2 start, Vec2 direction, double power, int seat) override {
        powers.push_back(power);
        // The cast goes on as usual after the note, so the match under test behaves like a normal
        // one.
        MatchCombat::_spawn_projectile(g, start, direction, power, seat);
    }
};

TEST(GameCastTiming, ChargeIncrementsOfACastGiveTheBarsLaunchSpeeds) {
    struct Case {
        int increments;
        double power;
        double speed;
    };
    // Power climbs evenly from 200 to 1200 over 120 increments, so 60 give 200 + 500 = 700, and
    // 500 increments are held at the full 1200. The speed does not climb evenly: the first half
    // adds 13.5, the second 6.5.
    for (const Case k :
         {Case{0, 200.0, 2.5}, Case{60, 700.0, 16.0}, Case{120, 1200.0, 22.5}, Case{500, 1200.0, 22.5}}) {
        // The notes need the game to be built, so the hook makes them and hands them out through
        // this variable.
        std::shared_ptr<PowerNotes> notes;
        MatchRig rig(json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, test::flat_land(960, 480, 400), [&](Game& g) {
            notes = std::make_shared<PowerNotes>(g, NullLookPorts::heal_orbs());
            change_ports(g, [&](MatchPorts& p) { p.services = notes; });
        });
        ASSERT_TRUE(rig.start());
        ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
        auto ball = std::make_shared<Spell>();
        ball->spell_name = "Ball";
        ball->damage_max = 10;
        ASSERT_TRUE(rig.game->picks().on_spell_selected(ball));
        rig.script.push_back(test::with_command("cast", json{500, 200, k.increments}));
        rig.tick();
        // Exactly one cast per command; the check also guards the reads of powers[0] below.
        ASSERT_EQ(notes->powers.size(), 1u) << k.increments;
        EXPECT_NEAR(notes->powers[0], k.power, 1e-9) << k.increments;
        EXPECT_EQ(Projectile::launch_speed(*ball, notes->powers[0]), k.speed) << k.increments;
    }
}

json pressed(const char* action) {
    // Looked up by name, so the row follows SimInput's own numbering of the actions.
    const int64_t bit = SimInput::_bit(action);
    return json::array({bit, bit, 0, 0, 0, json::array()});
}

TEST(GameCastTiming, APickInMidJumpLandsWithTheUnit) {
    // The seats' bars hold the shipped starter spells.
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    MatchRig rig(json{{"sim_seed", 4}, {"turn_time", 0}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    Player& p = *g.player(g.current_player_index());
    ASSERT_TRUE(g.state().spell_panel);
    rig.tick(30);  // settled on the ground
    rig.script.push_back(pressed("high_jump"));
    rig.tick(3);
    // Both checks matter: if the unit were still on the ground, the pick would go through at once
    // and nothing would be held.
    ASSERT_FALSE(p.mover->on_ground);
    ASSERT_TRUE(p.is_jumping);
    rig.script.push_back(test::with_command("spell", json::array({1})));
    rig.tick();
    EXPECT_EQ(g.turn_phase(), TurnPhase::MOVE) << "held while in the air";
    EXPECT_TRUE(g.picks().held_pick());
    int airborne = 0;
    // The limit of 300 ticks turns a unit that never lands into a failure instead of an endless
    // loop.
    while (!p.mover->on_ground && airborne < 300) {
        ++airborne;
        rig.tick();
    }
    ASSERT_LT(airborne, 300);
    // The held pick is tried again on a tick after the landing.
    rig.tick();
    EXPECT_FALSE(g.picks().held_pick());
    EXPECT_EQ(g.turn_phase(), TurnPhase::AIM) << "picked again on landing";
    // Slot 1 was asked for before the landing, and the same record of the panel must now be the
    // current spell.
    EXPECT_EQ(g.current_spell(), g.state().spell_panel->spells[1].get());
}

TEST(GameCastTiming, TheFamiliarChargeSpendsNoTurn) {
    MatchRig rig(json{{"sim_seed", 4}, {"turn_time", 0}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    const int seat = g.current_player_index();
    const int turn = g.turns().number();
    auto charge = std::make_shared<Spell>();
    charge->spell_id = Game::FAMILIAR_CHARGE_ID;
    charge->spell_name = "Charge";
    // The pick answers false because this charge leads to no aiming; a spell that goes on to AIM
    // answers true.
    EXPECT_FALSE(g.picks().on_spell_selected(charge));
    rig.tick(5);
    EXPECT_EQ(g.turn_phase(), TurnPhase::MOVE);
    EXPECT_EQ(g.current_player_index(), seat);
    EXPECT_EQ(g.turns().number(), turn);
    EXPECT_EQ(g.current_spell(), nullptr);
}

}  // namespace
}  // namespace qel

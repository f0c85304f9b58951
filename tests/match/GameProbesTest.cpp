/*
 * Feeds hand-written input samples to a match and checks how a held fire key turns into a single
 * cast, when a click on the map sounds, and which gaps between ticks are logged as slow. Samples
 * are queued in the rig's script and used up one per tick. Their effect is read from three places:
 * the match's input log, a service that counts spawned projectiles, and a view that collects
 * interface sounds.
 */
#include <gtest/gtest.h>

#include "app/NullPorts.h"
#include "core/SimInput.h"
#include "match/MatchRig.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

namespace {

// Spawns nothing and only counts. The same number is given back as the live projectiles and never
// falls, so to the match a shot stays in flight.
class Recorder : public NullMatchServices {
public:
    int spawns = 0;
    size_t live_projectiles(const Game&) const override { return static_cast<size_t>(spawns); }
    void _spawn_projectile(Game&, Vec2, Vec2, double, int) override { ++spawns; }
};

// The interface sounds the match plays, as its event log tells them.
class UiSounds : public MatchEventView {
public:
    std::vector<int> ids;
    void drain(std::span<const MatchEvent> events) override {
        for (const MatchEvent& e : events)
            if (const auto* played = std::get_if<UiSoundPlayed>(&e)) ids.push_back(played->id);
    }
};

// Builds a sample in the order held, pressed, released, x, y, commands. The pointer is fixed at
// 300, 200, which is where the cast in the first charge test gets its target.
json fire(int64_t held, int64_t pressed, int64_t released) {
    return json::array({held, pressed, released, 300, 200, json::array()});
}

struct AimingRig {
    MatchRig rig{json{{"sim_seed", 4}}};
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    std::shared_ptr<UiSounds> sounds = std::make_shared<UiSounds>();
    // Returns nothing because the ASSERT macros need a void function.
    void to_aim() {
        ASSERT_TRUE(rig.start());
        ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
        // Swapped in only once the MOVE phase is reached, so spawns and sounds from the opening
        // are not counted.
        change_ports(*rig.game, [&](MatchPorts& p) { p.services = rec; });
        rig.game->events().attach(sounds);
        ASSERT_TRUE(rig.game->picks().on_spell_selected(std::make_shared<Spell>()));
        ASSERT_EQ(rig.game->turn_phase(), TurnPhase::AIM);
    }
    // The log must hold an entry, so tick at least once first. Call it again after each tick,
    // since the last entry is then another one.
    const json& last_logged() const { return rig.game->play_log().input_log().back(); }
};

constexpr int64_t F = SimInput::FIRE;

}  // namespace

// One press, three held ticks and a release on the fifth. Nothing spawns before the release.
TEST(GameLocalCharge, PressHoldReleaseBecomesOneCastOnTheReleaseTick) {
    AimingRig a;
    a.to_aim();
    a.rig.script.push_back(fire(F, F, 0));
    for (int i = 0; i < 3; ++i) a.rig.script.push_back(fire(F, 0, 0));
    for (int i = 0; i < 4; ++i) {
        a.rig.tick();
        EXPECT_EQ(a.rec->spawns, 0);
        // The fire key never reaches the match.
        EXPECT_EQ(a.last_logged()[0].get<int64_t>() & F, 0);
        EXPECT_EQ(a.last_logged()[1].get<int64_t>() & F, 0);
    }
    EXPECT_TRUE(a.rig.game->player(0)->ui_charging);
    a.rig.script.push_back(fire(0, 0, F));
    a.rig.tick();
    // The release tick is logged as a command with target 300, 200 and charge 3, matching the
    // three ticks held after the press.
    EXPECT_EQ(a.last_logged()[5], json::array({json::array({"cast", json::array({300, 200, 3})})}));
    EXPECT_EQ(a.last_logged()[2].get<int64_t>() & F, 0);
    EXPECT_EQ(a.rec->spawns, 1);
    EXPECT_EQ(a.rig.game->turn_phase(), TurnPhase::FIRE);
    EXPECT_FALSE(a.rig.game->local_charge().charging());
    EXPECT_FALSE(a.rig.game->player(0)->ui_charging);
    // Plain aiming only: the map click plays outside it, never here.
    EXPECT_TRUE(a.sounds->ids.empty());
}

TEST(GameLocalCharge, ASpellCommandCancelsTheCharge) {
    AimingRig a;
    a.to_aim();
    a.rig.script.push_back(fire(F, F, 0));
    a.rig.tick();
    ASSERT_TRUE(a.rig.game->local_charge().charging());
    // Fire is still held in this sample, so the charge can only end because of the spell command
    // and not through a release.
    json pick = fire(F, 0, 0);
    pick[5].push_back(json::array({"spell", json::array({0})}));
    a.rig.script.push_back(pick);
    a.rig.tick();
    EXPECT_FALSE(a.rig.game->local_charge().charging());
    // A release with no charge running casts nothing.
    a.rig.script.push_back(fire(0, 0, F));
    a.rig.tick();
    EXPECT_EQ(a.rec->spawns, 0);
}

TEST(GameLocalCharge, OutsidePlainAimingTheSamplePassesAndTheMapClickSounds) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    auto rec = std::make_shared<Recorder>();
    auto sounds = std::make_shared<UiSounds>();
    change_ports(*rig.game, [&](MatchPorts& p) { p.services = rec; });
    rig.game->events().attach(sounds);
    // The opening (FIRE): no click sound, fire kept.
    ASSERT_EQ(rig.game->turn_phase(), TurnPhase::FIRE);
    rig.script.push_back(fire(F, F, 0));
    rig.tick();
    EXPECT_TRUE(sounds->ids.empty());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    rig.script.push_back(fire(F, F, 0));
    rig.tick();
    // Unlike in plain aiming, the fire key stays in the logged sample here.
    EXPECT_EQ(rig.game->play_log().input_log().back()[1].get<int64_t>() & F, F);
    EXPECT_EQ(sounds->ids, std::vector<int>{Game::MAP_CLICK_SOUND});
    // Held, not just pressed: silent.
    rig.script.push_back(fire(F, 0, 0));
    rig.tick();
    EXPECT_EQ(sounds->ids.size(), 1u);
}

TEST(GameProbes, TheSlowTickProbeLogsOnlyGapsOverItsLimit) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    rig.game->slow_ticks().set_limit_us(50'000);
    // The rig's ordinary steps lie under the limit of 50 ms, so only time added to its wall clock
    // counts as slow.
    rig.tick(3);
    EXPECT_EQ(rig.game->slow_ticks().logged(), 0);
    rig.wall += 0.2;
    rig.tick();
    EXPECT_EQ(rig.game->slow_ticks().logged(), 1);
    // The gap is measured from the previous tick, so the 200 ms pause is logged once and not again
    // here.
    rig.tick();
    EXPECT_EQ(rig.game->slow_ticks().logged(), 1);
    // Off: nothing, however long the gap.
    rig.game->slow_ticks().set_limit_us(0);
    rig.wall += 5.0;
    rig.tick();
    EXPECT_EQ(rig.game->slow_ticks().logged(), 1);
}

}  // namespace qel

// The units' sounds in a match with sound attached: a minion takes its
// select, death and hit sounds and both jumps from the classic bank by its
// state (the record's own only where the bank has none), a wendrel its
// jumps; the sounds the units play reach the effects bus at their pitch.
// Headless, the records' own sounds stand.

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "app/MatchAssembly.h"
#include "SoundTestFolder.h"
#include "core/Spell.h"
#include "match/Game.h"
#include "match/MatchRig.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameFx.h"
#include "presentation/SfxPlayer.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"

namespace qel {
namespace {

using json = nlohmann::json;

class UnitSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        json d;
        d["unit"] = json::object();
        for (int id : {3, 4, 5, 49, 50, 53}) d["unit"][std::to_string(id)] = {{"name", "u" + std::to_string(id)}};
        d["unit_sounds"] = {{"8", {3, 4, 5}}, {"12", {3}}};
        folder.description(d);
        for (int id : {3, 4, 5, 49, 50, 53}) folder.bank_file("u" + std::to_string(id));
        folder.file("Audio/Units/own_death.wav");
        record.death_sound = SpellAsset{"Audio/Units/own_death.wav"};
        SfxPlayer::set_observer([this](const SfxStart& s) { starts.push_back(s); });
    }
    void TearDown() override { SfxPlayer::set_observer({}); }

    static std::string name_of(const OptSound& s) { return s ? s->base_name() : std::string("-"); }

    test::SoundTestFolder folder{"unit_sounds"};
    Spell record;
    std::vector<SfxStart> starts;
};

TEST_F(UnitSoundsTest, MinionSoundsComeFromTheBankThenTheRecord) {
    struct Case {
        int state;
        bool with_fx;
        const char *select, *death, *hit, *high, *lng;
    };
    const Case cases[] = {
        {8, true, "u3", "u4", "u5", "u50", "u49"},
        {12, true, "u3", "own_death", "-", "u50", "u49"},  // the bank lists only a select sound
        {8, false, "-", "own_death", "-", "-", "-"},       // headless: the record's own
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        Game g{MatchRules{}};
        // No match is played, on purpose: the controller's sound answers alone.
        MatchAssembly::bind_controller_only(g);
        if (k.with_fx) change_ports(g, [&](MatchPorts& p) { p.presentation = std::make_shared<GameFx>(g); });
        Creature c("Creature", NullLookPorts::creature_look());
        c.creature_type_id = k.state;
        MinionMaker::assign_sounds(c, g, record);
        EXPECT_EQ(name_of(c.select_sound), k.select);
        EXPECT_EQ(name_of(c.death_sound), k.death);
        EXPECT_EQ(name_of(c.hit_sound), k.hit);
        EXPECT_EQ(name_of(c.high_jump_sound), k.high);
        EXPECT_EQ(name_of(c.long_jump_sound), k.lng);
        EXPECT_EQ(name_of(g.unit_sound(50)), k.with_fx ? "u50" : "-");
    }
}

TEST_F(UnitSoundsTest, PlayedUnitSoundsReachTheEffectsBusAtTheirPitch) {
    SceneTree tree;
    auto owned = std::make_unique<Game>(MatchRules{});
    // No match is played, on purpose: the controller's sound answers alone.
    MatchAssembly::bind_controller_only(*owned);
    GameFx::attach(*owned);
    Game& g = *owned;
    tree.root()->add(std::move(owned));
    const OptSound hit = g.original_unit_sound(8, 2);
    ASSERT_TRUE(hit);
    g.play_creature_sound(*hit, {10, 20}, 1.5);
    g.play_sound(*hit, {10, 20});
    EXPECT_TRUE(starts.empty()) << "played once the tick is over";
    g.drain_events();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(starts[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(starts[1].pitch, 1.0f);
    EXPECT_EQ(starts[0].bus, "SFX");
}

TEST_F(UnitSoundsTest, UnitsArcaneBurstsReachThePresentation) {
    struct Bursts : MatchEventView {
        std::vector<Vec2> at;
        void drain(std::span<const MatchEvent> events) override {
            for (const MatchEvent& e : events)
                if (const auto* b = std::get_if<BurstShown>(&e)) at.push_back(b->at);
        }
    };
    Game g{MatchRules{}};
    // No match is played, on purpose: the controller's sound answers alone.
    MatchAssembly::bind_controller_only(g);
    auto bursts = std::make_shared<Bursts>();
    g.events().attach(bursts);
    UnitMatch& units = g;  // the familiars' way in
    units.spawn_arcane_effect({5, 6});
    EXPECT_TRUE(bursts->at.empty()) << "shown after the tick";
    g.drain_events();
    ASSERT_EQ(bursts->at.size(), 1u);
    EXPECT_EQ(bursts->at[0].x, 5);
}

TEST_F(UnitSoundsTest, AFallenWendrelSoundsTheBanksDeathOnce) {
    test::MatchRig rig(json{{"players", 2}, {"seed", 3}, {"turn_time", 0}}, test::flat_land(960, 480, 400),
                       [](Game& g) { GameFx::attach(g); });
    ASSERT_TRUE(rig.start());
    starts.clear();
    rig.game->player(1)->hp = 0;
    rig.game->check_win_condition();
    rig.game->check_win_condition();  // already fallen: no second sound
    rig.game->drain_events();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(std::filesystem::path(starts[0].sound->path).stem(), "u53");
}

TEST_F(UnitSoundsTest, APickChargesWithTheElementsLoopWhenTheBankHasNone) {
    folder.file("Audio/Elements/flame_charge.wav");
    struct Case {
        SpellType type;
        bool with_fx;
        const char* loop;
    };
    const Case cases[] = {
        {SpellType::FLAME, true, "flame_charge"},
        {SpellType::FROST, true, "-"},   // its file is missing
        {SpellType::VOID, true, "-"},    // Void and Smoke have no element sound
        {SpellType::FLAME, false, "-"},  // headless: no sound
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        Game g{MatchRules{}};
        // No match is played, on purpose: the controller's sound answers alone.
        MatchAssembly::bind_controller_only(g);
        if (k.with_fx) change_ports(g, [&](MatchPorts& p) { p.presentation = std::make_shared<GameFx>(g); });
        Spell spell;
        spell.spell_id = 20;
        spell.spell_type = k.type;
        Player p("Player", NullLookPorts::player_look());
        p.charge_sound = SoundRef{"Audio/Units/own_death.wav", 1.0};
        g.picks().set_charge_sound(p, spell);
        EXPECT_EQ(name_of(p.charge_sound), k.loop);
    }
}

}  // namespace
}  // namespace qel

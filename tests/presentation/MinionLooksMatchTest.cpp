// Minions with their classic looks in a whole headless match: every tick's
// state is the same with the looks attached and without them, while the
// looks swing, breathe and wobble, and while an idle freeze holds the match
// and only their puffs, bob and sparkles go on. The charging loop plays from
// the charge to its end, whatever ends it.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "app/NullLookPorts.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/audio/OneShotPlayer.h"
#include "presentation/MatchLooks.h"
#include "presentation/MinionChargeLoop.h"
#include "presentation/MinionLook.h"
#include "presentation/SfxPlayer.h"
#include "presentation/OriginalMinion.h"
#include "core/TowerShape.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/CreatureLook.h"
#include "units/Player.h"
#include "units/PlayerLook.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

using test::MatchRig;

class MinionLooksMatchTest : public test::HudFolder {
protected:
    // The base class prepares its folder first; the spell loader is then pointed at the content
    // folder named by the build.
    void SetUp() override {
        HudFolder::SetUp();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    }
};

// The id follows from the type, so two records of one type share an id and a name.
SpellPtr minion_record(int type, int size, bool flying = false) {
    auto s = std::make_shared<Spell>();
    s->spell_id = 1000 + type;
    s->spell_name = "fixture minion " + std::to_string(type);
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_size = size;
    s->creature_is_flying = flying;
    return s;
}

// What one run leaves behind. The hashes are filled in both runs; the three counts stay 0 in a run
// without looks.
struct LookedMinions {
    std::vector<int64_t> hashes;
    int classic = 0;
    int swings_seen = 0;
    int breaths_seen = 0;
};

// Plays one fixed match of 600 ticks. Seed, script, minions and the calls made on them are the
// same for both values of the flag, so a difference between two hash lists can come only from the
// looks.
LookedMinions scripted(bool with_looks) {
    TextureRegistry textures;
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 3.0}}, test::script_arena(), nullptr,
                 test::assembled(&combat));
    test::MatchScript script;
    change_ports(*rig.game, [&](MatchPorts& p) { p.local_sample = [&](Game& g) { return script.next(g, rig.wall); }; });
    EXPECT_TRUE(rig.start());
    Game& g = *rig.game;
    std::vector<Creature*> minions;
    // Five kinds over both seats, far enough apart in x to start clear of each other. The loop
    // below relies on this order: minions[0] is type 2, minions[1] type 13, minions[2] type 28 and
    // minions[4] type 7.
    const struct {
        int type, size, seat;
        float x;
        bool flying;
    } made[] = {{2, 56, 0, 300, false},
                {13, 64, 1, 500, true},
                {28, 40, 0, 700, false},
                {1, 32, 1, 900, false},
                {7, 48, 0, 1000, false}};
    for (const auto& m : made)
        minions.push_back(MinionMaker::summon(g, g, minion_record(m.type, m.size, m.flying), m.seat, Vec2{m.x, 250}));
    MatchLooks* looks = nullptr;
    if (with_looks) {
        looks = rig.tree.root()->add(std::make_unique<MatchLooks>(g, textures));
        looks->shots = [&] { return combat->combat().shots(); };
        looks->visible_world_width = [] { return 1280.0f; };
    }
    LookedMinions run;
    for (int i = 0; i < 600; ++i) {
        // The same melee strikes, breath and armed fist in both runs.
        if (i % 100 == 30) minions[0]->swing(Vec2{160, 0});
        if (i % 100 == 50) minions[4]->swing(Vec2{}, 50);
        if (i % 100 == 60) minions[1]->_play_attack_anim();
        minions[2]->show_fist_armed(i % 200 < 100);
        rig.tick();
        // The hash is taken before this tick's looks are synced and drawn. A change the drawing
        // made to the match would therefore show from the next tick's hash on.
        run.hashes.push_back(g.full_state_hash());
        if (looks) {
            looks->sync();
            for (Creature* m : minions)
                if (MinionLook* l = looks->minion_look(m)) {
                    l->update_drawing();
                    if (OriginalMinion* o = l->original()) {
                        // The comparison adds 1 for a tick on which a swing is running, since the
                        // age is -1 without one. The count is thus of ticks seen, not of swings
                        // started.
                        run.swings_seen += o->swing_age() >= 0;
                        // A phase below zero marks a running breath, and it is counted by ticks in
                        // the same way.
                        run.breaths_seen += o->phase() < 0;
                    }
                }
        }
    }
    // The looks leave the tree while the game, the textures and the combat they refer to still
    // exist.
    if (looks) {
        for (Creature* m : minions)
            if (MinionLook* l = looks->minion_look(m)) run.classic += l->original() != nullptr;
        (void)rig.tree.root()->remove_child(looks);
    }
    return run;
}

TEST_F(MinionLooksMatchTest, TheMatchHashesTheSameWithClassicMinionLooksAndWithout) {
    const LookedMinions plain = scripted(false);
    const LookedMinions shown = scripted(true);
    // Pins the length first, so that two empty lists cannot pass as equal.
    ASSERT_EQ(plain.hashes.size(), 600u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(shown.classic, 5) << "every kind here has a classic sheet";
    // Without these two counts the equal hashes would prove little: they show that swings and
    // breaths really were drawn during the compared run.
    EXPECT_GT(shown.swings_seen, 0);
    EXPECT_GT(shown.breaths_seen, 0);
}

// Gives null when the minion has no look, when the look has no child of that name, or when the
// child is of another type.
MinionChargeLoop* charge_loop_of(const MatchLooks& looks, const Creature* m) {
    MinionLook* look = looks.minion_look(m);
    return look ? dynamic_cast<MinionChargeLoop*>(look->find_child("ChargeLoop")) : nullptr;
}

TEST_F(MinionLooksMatchTest, TheChargingLoopPlaysUntilTheChargeEndsTheMinionLeavesOrTheMatchEnds) {
    std::vector<SfxStart> started;
    // The observer is set on the class, not on an object, and it writes to a local vector. It has
    // to be replaced at the end of the test, before that vector goes.
    SfxPlayer::set_observer([&](const SfxStart& s) { started.push_back(s); });
    TextureRegistry textures;
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 5}}, test::script_arena(), nullptr,
                 test::assembled(&combat));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    const SoundRef charge{"Audio/Elements/flame_charge.wav", 0.5};
    auto summon = [&](float x) {
        Creature* m = MinionMaker::summon(g, g, minion_record(1, 32), 0, Vec2{x, 250});
        if (m) m->charge_sound = charge;
        return m;
    };
    // Headless (no looks yet) the charge is silent.
    Creature* early = summon(200);
    ASSERT_TRUE(early);
    early->_start_charge_sound();
    EXPECT_TRUE(started.empty());
    auto* looks = rig.tree.root()->add(std::make_unique<MatchLooks>(g, textures));
    looks->visible_world_width = [] { return 1280.0f; };
    struct Case {
        const char* what;
        std::function<void(Creature&)> end;
    };
    // Four ways for a charge to end. The match's end stays last because it leaves game_over set
    // for whatever follows; the flag is put back after the loop.
    const Case cases[] = {
        {"the release", [](Creature& m) { m._stop_charge_sound(); }},
        {"a phase change", [](Creature& m) { m.set_phase(Creature::Phase::MOVE); }},
        {"the minion's removal", [&](Creature& m) { combat->remove_creature(m); }},
        {"the match's end", [&](Creature&) { g.state().game_over = true; }},
    };
    float x = 300;
    for (const Case& c : cases) {
        Creature* m = summon(x += 100);
        ASSERT_TRUE(m) << c.what;
        // The look has to exist before the charge starts, because the sound is played through it.
        // The early minion above, charging with no looks in the tree, made no sound.
        looks->sync();
        started.clear();
        m->_start_charge_sound();
        ASSERT_EQ(started.size(), 1u) << c.what;
        EXPECT_EQ(started[0].sound->path, charge.path);
        // A gain of 0.5 is 20 x log10(0.5) = -6.0206 dB.
        EXPECT_NEAR(started[0].volume_db, -6.0206f, 1e-3) << "at the sound's own gain";
        MinionChargeLoop* loop = charge_loop_of(*looks, m);
        ASSERT_TRUE(loop && loop->player()) << c.what;
        // Kept apart from the loop, which drops its pointer when it stops; the test still has to
        // ask this player whether it is being freed.
        OneShotPlayer* playing = loop->player();
        EXPECT_EQ(playing->process_mode(), ProcessMode::ALWAYS) << "plays on through pauses and holds";
        c.end(*m);
        // The checks wait for this sync, so an end that the looks notice by comparing state counts
        // as well as one they are told about.
        looks->sync();
        EXPECT_TRUE(playing->is_being_freed()) << c.what << " stops the loop";
        EXPECT_EQ(loop->player(), nullptr) << c.what;
    }
    // A new charge replaces the playing loop; without a picked sound there is none.
    g.state().game_over = false;
    Creature* m = summon(1000);
    looks->sync();
    m->_start_charge_sound();
    OneShotPlayer* first = charge_loop_of(*looks, m)->player();
    // There is no sync between the two starts: the replacement happens within the call itself.
    m->_start_charge_sound();
    EXPECT_TRUE(first->is_being_freed());
    EXPECT_NE(charge_loop_of(*looks, m)->player(), first);
    m->_stop_charge_sound();
    m->charge_sound.reset();
    started.clear();
    m->_start_charge_sound();
    EXPECT_TRUE(started.empty());
    (void)rig.tree.root()->remove_child(looks);
    SfxPlayer::set_observer({});
}

// A minion's held-tick steps and a wendrel's flight puffs, counted.
struct HeldSteps : NullCreatureLook {
    // Pointers to the test's own counters. Three minions share one set, so the totals below are
    // sums over the three.
    std::vector<double>* puffs;
    int* bobs;
    int* sparkles;
    HeldSteps(std::vector<double>* p, int* b, int* s) : puffs(p), bobs(b), sparkles(s) {}
    void puff_body(Creature&, double delta) override { puffs->push_back(delta); }
    void swim_bob(Creature&) override { ++*bobs; }
    void tree_sparkle(Creature&, double) override { ++*sparkles; }
};

struct FlightPuffs : NullPlayerLook {
    int* emitted;
    explicit FlightPuffs(int* e) : emitted(e) {}
    void emit_flight_puff(Player&, Vec2, bool) override { ++*emitted; }
};

TEST_F(MinionLooksMatchTest, OnlyTheHeldTicksOfAnIdleFreezeStepTheUnitsDrawing) {
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 9}}, test::script_arena());
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    Creature* dwarf = MinionMaker::summon(g, g, minion_record(1, 32), 0, Vec2{300, 250});
    Creature* tree = MinionMaker::summon(g, g, minion_record(12, 32), 1, Vec2{500, 250});
    Creature* bare = MinionMaker::summon(g, g, minion_record(12, 32), 1, Vec2{700, 250});
    ASSERT_TRUE(dwarf && tree && bare);
    // Only this tree gets a silhouette. The bare one has the same type and seat but no shape, and
    // so must not sparkle.
    tree->tower_shape = TowerShape::for_texture(Image(16, 48, {0, 80, 0, 255}));
    std::vector<double> puffs;
    int bobs = 0, sparkles = 0, flight_puffs = 0;
    for (Creature* m : {dwarf, tree, bare}) m->look = std::make_unique<HeldSteps>(&puffs, &bobs, &sparkles);
    Player* p = g.player(1);
    p->look = std::make_unique<FlightPuffs>(&flight_puffs);
    rig.tick(200);  // the minions land and the world comes to rest
    struct Case {
        const char* hold;
        bool freeze, paused;
        int frozen_calls;
    };
    // The pause case also has the freeze enabled, which shows that an open menu wins: its held
    // ticks step no drawing.
    for (const Case c : {Case{"an idle freeze", true, false, 30}, Case{"the offline pause menu", true, true, 0},
                         Case{"no freeze", false, false, 0}}) {
        g.hold().set_freeze_enabled(c.freeze);
        g.hold().set_menu_paused(c.paused);
        rig.tick(10);  // rest is seen again
        puffs.clear();
        bobs = sparkles = 0;
        // The flight flag is on just for the counted 30 ticks and goes off straight after them, so
        // the settling ticks of the next case run without it.
        p->flight_active = true;
        flight_puffs = 0;
        const int64_t frame = g.sim_frame();
        const int64_t drawn = g.familiars() ? g.familiars()->draw_counter : 0;
        rig.tick(30);
        p->flight_active = false;
        // The two cases without frozen calls end here. That the match moved on is checked only
        // without the menu.
        if (c.frozen_calls == 0) {
            if (!c.paused) {
                EXPECT_GT(g.sim_frame(), frame) << c.hold;
            }
            // Ticks that run step the look inside the minion's own tick instead.
            EXPECT_TRUE(puffs.empty()) << c.hold;
            EXPECT_EQ(bobs, 0) << c.hold;
            continue;
        }
        ASSERT_EQ(g.sim_frame(), frame) << c.hold << " holds every tick";
        // Three minions each held callback, at 1/60 s; the sparkle only on the silhouetted tree.
        EXPECT_EQ(puffs, std::vector<double>(3 * c.frozen_calls, 1.0 / 60.0)) << c.hold;
        EXPECT_EQ(bobs, 3 * c.frozen_calls) << c.hold;
        EXPECT_EQ(sparkles, c.frozen_calls) << c.hold;
        // The time since the last puff passes 0.02 s on the second 1/60 s step and starts again
        // from zero: 15 puffs in 30 ticks. Carrying the rest over would give 25.
        EXPECT_EQ(flight_puffs, c.frozen_calls / 2) << "a flying wendrel puffs every 0.02 s";
        ASSERT_NE(g.familiars(), nullptr);
        EXPECT_EQ(g.familiars()->draw_counter - drawn, c.frozen_calls) << "the familiars animate on";
    }
    g.hold().set_menu_paused(false);
}

struct HeldLooks {
    std::vector<int64_t> hashes;
    int64_t frozen_ticks = 0;
    int puffs = 0, sparkle_tries = 0;
};

// Runs a match that gets no input, with the idle freeze enabled, for 400 ticks. The puffing minion
// and the silhouetted tree are set up alike with and without looks.
HeldLooks held(bool with_looks) {
    TextureRegistry textures;
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 9}}, test::script_arena(), nullptr,
                 test::assembled(&combat));
    EXPECT_TRUE(rig.start());
    Game& g = *rig.game;
    g.hold().set_freeze_enabled(true);
    SpellPtr smoky = minion_record(1, 32);
    smoky->creature_puff_body = true;
    Creature* puffer = MinionMaker::summon(g, g, smoky, 0, Vec2{300, 250});
    Creature* tree = MinionMaker::summon(g, g, minion_record(12, 32), 1, Vec2{500, 250});
    EXPECT_TRUE(puffer && tree);
    tree->tower_shape = TowerShape::for_texture(Image(16, 48, {0, 80, 0, 255}));
    MatchLooks* looks = nullptr;
    if (with_looks) {
        looks = rig.tree.root()->add(std::make_unique<MatchLooks>(g, textures));
        looks->shots = [&] { return combat->combat().shots(); };
        looks->visible_world_width = [] { return 1280.0f; };
    }
    HeldLooks run;
    for (int i = 0; i < 400; ++i) {
        const int64_t frame = g.sim_frame();
        // The counters are read before the tick, so that a held tick adds just its own difference.
        // With no look yet the count starts at 0.
        const int puffs = looks && looks->minion_look(puffer) ? looks->minion_look(puffer)->puffs_emitted() : 0;
        const int tries = looks && looks->minion_look(tree) ? looks->minion_look(tree)->sparkle_tries() : 0;
        rig.tick();
        run.hashes.push_back(g.full_state_hash());
        if (!looks) continue;
        looks->sync();
        // A tick counts as held when the frame number stood still and the freeze says it is on.
        // The hash was stored before this, so both runs keep all 400.
        if (g.sim_frame() != frame || !g.idle_freeze().frozen_now()) continue;
        ++run.frozen_ticks;
        if (MinionLook* l = looks->minion_look(puffer)) run.puffs += l->puffs_emitted() - puffs;
        if (MinionLook* l = looks->minion_look(tree)) run.sparkle_tries += l->sparkle_tries() - tries;
    }
    if (looks) (void)rig.tree.root()->remove_child(looks);
    return run;
}

TEST_F(MinionLooksMatchTest, AHeldMatchKeepsPuffingAndSparklingAndHashesAsIfUndrawn) {
    const HeldLooks plain = held(false);
    const HeldLooks shown = held(true);
    EXPECT_EQ(plain.hashes, shown.hashes);
    ASSERT_GT(shown.frozen_ticks, 60) << "the idle seat's world came to rest";
    // One puff every 0.02 s of 1/60 s steps: every second held tick.
    EXPECT_NEAR(shown.puffs, shown.frozen_ticks / 2, 1);
    // A tree of 100 hit points tries on five of every six 1/60 s steps.
    EXPECT_NEAR(shown.sparkle_tries, shown.frozen_ticks * 5 / 6, 2);
}

}  // namespace
}  // namespace qel

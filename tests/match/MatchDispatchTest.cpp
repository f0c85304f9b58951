// The dispatch rows built on the controller's side: towers' auras, fading,
// vanishing, nightfall, transforms, self casts, sky volleys, the recall device
// and the redo, on the real records where the content ships them and on
// altered copies where it does not.

#include <gtest/gtest.h>

#include <cmath>

#include "MatchRig.h"
#include "combat/Projectile.h"
#include "combat/SkyVolley.h"
#include "combat/UnitRef.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "core/PixelMover.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

// The catalogue is reset after the content source is set, so that what Loadout hands out next is
// looked up against this folder and not against whatever an earlier test had in place.
void use_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
}

SpellPtr record(const std::string& path) { return SpellLoader::fetch(path); }

// Ticks the rig until the seat stands in its MOVE phase. The test comes before the tick, so a
// match that is already there is not advanced; the limit turns a match that never gets there into
// a false instead of a hang.
bool turn_of(MatchRig& rig, int seat, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (rig.game->current_player_index() == seat && rig.game->turn_phase() == TurnPhase::MOVE) return true;
        rig.tick();
    }
    return false;
}

// A duel on the flat arena, run to seat 0's first MOVE.
struct Duel {
    // Must stay declared before rig. Members are built in declaration order, and the rig's
    // constructor is handed the address of this pointer; built later, it would be initialised
    // again after its address had been given away.
    std::shared_ptr<MatchCombat> c;
    MatchRig rig;
    Duel()
        : rig(json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, test::flat_land(960, 480, 400), {},
              test::assembled(&c)) {
        use_content();
    }
    // Runs before the members are destroyed. It empties the loader's cache and takes the content
    // source away, so records can be fetched by path only while a Duel is alive and nothing leaks
    // into the next test.
    ~Duel() {
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    bool ready() { return rig.start() && turn_of(rig, 0, 400); }
    Game& g() { return *rig.game; }
    Player& me() { return *g().player(0); }
    Combat& combat() { return c->combat(); }
    // Goes straight to the controller's dispatch, past picking and aiming. The spell is not an
    // argument of _spawn_projectile, so it has to be set as the picked spell first. Since no phase
    // is prepared here, a test may cast twice in one turn.
    void cast(const SpellPtr& spell, Vec2 direction = Vec2{1.0f, 0.0f}, double power = 600.0) {
        g().set_picked_spell(spell);
        c->_spawn_projectile(g(), me().position, direction, power, 0);
    }
    // Queues one input sample with no buttons or commands and ticks once so that the match reads
    // it. It must come before a cast whose target is the pointer.
    void point_at(int x, int y) {
        rig.script.push_back(json::array({0, 0, 0, x, y, json::array()}));
        rig.tick(1);
    }
    // A copy of a shipped record, altered.
    static SpellPtr altered(const std::string& path, const std::function<void(Spell&)>& change) {
        // The change is made on a copy because the loader shares its records: altering the fetched
        // one would change the spell for later fetches too. A path that does not load gives null,
        // and the change is then not run.
        SpellPtr base = record(path);
        if (!base) return nullptr;
        auto s = std::make_shared<Spell>(*base);
        change(*s);
        return s;
    }
};

// The mover holds a position of its own, so both are written; setting the field alone would leave
// the two apart.
void place(Player& p, Vec2 at) {
    p.position = at;
    if (p.mover) p.mover->set_position(at.x, at.y);
}

const std::string FIREBALL = "Spells/Book of Flame/Spells/fireball";
const std::string VOID_BOOK = "Spells/Book of Void/Spells/";

// Checks the plan by itself, with no match running. A drop's start is its place in the row, moved
// back against its flight by fall steps times 2 px, so that the drift brings it onto its place as
// it lands.
TEST(SkyVolley, TheRowCentresOnTheTargetAndDriftsOntoIt) {
    Spell s;
    s.sky_volley_count = 5;
    s.sky_volley_spread = 20.0;
    s.sky_volley_h_speed = 100.0;  // 2 px a step
    struct Case {
        const char* what;
        Point2 target;
        bool alternate;
        int bonus;
        double fall;
        std::vector<double> dirs;
        std::vector<double> xs;
    };
    // At y 300 the fall is 78 steps, a drift of 156 px. For x 901 the row's centre starts at 901 -
    // 156 = 745, and five drops 20 px apart begin at 745 - 40 = 705. For x 900 it is 900 + 156 =
    // 1056, so 1016 comes first. Alternating drops pick their side one by one: 860 - 156 = 704,
    // then 880 + 156 = 1036. A bonus does not centre the row again: 861 stays first and 961 and
    // 981 are added. The negative odd x guards the parity test, since -3 % 2 is -1 in C++.
    const std::vector<Case> cases = {
        {"odd x flies right", {901, 300}, false, 0, 78, {1, 1, 1, 1, 1}, {705, 725, 745, 765, 785}},
        {"even x flies left", {900, 300}, false, 0, 78, {-1, -1, -1, -1, -1}, {1016, 1036, 1056, 1076, 1096}},
        {"alternating, even x", {900, 300}, true, 0, 78, {1, -1, 1, -1, 1}, {704, 1036, 744, 1076, 784}},
        {"above the top: no fall", {901, -500}, false, 0, 0, {1, 1, 1, 1, 1}, {861, 881, 901, 921, 941}},
        {"bonus continues right", {901, -500}, false, 2, 0, {1, 1, 1, 1, 1, 1, 1}, {861, 881, 901, 921, 941, 961, 981}},
        {"negative odd x flies right", {-3, -480}, false, 0, 0, {1, 1, 1, 1, 1}, {-43, -23, -3, 17, 37}},
    };
    for (const Case& k : cases) {
        s.sky_volley_alternate_dir = k.alternate;
        EXPECT_EQ(SkyVolley::fall_steps(k.target.y), k.fall) << k.what;
        const auto drops = SkyVolley::plan(s, k.target, k.bonus);
        ASSERT_EQ(drops.size(), k.xs.size()) << k.what;
        for (size_t i = 0; i < drops.size(); ++i) {
            EXPECT_DOUBLE_EQ(drops[i].start.x, k.xs[i]) << k.what << " #" << i;
            EXPECT_DOUBLE_EQ(drops[i].start.y, SkyVolley::START_Y) << k.what;
            EXPECT_EQ(drops[i].dir, k.dirs[i]) << k.what << " #" << i;
        }
    }
    // With no drops in the record the plan is empty, not a single drop at the centre.
    s.sky_volley_count = 0;
    EXPECT_TRUE(SkyVolley::plan(s, {901, 300}, 0).empty());
}

TEST(MatchDispatch, AShippedVolleyFallsOntoThePointerAndIsRemembered) {
    Duel d;
    ASSERT_TRUE(d.ready());
    const SpellPtr hail = record("Spells/Book of Frost/Spells/hailstorm");
    ASSERT_TRUE(hail);
    ASSERT_TRUE(hail->is_sky_volley);
    // 601 is odd, so the volley is expected to fly right and the velocity check below can use a
    // positive h.
    d.point_at(601, 300);
    // The upward direction and the power of 900 differ from the helper's defaults: the drops must
    // ignore the direction and land on the pointer, while the power must turn up in the remembered
    // cast.
    d.cast(hail, Vec2{0.0f, -1.0f}, 900.0);
    EXPECT_EQ(d.c->last_route, 20);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::FIRE);
    // An assertion and not an expectation, because the loop below indexes the projectiles by the
    // plan's length.
    ASSERT_EQ(d.combat().active_projectiles.size(), static_cast<size_t>(hail->sky_volley_count));
    // The record's speed is per second and a step is a fiftieth of one: 100 would become 2 px a
    // step.
    const double h = hail->sky_volley_h_speed / 50.0;
    const auto plan = SkyVolley::plan(*hail, {601, 300}, 0);
    for (size_t i = 0; i < plan.size(); ++i) {
        const Projectile* p = d.combat().active_projectiles[i].get();
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->position.x, plan[i].start.x, 1e-3) << i;
        EXPECT_NEAR(p->vel_x, h, 1e-9) << i;
        ASSERT_TRUE(p->spell);
        // The drops carry the volley's inner spell, whereas the memory checked below holds the
        // outer record that was cast. Remembering the inner one would make a redo throw something
        // else.
        EXPECT_EQ(p->spell->resource_path, hail->sky_volley_spell->resource_path);
    }
    ASSERT_EQ(d.c->last_spell_cast.count(0), 1u);
    EXPECT_EQ(d.c->last_spell_cast[0].spell_path, hail->resource_path);
    EXPECT_DOUBLE_EQ(d.c->last_spell_cast[0].power, 900.0);
}

// The three rows end at once in RESOLVE without a shot. They differ in who moves next: only vanish
// keeps the turn with the same seat.
TEST(MatchDispatch, FadeVanishAndNightfallEndTheCastAsTheirRowsSay) {
    struct Case {
        const char* file;
        int route;
        bool same_seat;
    };
    const std::vector<Case> cases = {
        {"Spells/Book of Void/Spells/fade", 10, false},
        {"Spells/Book of Smoke/Spells/vanish", 11, true},
        {"Spells/Book of Smoke/Spells/nightfall", 12, false},
    };
    // A fresh duel for each case, because the faded flag, the tint, the hiding and the kept turn
    // would otherwise carry over into the next row's checks.
    for (const Case& k : cases) {
        Duel d;
        ASSERT_TRUE(d.ready());
        const SpellPtr s = record(k.file);
        ASSERT_TRUE(s) << k.file;
        d.cast(s);
        EXPECT_EQ(d.c->last_route, k.route) << k.file;
        EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE) << k.file;
        EXPECT_EQ(d.g().turns().keeps_turn(), k.same_seat) << k.file;
        // Checked for each case, so vanish and nightfall are also shown not to set the fade's
        // flag.
        EXPECT_EQ(d.me().void_faded, k.route == 10) << k.file;
        if (k.route == 10) {
            EXPECT_FLOAT_EQ(d.me().tint.a, 0.45f);
        }
        if (k.route == 11) {
            EXPECT_TRUE(d.combat()._smoke_hidden(UnitRef(&d.me()))) << "vanished";
        }
    }
}

TEST(MatchDispatch, ATransformTakesOnceAndASecondOnlySpendsTheCast) {
    struct Case {
        const char* file;
        int book;
        bool lich;
        bool void_form;
    };
    // The book numbers come from integer division: 179 / 12 is 14 and 71 / 12 is 5.
    const std::vector<Case> cases = {
        {"Spells/Book of Void/Spells/void_form", 179 / 12, false, true},
        {"Spells/Book of Undardark/Spells/lich_form", 71 / 12, true, false},
    };
    for (const Case& k : cases) {
        Duel d;
        ASSERT_TRUE(d.ready());
        const SpellPtr s = record(k.file);
        ASSERT_TRUE(s) << k.file;
        d.cast(s);
        EXPECT_EQ(d.c->last_route, 13) << k.file;
        EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE) << k.file;
        EXPECT_EQ(d.me().transform_book, k.book) << k.file;
        EXPECT_EQ(d.me().is_lich, k.lich) << k.file;
        // Compared with the lich column on purpose: becoming a lich also makes the player undead,
        // and the void form must leave that flag alone.
        EXPECT_EQ(d.me().is_undead, k.lich) << k.file;
        EXPECT_EQ(d.me().void_form, k.void_form) << k.file;
        if (k.void_form) {
            EXPECT_EQ(d.me().tint, Player::VOID_FORM_TINT);
        }
        // Read from the record and not written as a number, so a change of balance in the content
        // does not break the test.
        EXPECT_EQ(d.me().transform_regen_per_turn, s->transform_regen_per_turn) << k.file;
        // Already transformed: nothing changes, the FIRE phase ends the cast.
        d.me().transform_book = 3;
        // The 3 is neither 14 nor 5, so a second transform that took hold would show in
        // transform_book. The first cast left the match in RESOLVE, which means the FIRE seen
        // below was set by this cast.
        d.cast(s);
        EXPECT_EQ(d.me().transform_book, 3) << k.file;
        EXPECT_EQ(d.g().turn_phase(), TurnPhase::FIRE) << k.file;
    }
}

TEST(MatchDispatch, ASelfCastBlastsAroundTheCasterOrWaitsOnItsFuse) {
    Duel d;
    ASSERT_TRUE(d.ready());
    Player& foe = *d.g().player(1);
    // With no fuse the blast comes within the cast itself, which is why the damage can be checked
    // without a single tick.
    const SpellPtr blast = Duel::altered(FIREBALL, [](Spell& s) {
        s.is_self_cast = true;
        s.explosion_radius = 60.0;
        s.fuse_frames = 0;
    });
    ASSERT_TRUE(blast);
    // A precondition: a record with a behaviour script of its own would no longer show the plain
    // self cast.
    ASSERT_FALSE(blast->behavior_script);
    // 30 px away, well inside the radius of 60. The health is read after the move, so the cast
    // alone lies between the two readings.
    place(foe, Vec2{d.me().position.x + 30.0f, d.me().position.y});
    const int before = foe.hp;
    d.cast(blast);
    EXPECT_EQ(d.c->last_route, 14);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE);
    EXPECT_LT(foe.hp, before) << "within the radius around the caster";
    EXPECT_TRUE(d.combat().active_projectiles.empty());

    Duel e;
    ASSERT_TRUE(e.ready());
    const SpellPtr fused = Duel::altered(FIREBALL, [](Spell& s) {
        s.is_self_cast = true;
        s.fuse_frames = 90;
    });
    // Read before the cast, for comparison with the place where the fused projectile lies.
    const Vec2 at = e.me().position;
    // The direction and the power of 600 are passed as for a shot, yet the projectile has to rest
    // at the caster with no speed until its fuse runs out.
    e.cast(fused);
    EXPECT_EQ(e.g().turn_phase(), TurnPhase::FIRE);
    ASSERT_EQ(e.combat().active_projectiles.size(), 1u);
    const Projectile* p = e.combat().active_projectiles[0].get();
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->position.x, at.x, 1e-3);
    EXPECT_EQ(p->vel_x, 0.0);
    EXPECT_EQ(p->vel_y, 0.0);
}

TEST(MatchDispatch, TheRecallDeviceMarksFirstAndBringsTheUnitBackLater) {
    Duel d;
    ASSERT_TRUE(d.ready());
    const SpellPtr recall = Duel::altered(FIREBALL, [](Spell& s) { s.recall_device = true; });
    const Vec2 mark = d.me().position;
    d.cast(recall);
    EXPECT_EQ(d.c->last_route, 23);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE);
    ASSERT_EQ(d.c->recall_markers.count(0), 1u);
    // Moves the caster well away from the mark, so the return shows as a jump of 200 px in x and
    // cannot pass by standing still.
    place(d.me(), Vec2{mark.x + 200.0f, mark.y - 100.0f});
    d.cast(recall);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE);
    // The marker's presence decides what a cast does: none means mark, one means return. Unless it
    // were erased, a third cast would return again instead of marking anew.
    EXPECT_EQ(d.c->recall_markers.count(0), 0u) << "the mark is used up";
    EXPECT_NEAR(d.me().position.x, mark.x, 0.01);
}

TEST(MatchDispatch, TheRedoCastsTheRememberedShotAgainAndIsNeverRemembered) {
    Duel d;
    ASSERT_TRUE(d.ready());
    // The copy gets a path of its own. With the fireball's path kept, the check on the remembered
    // path could not tell the redo from the shot it repeats.
    const SpellPtr redo = Duel::altered(FIREBALL, [](Spell& s) {
        s.redo_spell = true;
        s.resource_path = "Spells/Fixture/redo";
    });
    // Nothing remembered yet: the turn ends with nothing cast.
    d.cast(redo);
    EXPECT_EQ(d.c->last_route, 24);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE);
    EXPECT_TRUE(d.combat().active_projectiles.empty());
    EXPECT_TRUE(d.c->last_spell_cast.empty());

    Duel e;
    ASSERT_TRUE(e.ready());
    const SpellPtr fire = record(FIREBALL);
    ASSERT_TRUE(fire);
    // A unit vector, as 0.36 + 0.64 = 1, and unlike the direction given to the redo below.
    const Vec2 aim = DetMath::make(0.6, -0.8);
    e.cast(fire, aim, 800.0);
    ASSERT_EQ(e.c->last_spell_cast.count(0), 1u);
    // Takes the first shot out of the world, so that what follows comes from the redo alone.
    e.combat().active_projectiles.clear();
    // Direction and power differ from the first cast on purpose: the fan must show the remembered
    // aim and the memory must still hold 800, not 300.
    e.cast(redo, Vec2{1.0f, 0.0f}, 300.0);
    // The redo dispatches the remembered spell through the same rows, so the route ends as that
    // spell's 27 and not as the redo's own 24.
    EXPECT_EQ(e.c->last_route, 27) << "the remembered plain shot";
    EXPECT_EQ(e.g().picked_spell(), redo) << "the redo is the current spell again";
    ASSERT_EQ(e.c->last_fan.size(), 1u);
    EXPECT_FLOAT_EQ(e.c->last_fan[0].x, aim.x);
    EXPECT_FLOAT_EQ(e.c->last_fan[0].y, aim.y);
    EXPECT_EQ(e.c->last_spell_cast[0].spell_path, fire->resource_path);
    EXPECT_DOUBLE_EQ(e.c->last_spell_cast[0].power, 800.0);

    // A remembered path that no longer resolves ends the redo's turn.
    e.c->last_spell_cast[0].spell_path = "Spells/Book of Nothing/Spells/gone";
    e.combat().active_projectiles.clear();
    e.cast(redo);
    // The memory is not empty here, so this is a different way out from the first duel's: the
    // lookup of the path fails, and the turn must still end instead of waiting on a shot that was
    // never made.
    EXPECT_EQ(e.g().turn_phase(), TurnPhase::RESOLVE);
    EXPECT_TRUE(e.combat().active_projectiles.empty());
}

TEST(MatchDispatch, ATowerThatIsAnAuraPlantsItOnTheTowerOwner) {
    Duel d;
    ASSERT_TRUE(d.ready());
    // The shipped tower is not an aura, as the second duel below shows, so the flag and the
    // duration are put on a copy.
    const SpellPtr tower = Duel::altered("Spells/Book of Arcane/Spells/arcane_tower", [](Spell& s) {
        s.is_damage_aura = true;
        s.aura_duration_turns = 3;
    });
    ASSERT_TRUE(tower);
    d.cast(tower);
    EXPECT_EQ(d.c->last_route, 5);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE);
    const auto& auras = d.combat().damage_auras.active_damage_auras;
    ASSERT_EQ(auras.size(), 1u);
    // The owner is a seat index: 0 is the seat that cast, not a missing value.
    EXPECT_EQ(auras[0].tower_owner, 0);
    EXPECT_TRUE(auras[0].tower_aura);

    // The counterpart with the record as shipped: without the flag the same cast ends its turn and
    // leaves the aura table empty.
    Duel e;
    ASSERT_TRUE(e.ready());
    e.cast(record("Spells/Book of Arcane/Spells/arcane_tower"));
    EXPECT_EQ(e.g().turn_phase(), TurnPhase::RESOLVE);
    EXPECT_TRUE(e.combat().damage_auras.active_damage_auras.empty()) << "a plain tower plants nothing";
}

TEST(MatchDispatch, AFallenSeatsMinionsLeaveWithIt) {
    Duel d;
    ASSERT_TRUE(d.ready());
    Game& g = d.g();
    // Built by hand with just the fields the summoning needs, so no record has to supply a minion.
    auto imp = std::make_shared<Spell>();
    imp->spell_id = 1002;
    imp->summon_creature = true;
    imp->creature_type_id = 1;
    Player& foe = *g.player(1);
    Creature* mine = MinionMaker::summon(g, g, imp, 0, d.me().position);
    Creature* theirs = MinionMaker::summon(g, g, imp, 1, foe.position);
    Creature* theirs_too = MinionMaker::summon(g, g, imp, 1, Vec2{foe.position.x - 40.0f, foe.position.y});
    ASSERT_TRUE(mine && theirs && theirs_too);
    ASSERT_EQ(g.state().creatures.size(), 3u);
    foe.hp = 0;
    // Setting hp to 0 does nothing by itself; the verdict's check finds the fallen seat and
    // removes its minions. The pointers to the foe's two must not be followed after this call.
    g.verdict().check(true);
    ASSERT_TRUE(g.player_dead(1));
    ASSERT_EQ(g.state().creatures.size(), 1u);
    EXPECT_EQ(g.state().creatures[0], mine) << "the standing seat keeps its minion";
}

}  // namespace
}  // namespace qel

// The match with the spell books' objects behind the combat seams: a ring
// cast builds its ring under the match over the ticks and holds the resolve,
// skipping the orbs a unit stands on; a vine bridge that finds no hold gives
// its charge and cooldown back to the seat's spell bar; a blast's children
// fly in the cast and end.

#include <gtest/gtest.h>

#include <algorithm>

#include "MatchRig.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "rules/StandardRules.h"
#include "spells/SpellBehaviours.h"
#include "spells/frost/IceShieldBuilder.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

// Plays shipped spells in a full match and looks at what they leave behind in the land, the spell
// bar, the tags and the sounds. Rig starts the match with the real rules and registered behaviours
// and ticks until seat 0 may move. A test then sends a spell straight into the dispatch and
// follows it over the ticks. Content, catalogue, cache and behaviours are shared by the whole
// process, so Rig fills them before the start and its destructor empties the ones later tests
// could trip over.
struct Rig {
    Rig()
        : rig(StandardRules::build(), json{{"players", 2}, {"seed", 7}, {"turn_time", 0}},
              test::flat_land(960, 480, 400), {}, test::assembled(&c)) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        // Cleared first, so registering starts from an empty registry whatever an earlier test
        // left.
        BehaviorRegistry::clear();
        SpellBehaviours::register_all();
        started = rig.start();
        // Seat 0 need not be the opener, so up to 400 ticks are given for its turn to come round.
        for (int i = 0; i < 400 && started; ++i) {
            if (rig.game->current_player_index() == 0 && rig.game->turn_phase() == TurnPhase::MOVE) break;
            rig.tick();
        }
    }
    ~Rig() {
        // This body runs before the members are destroyed, so the match still exists while the
        // registry and cache are emptied.
        BehaviorRegistry::clear();
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    Game& g() { return *rig.game; }
    Player& me() { return *rig.game->player(0); }
    // Looks the builder up afresh on each call and gives null once it has left the match, so the
    // tests use it to ask whether the ring is still being built.
    IceShieldBuilder* builder() { return dynamic_cast<IceShieldBuilder*>(rig.game->find_child("IceShieldBuilder")); }
    // The seat casts the record as the dispatch does.
    void cast(const SpellPtr& spell, Vec2 direction, double power) {
        // Spell and phase are set by hand because the cast skips the pick and the input; the
        // dispatch then finds the match as it would be after aiming.
        g().set_picked_spell(spell);
        g().turns().set_phase(TurnPhase::AIM);
        c->_spawn_projectile(g(), me().position, direction, power, 0);
    }
    // Declared before rig on purpose: rig's initializer receives the address of c, and a pointer
    // declared later would be set to empty after it had been filled.
    std::shared_ptr<MatchCombat> c;
    MatchRig rig;
    bool started = false;
};

TEST(GameCombatSeams, ARingCastBuildsItsRingOverTheTicksHoldingTheResolveAndSkipsAStandingUnit) {
    Rig r;
    ASSERT_TRUE(r.started);
    SpellPtr ring = SpellLoader::fetch("Spells/Book of Frost/Spells/ice_shield");
    ASSERT_TRUE(ring);
    const Point2 centre = Point2::of(r.me().position);
    const double radius = ring->ring_radius;
    // The other wendrel stands on the top of the ring (the first orb, a stamping one).
    Player& other = *r.g().player(1);
    // y grows downwards, so the top of the ring is the centre's y less the radius.
    other.position = Vec2{static_cast<float>(centre.x), static_cast<float>(centre.y - radius)};
    const PixelTerrain& land = *r.g().pixel_terrain();
    const int side_x = static_cast<int>(centre.x + radius), side_y = static_cast<int>(centre.y);
    // Open before the cast, so solid land here at the end can only be the ring's work.
    ASSERT_FALSE(land.is_solid(side_x, side_y));

    r.cast(ring, Vec2{0.0f, -1.0f}, 1.0);
    EXPECT_EQ(r.c->last_route, 4);
    IceShieldBuilder* b = r.builder();
    ASSERT_NE(b, nullptr) << "the builder is a child of the match";
    EXPECT_TRUE(b->is_in_group("resolve_holders"));
    // More than two orbs, so the first and the last are different ones and both can be checked.
    ASSERT_GT(b->orbs().size(), 2u);
    EXPECT_TRUE(b->orbs()[0].blocked) << "the unit's box covers the top orb";
    EXPECT_TRUE(b->orbs()[0].stamps);
    EXPECT_TRUE(b->orbs().back().blocked) << "the bottom orb lies in the ground";
    EXPECT_EQ(r.g().turn_phase(), TurnPhase::RESOLVE);

    // Half-way through the build the sides have come out, the resolve still waits.
    r.rig.tick(30);
    // The same object as before: the cast made one builder, and it lives on through the ticks.
    ASSERT_EQ(r.builder(), b);
    EXPECT_GT(b->counter(), 0);
    EXPECT_LT(b->counter(), ring->ring_build_ticks);
    EXPECT_FALSE(b->freeing());
    EXPECT_GT(b->puffs, 0);
    EXPECT_EQ(r.g().turn_phase(), TurnPhase::RESOLVE);

    // Starts at 30 to count the ticks already run, as the total is compared below.
    int ticks = 30;
    while (r.builder() && ticks < 600) {
        EXPECT_EQ(r.g().turn_phase(), TurnPhase::RESOLVE) << "tick " << ticks;
        EXPECT_EQ(r.g().current_player_index(), 0);
        r.rig.tick();
        ++ticks;
    }
    EXPECT_EQ(r.builder(), nullptr) << "gone after its build and tail";
    // B + 1 building steps and the 32-step tail at 50 steps a second, over 60 ticks a second.
    EXPECT_NEAR(ticks, (ring->ring_build_ticks + 1 + IceShieldBuilder::TAIL_TICKS) * 60 / 50, 2);
    EXPECT_TRUE(land.is_solid(side_x, side_y)) << "the ring's side stands";
    EXPECT_FALSE(land.is_solid(static_cast<int>(centre.x), static_cast<int>(centre.y - radius)))
        << "nothing stamped where the unit stood";
    // Then the resolve lets the turn pass.
    for (int i = 0; i < 120 && r.g().current_player_index() == 0; ++i) r.rig.tick();
    EXPECT_EQ(r.g().current_player_index(), 1);
}

TEST(GameCombatSeams, AVineBridgeWithoutHoldGivesItsChargeAndCooldownBack) {
    Rig r;
    ASSERT_TRUE(r.started);
    SpellPtr shipped = SpellLoader::fetch("Spells/Book of Nature/Spells/vine_bridge");
    ASSERT_TRUE(shipped);
    // A copy, because the fetched record is shared and its charges must not change for others. The
    // copy keeps resource_path, which the cooldown is looked up by.
    auto limited = std::make_shared<Spell>(*shipped);
    limited->charges = 2;
    ASSERT_NE(r.g().spell_panel, nullptr);
    // One spell in the panel, so its slot is 0 in the checks below.
    r.g().spell_panel->setup({limited});
    // Straight down into the ground under the feet: too short a walk.
    r.cast(limited, Vec2{0.0f, 1.0f}, 1.0);
    // The charge is taken at the cast, 2 to 1, before anyone knows whether the vine will hold; the
    // refund follows during the ticks.
    EXPECT_EQ(r.g().spell_panel->charges_remaining[0], 1) << "the cast spent its charge";
    EXPECT_GT(r.c->combat().seat_tables.cooldown_left(0, limited->resource_path), 0);
    r.rig.tick(3);
    EXPECT_EQ(r.g().spell_panel->charges_remaining[0], 2) << "the copy the shot flies finds its slot by path";
    EXPECT_EQ(r.c->combat().seat_tables.cooldown_left(0, limited->resource_path), 0);
}

// A bomb's blast scatters its children into the cast's shots, and the turn
// passes once they are spent: with their behaviours, and without them,
// where the endless droplets burst at their age instead of holding the turn.
TEST(GameCombatSeams, ABlastsChildrenJoinTheCastAndEndWithOrWithoutTheirBehaviours) {
    for (const bool behaviours : {true, false}) {
        SCOPED_TRACE(behaviours ? "with behaviours" : "without behaviours");
        Rig r;
        ASSERT_TRUE(r.started);
        // Only the registry is emptied, after the match has started, so both passes differ in the
        // behaviours alone.
        if (!behaviours) BehaviorRegistry::clear();
        SpellPtr bomb = SpellLoader::fetch("Spells/Book of Seas/Spells/tidal_bomb");
        ASSERT_TRUE(bomb);
        ASSERT_TRUE(bomb->secondary_spell);
        r.cast(bomb, Vec2{0.6f, -0.8f}, 300.0);
        const Combat& c = r.c->combat();
        size_t children = 0;
        int ticks = 0;
        for (; ticks < 3000 && r.g().current_player_index() == 0; ++ticks) {
            r.rig.tick();
            // Children are told by their spell's name, not by its address, since a shot may fly a
            // copy of the record.
            size_t live = 0;
            for (const auto& p : c.active_projectiles)
                if (p.get() && p->spell && p->spell->spell_name == bomb->secondary_spell->spell_name) ++live;
            // Keeps the highest number alive after one tick, because children may end at different
            // times and the last count would be 0.
            children = std::max(children, live);
        }
        EXPECT_EQ(children, static_cast<size_t>(bomb->secondary_count)) << "every child flew in the cast";
        EXPECT_EQ(r.g().current_player_index(), 1) << "the turn passed after " << ticks << " ticks";
    }
}

// A ring picture asking for the arena's palette is snapped on a copy on a
// generated arena, so the spell's own picture never changes; on a prepared
// arena it is used as it is.
TEST(GameCombatSeams, ARingPictureTakesTheGeneratedArenasPaletteOnACopy) {
    auto picture = std::make_shared<Image>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture->set_pixel(x, y, Color8{200, 30, 30, 255});
    {
        Rig prepared;
        ASSERT_TRUE(prepared.started);
        // The very same picture comes back on the flat land given to Rig, not an equal copy.
        EXPECT_EQ(prepared.c->combat()._quantize_to_palette(picture).get(), picture.get());
    }
    // The destructor of the rig above has just taken the content away.
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    std::shared_ptr<MatchCombat> c;
    // No land is given, so the arena is generated, which is the case that needs a palette.
    MatchRig rig(StandardRules::build(), json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, nullptr, {},
                 test::assembled(&c));
    ASSERT_TRUE(rig.start());
    const std::shared_ptr<const Image> snapped = c->combat()._quantize_to_palette(picture);
    ASSERT_TRUE(snapped);
    EXPECT_NE(snapped.get(), picture.get());
    EXPECT_EQ(picture->get_pixel(3, 3).r, 200) << "the spell's own picture is untouched";
    EXPECT_EQ(snapped->width(), 8);
    // Rig is not used here, so its cleaning up has to be done by hand.
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
}

}  // namespace
}  // namespace qel

#include "combat/MinionBehavior.h"
#include "core/DetMath.h"
#include "fields/MarkBehavior.h"
#include "fields/NightfallField.h"
#include "spells/nature/Vine.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

TEST(GameCombatSeams, NightfallsCastMakesTheNightThatHidesFarUnits) {
    Rig r;
    ASSERT_TRUE(r.started);
    Combat& combat = r.c->combat();
    Player& other = *r.g().player(1);
    const UnitRef me(&r.me()), them(&other);
    // The units must start farther apart than the night sight, or the other would stay visible and
    // the test would prove nothing.
    ASSERT_GT(DetMath::dist(Point2::of(r.me().position), Point2::of(other.position)), SmokeRules::NIGHT_SIGHT);
    EXPECT_FALSE(combat._smoke_hidden_from(me, them)) << "daylight";
    SpellPtr night = SpellLoader::fetch("Spells/Book of Smoke/Spells/nightfall");
    ASSERT_TRUE(night);
    r.cast(night, Vec2{1.0f, 0.0f}, 1.0);
    EXPECT_EQ(r.c->last_route, 12);
    EXPECT_TRUE(NightfallField::night(combat));
    // The cast holds as long as the match's combat really is a GameCombat; it is not checked at
    // run time.
    EXPECT_TRUE(static_cast<GameCombat&>(combat).smoke.scene().night);
    EXPECT_TRUE(combat._smoke_hidden_from(me, them)) << "nobody of seat 0 within the night sight";
    EXPECT_FALSE(combat._smoke_hidden_from(me, me)) << "a side always sees its own";
    // A mark cancels the night's hiding.
    MarkBehavior::mark(other, 0, MarkBehavior::TURNS);
    EXPECT_FALSE(combat._smoke_hidden_from(me, them));
}

TEST(GameCombatSeams, TheMarkSpellsTagIsTheMarkTheDamageAndTheTurnCountdownRead) {
    Rig r;
    ASSERT_TRUE(r.started);
    Combat& combat = r.c->combat();
    Player& other = *r.g().player(1);
    const UnitRef me(&r.me()), them(&other);
    // Seat 0 marks the other wendrel for 2 turns, kept in the tag as the pair [0, 2].
    MarkBehavior::mark(other, 0, 2);
    EXPECT_TRUE(combat._smoke_marked_by(them, me));
    EXPECT_FALSE(combat._smoke_marked_by(them, them)) << "only the marker's side gains";
    // The countdown goes by the marker's seat: a turn of seat 1 leaves 2, the first turn of seat 0
    // leaves 1, and the second removes the tag.
    combat._smoke_turn_start(1);
    EXPECT_EQ(other.get_tag("smoke_mark"), json::array({0, 2})) << "the marked seat's turns do not count";
    combat._smoke_turn_start(0);
    EXPECT_EQ(other.get_tag("smoke_mark"), json::array({0, 1}));
    combat._smoke_turn_start(0);
    EXPECT_FALSE(other.has_tag("smoke_mark")) << "the mark and its sign end together";
    EXPECT_FALSE(combat._smoke_marked_by(them, me));
}

TEST(GameCombatSeams, SinkingWashesTheVineOffAWendrel) {
    Rig r;
    ASSERT_TRUE(r.started);
    Combat& combat = r.c->combat();
    const UnitRef me(&r.me());
    Vine* vine = Vine::wrap(combat, me, TextureHandle{});
    ASSERT_NE(vine, nullptr);
    ASSERT_TRUE(r.me().has_tag(Vine::TAG));
    // The sinking is reported directly, so no water or drowning is needed.
    r.c->_on_wendrel_sunk(r.g(), 0);
    EXPECT_FALSE(r.me().has_tag(Vine::TAG));
    // The vine is still there to be asked: sinking marks it as gone, and the lookup below stops
    // finding it at once.
    EXPECT_TRUE(vine->field_gone());
    EXPECT_EQ(Vine::of(combat, me), nullptr);
}

// Records the fist sounds the bank gives and the match plays.
class FistBank : public MatchPresentation, public MatchEventView {
public:
    std::vector<std::string> played;
    // The state goes into the file name, so a played sound tells which state the bank was asked
    // for.
    OptSound bank_fist(int state) const override { return SoundRef{"fist_" + std::to_string(state) + ".ogg", 1.0}; }
    std::unique_ptr<ProjectileFlightSound> flight_sound(Game&, const SpellPtr&, double) override { return nullptr; }
    OptSound bank_unit_sound(int, int) const override { return std::nullopt; }
    OptSound bank_sound(int) const override { return std::nullopt; }
    OptSound bank_familiar_charge(int) const override { return std::nullopt; }
    OptSound charge_sound_for(const Spell&) const override { return std::nullopt; }
    void drain(std::span<const MatchEvent> events) override {
        // Other events pass unnoticed, so the list holds just the unit sounds in the order they
        // were played.
        for (const MatchEvent& e : events)
            if (const auto* s = std::get_if<UnitSounded>(&e)) played.push_back(s->sound.base_name());
    }
};

TEST(GameCombatSeams, ATrollsPunchPlaysTheFistOfItsStage) {
    Rig r;
    ASSERT_TRUE(r.started);
    auto bank = std::make_shared<FistBank>();
    change_ports(r.g(), [&](MatchPorts& p) { p.presentation = bank; });
    // The bank has two roles and must be given to the match twice: as presentation it supplies the
    // sound, as a view it hears the event that plays it.
    r.g().events().attach(bank);
    auto troll_spell = std::make_shared<Spell>();
    troll_spell->spell_name = "Water Troll";
    troll_spell->summon_creature = true;
    troll_spell->creature_type_id = 29;
    troll_spell->creature_hp = 100;
    troll_spell->creature_size = 48;
    troll_spell->creature_behavior_script.name = "water_troll_fist";
    Player& other = *r.g().player(1);
    Creature* troll = MinionMaker::summon(r.g(), r.g(), troll_spell, 0, other.position);
    ASSERT_NE(troll, nullptr);
    // Attached only if the summoning has not done so, which keeps the troll from having two
    // behaviours.
    if (!troll->find_child(MinionBehavior::NODE_NAME)) r.c->attach_creature_behavior(r.g(), *troll, *troll_spell);
    ASSERT_NE(troll->find_child(MinionBehavior::NODE_NAME), nullptr);
    // Set beside the other wendrel, 20 to the right at the same height, so that a target is close
    // by.
    troll->mover->set_position(other.mover->pos_x + 20.0, other.mover->pos_y);
    r.rig.tick(3);
    ASSERT_FALSE(bank->played.empty());
    // The 29 is the creature_type_id set above, and base_name drops the ".ogg".
    EXPECT_EQ(bank->played.front(), "fist_29");
    // Both roles are taken back while the bank still exists, since the match outlives this local
    // pointer.
    change_ports(r.g(), [](MatchPorts& p) { p.presentation.reset(); });
    r.g().events().detach(bank.get());
}

}  // namespace
}  // namespace qel

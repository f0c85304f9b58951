/*
 * Pins down what a spell record holds by default, how its field table describes it, how types and
 * categories are named, what copying shares, which spells fly plainly, and how behaviours are
 * registered. Most tests start from a fresh Spell, change a field or two and compare what the
 * lookups give back. The behaviour registry is reached through static calls and keeps its entries
 * between them, so its test clears it at the start and again at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/BehaviorRegistry.h"
#include "core/Spell.h"
#include "core/SpellFields.h"
#include "core/SpellTraits.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

TEST(Spell, RecordMadeInCodeHasTheShippedDefaults) {
    Spell s;
    // The blast of a fresh record: radius 45, 15 to 50 damage to every unit in
    // reach, digging two thirds of its radius.
    EXPECT_EQ(s.explosion_radius, 45.0);
    // Plain equality is enough throughout this test, doubles included: a default written with the
    // same literal has the same bits, so 0.7 or 8.33 needs no tolerance.
    EXPECT_EQ(s.damage_min, 15);
    EXPECT_EQ(s.damage_max, 50);
    EXPECT_TRUE(s.splash_damage);
    EXPECT_TRUE(s.terrain_damage);
    EXPECT_FALSE(s.full_terrain_radius);
    EXPECT_EQ(s.terrain_dig_scale, 0.0);
    EXPECT_EQ(s.knockback_force, 0.0);

    EXPECT_EQ(s.spell_name, "New Spell");
    EXPECT_EQ(s.spell_id, -1);
    EXPECT_EQ(s.charges, -1);
    EXPECT_EQ(s.spell_type, SpellType::ARCANE);
    EXPECT_EQ(s.spell_category, SpellCategory::BALL);
    EXPECT_EQ(s.sub_projectile_pattern, ScatterPattern::RANDOM_UPWARD);
    EXPECT_TRUE(s.icon.empty());
    EXPECT_EQ(s.secondary_spell, nullptr);
    EXPECT_TRUE(s.behavior_script.empty());
    EXPECT_TRUE(s.creature_spells.empty());
    EXPECT_TRUE(s.rotate_to_velocity);
    EXPECT_TRUE(s.trail_enabled);
    EXPECT_EQ(s.gravity_strength, 200.0);
    // The default must stay negative. An override of 0.0 counts as a real one, as the plain flight
    // test below shows.
    EXPECT_EQ(s.gravity_override, -1.0);
    EXPECT_EQ(s.base_speed, 500.0);
    EXPECT_EQ(s.homing_steering_rate, 128.0);
    EXPECT_EQ(s.chain_damage_falloff, 0.7);
    EXPECT_EQ(s.roll_friction, 0.98);
    EXPECT_EQ(s.homing_decoy_y, -100.0);
    EXPECT_EQ(s.deflection_fps, 8.33);
    EXPECT_EQ(s.creature_hp, 100);
    EXPECT_EQ(s.creature_size, 64);
    EXPECT_EQ(s.original_particle_type, -1);
    EXPECT_EQ(s.emitter_spawn_y, -440.0);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(s.sprite_sheet_region, (SpellRect{0, 0, 32, 32}));
    EXPECT_EQ(s.explosion_frame_size, (SpellVector{64, 64}));
    EXPECT_EQ(s.transform_sprite_offset, (SpellVector{0, -2}));
    EXPECT_EQ(s.creature_hitbox_rect, (SpellVector{0, 0}));
    EXPECT_EQ(s.projectile_color, (SpellColour{1, 1, 1, 1}));
    EXPECT_EQ(s.terrain_color, (SpellColour{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(s.persistent_color, (SpellColour{1.0f, 0.5f, 0.0f, 0.5f}));
}

TEST(Spell, FieldTableNamesEveryFieldOnce) {
    std::set<std::string_view> names;
    for (const SpellField& f : SpellFields::all()) {
        // The second part of the insert result is false when the name is already in the set, so a
        // duplicate is reported by name.
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // Compares addresses, not contents: find must return the entry inside the table that all()
        // walks, never a copy of it.
        EXPECT_EQ(SpellFields::find(f.name), &f) << f.name;
        // A fresh record holds every default.
        EXPECT_TRUE(SpellFields::is_default(Spell{}, f)) << f.name;
    }
    // Adding a field to the table or removing one means changing this number too.
    EXPECT_EQ(names.size(), 290u);
    EXPECT_EQ(SpellFields::find("no_such_field"), nullptr);
    EXPECT_EQ(SpellFields::find(""), nullptr);
}

// The comparison works both ways. A number that isn't tunable fails, and so does a text that is.
// spell_id is a number but names the record, so a hotfix must not reach it.
TEST(Spell, OnlyNumbersAndFlagsAreTunableAndIdentitiesAreNot) {
    for (const SpellField& f : SpellFields::all()) {
        bool identity = f.name == "spell_id" || f.name == "creature_type_id";
        EXPECT_EQ(f.tunable, SpellFields::is_numeric(f.kind) && !identity) << f.name;
    }
}

TEST(Spell, TypeAndCategoryLookups) {
    struct Case {
        int type;
        std::string_view name;
        SpellColour colour;
    };
    // The last four rows have no type of their own. A lookup that used the raw value as an index
    // into ten entries would read past the end for 10 and before the start for -3, so both must
    // fall back to Unknown and white.
    const Case cases[] = {
        {0, "Arcane", {0.7f, 0.5f, 1.0f, 1.0f}},    {1, "Flame", {1.0f, 0.5f, 0.1f, 1.0f}},
        {2, "Frost", {0.6f, 0.9f, 1.0f, 1.0f}},     {3, "Stone", {0.6f, 0.5f, 0.4f, 1.0f}},
        {4, "Storm", {0.3f, 0.7f, 1.0f, 1.0f}},     {5, "Underdark", {0.3f, 0.1f, 0.4f, 1.0f}},
        {6, "Overlight", {1.0f, 1.0f, 0.8f, 1.0f}}, {7, "Nature", {0.3f, 0.8f, 0.3f, 1.0f}},
        {8, "Seas", {0.2f, 0.4f, 0.8f, 1.0f}},      {9, "Cogs", {0.7f, 0.6f, 0.5f, 1.0f}},
        {10, "Unknown", {1, 1, 1, 1}},              {11, "Unknown", {1, 1, 1, 1}},
        {12, "Unknown", {1, 1, 1, 1}},              {-3, "Unknown", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Spell s;
        s.spell_type = static_cast<SpellType>(c.type);
        EXPECT_EQ(s.get_type_name(), c.name) << c.type;
        EXPECT_EQ(s.get_type_color(), c.colour) << c.type;
    }
    // The position in this list is the category's number: 0 is Ball, 10 is Aura, and 11 already
    // falls back to Unknown. Reordering the enumeration breaks this test.
    const std::string_view categories[] = {"Ball",   "Bolt",   "Arrow", "Aerial", "Tower", "Buff",
                                           "Minion", "Shield", "Bomb",  "Pellet", "Aura",  "Unknown"};
    for (int i = 0; i < 12; ++i) {
        Spell s;
        s.spell_category = static_cast<SpellCategory>(i);
        EXPECT_EQ(s.get_category_name(), categories[i]) << i;
    }
    EXPECT_TRUE(spell_category_is_fixed_strength(SpellCategory::BOLT));
    EXPECT_TRUE(spell_category_is_fixed_strength(SpellCategory::AERIAL));
    EXPECT_FALSE(spell_category_is_fixed_strength(SpellCategory::ARROW));
}

TEST(Spell, CopyOwnsItsValuesAndSharesWhatItReferences) {
    auto child = std::make_shared<Spell>();
    auto original = std::make_shared<Spell>();
    original->resource_path = "Spells/Book of Flame/Spells/fireball.json";
    original->secondary_spell = child;
    // The same child is referenced once directly and once through a list, so both ways of holding
    // a record are checked.
    original->creature_spells = {child};
    original->icon.path = "Spells/icons/fireball.png";
    original->instakill_creature_types = {3, 4};
    original->tags["ach_spell"] = 195;

    SpellPtr copy = original->duplicate();
    // All three changes are made after the copy, on a plain number, a list and a map. If the copy
    // shared any of these containers, the original would change with it.
    copy->damage_max = 99;
    copy->instakill_creature_types.push_back(5);
    copy->tags["gas"] = 1;

    EXPECT_EQ(original->damage_max, 50);
    EXPECT_EQ(original->instakill_creature_types.size(), 2u);
    // count only looks. Indexing the map with the missing key would insert it.
    EXPECT_EQ(original->tags.count("gas"), 0u);
    EXPECT_EQ(copy->secondary_spell, child);  // the same record, not a copy of it
    EXPECT_EQ(copy->creature_spells[0], child);
    EXPECT_EQ(copy->icon, original->icon);
    EXPECT_EQ(copy->resource_path, original->resource_path);
    EXPECT_EQ(copy->tags.at("ach_spell"), 195);

    // Changing the shared child shows through both.
    child->damage_max = 7;
    EXPECT_EQ(copy->secondary_spell->damage_max, 7);
}

TEST(Spell, DescribeListsOnlyChangedFields) {
    Spell s;
    EXPECT_TRUE(SpellFields::describe(s).empty());
    s.damage_max = 37;
    s.chain_damage_falloff = 0.25;
    s.spell_type = SpellType::STORM;
    s.icon.path = "Spells/x.png";
    auto lines = SpellFields::describe(s);
    // An assert rather than an expectation, since the lines below index the list up to 3.
    ASSERT_EQ(lines.size(), 4u);
    // The order isn't that of the assignments above: damage_max was set first and is listed last.
    // Enumerations are written as their number, so STORM appears as 4.
    EXPECT_EQ(lines[0], "spell_type = 4");
    EXPECT_EQ(lines[1], "icon = Spells/x.png");
    EXPECT_EQ(lines[2], "chain_damage_falloff = 0.25");
    EXPECT_EQ(lines[3], "damage_max = 37");
}

TEST(SpellTraits, OnlyAPlainDamagingBallFliesPlainly) {
    // The untouched record must pass first, or the failures expected below would prove nothing
    // about the single change.
    EXPECT_TRUE(SpellTraits::flies_plainly(Spell{}));
    using Change = void (*)(Spell&);
    // Lambdas without captures convert to plain function pointers, so the changes fit in a
    // constant array. Each one alters a single field.
    const std::pair<const char*, Change> spoilers[] = {
        {"bolt", [](Spell& s) { s.spell_category = SpellCategory::BOLT; }},
        {"no damage", [](Spell& s) { s.damage_max = 0; }},
        {"behaviour", [](Spell& s) { s.behavior_script.name = "beam"; }},
        {"minion scene", [](Spell& s) { s.creature_scene.path = "Units/imp.scene"; }},
        {"gravity override 0", [](Spell& s) { s.gravity_override = 0.0; }},
        {"terminal velocity", [](Spell& s) { s.terminal_velocity = 3.0; }},
        {"fuse time", [](Spell& s) { s.fuse_time = 1.0; }},
        {"fuse frames", [](Spell& s) { s.fuse_frames = 10; }},
        {"rise ceiling", [](Spell& s) { s.max_rise_height_px = 40; }},
        {"bounce", [](Spell& s) { s.bounce_enabled = true; }},
        {"homing", [](Spell& s) { s.homing_enabled = true; }},
        {"piercing", [](Spell& s) { s.piercing = true; }},
        {"self cast", [](Spell& s) { s.is_self_cast = true; }},
        {"ring", [](Spell& s) { s.is_terrain_ring = true; }},
        {"teleport", [](Spell& s) { s.teleport_enabled = true; }},
        {"sticks", [](Spell& s) { s.sticks_to_terrain = true; }},
        {"tower", [](Spell& s) { s.is_tower = true; }},
        {"glyph", [](Spell& s) { s.is_glyph = true; }},
        {"transform", [](Spell& s) { s.is_transform = true; }},
        {"volcano", [](Spell& s) { s.is_volcano = true; }},
        {"deflection", [](Spell& s) { s.is_deflection_shield = true; }},
        {"aura", [](Spell& s) { s.is_damage_aura = true; }},
        {"rain", [](Spell& s) { s.is_rain_spell = true; }},
        {"emitter", [](Spell& s) { s.is_overhead_emitter = true; }},
        {"sky volley", [](Spell& s) { s.is_sky_volley = true; }},
    };
    for (const auto& [what, change] : spoilers) {
        // A new record for each case. If one were reused, the first change would stay in it and
        // hide whether the later ones count.
        Spell s;
        change(s);
        EXPECT_FALSE(SpellTraits::flies_plainly(s)) << what;
    }
}

// Carries a mark that only the factory below sets, so the test can tell a factory's product from a
// default one.
struct Probe : SpellBehavior {
    int made_as = 0;
};

TEST(BehaviorRegistry, MakesRegisteredBehavioursByKindAndName) {
    // Entries left by anything that ran earlier in this process would otherwise show up in the
    // list of names checked below.
    BehaviorRegistry::clear();
    EXPECT_TRUE(BehaviorRegistry::add(BehaviorKind::PROJECTILE, "homing_bolt", [] {
        auto p = std::make_unique<Probe>();
        p->made_as = 1;
        return p;
    }));
    EXPECT_TRUE(BehaviorRegistry::has(BehaviorKind::PROJECTILE, "homing_bolt"));
    // Kind and name together form the key, so the same name under another kind is unknown.
    EXPECT_FALSE(BehaviorRegistry::has(BehaviorKind::MINION, "homing_bolt"));

    auto made = BehaviorRegistry::create(BehaviorKind::PROJECTILE, SpellBehaviorRef{"homing_bolt"});
    // The pointer is only borrowed, as made still owns the object. A cast of null gives null, so
    // the assert also covers a create that returned nothing.
    auto* probe = dynamic_cast<Probe*>(made.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->made_as, 1);
    EXPECT_EQ(BehaviorRegistry::create(BehaviorKind::PROJECTILE, SpellBehaviorRef{}), nullptr);

    LogCapture log;
    EXPECT_EQ(BehaviorRegistry::create(BehaviorKind::MINION, "homing_bolt"), nullptr);
    // Read before the refused registrations below, so the count covers the failed lookup alone.
    EXPECT_EQ(log.errors_and_warnings(), 1u);
    // A name with a space and a null factory are both refused with false.
    EXPECT_FALSE(BehaviorRegistry::add(BehaviorKind::MINION, "bad name", [] { return std::make_unique<Probe>(); }));
    EXPECT_FALSE(BehaviorRegistry::add(BehaviorKind::MINION, "empty_factory", nullptr));
    EXPECT_EQ(BehaviorRegistry::names(BehaviorKind::PROJECTILE), std::vector<std::string>{"homing_bolt"});
    BehaviorRegistry::clear();
}

}  // namespace
}  // namespace qel

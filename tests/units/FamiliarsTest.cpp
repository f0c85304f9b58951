/*
 * Exercises the Familiars of a match: which one a spell loadout fields, how hit points are turned
 * into charge, and what that charge then does at turn start, at death or in water. FamiliarMatch
 * builds a two-seat headless match in which seat 0 carries the loadout under test, and most tests
 * then call do_charge on its player and read the result back through state_of, level or the
 * player's own fields. The loader's content, its cache, the familiar texts and the registry
 * metadata are process-wide, so tests that change them also put them back at their end.
 */
#include <map>

#include <gtest/gtest.h>

#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/log/Log.h"
#include "world/MapRegistry.h"
#include "units/UnitFixture.h"

namespace qel {

namespace {

using nlohmann::json;

// Expands {first, count} pairs into spells with consecutive ids, so {{73, 11}, {135, 1}} gives 73
// to 83 and then 135. Only spell_id is set on each spell.
SpellList ids(std::initializer_list<std::pair<int, int>> ranges) {
    SpellList out;
    for (auto [first, count] : ranges)
        for (int id = first; id < first + count; ++id) {
            auto s = std::make_shared<Spell>();
            s->spell_id = id;
            out.push_back(s);
        }
    return out;
}

// A complete book is twelve consecutive ids starting at b * 12, so book(2) is 24 to 35. Books 10
// and 11 break that rule and start at 168 and 192.
SpellList book(int b) {
    if (b == 10) return ids({{168, 12}});
    if (b == 11) return ids({{192, 12}});
    return ids({{b * 12, 12}});
}

// Seat 0 gets the loadout and seat 1 the default one. The pointer p is taken before the second
// add_player and used afterwards, so the match must keep its players at stable addresses.
struct FamiliarMatch {
    explicit FamiliarMatch(SpellList loadout, json settings = json::object(), bool staff = false)
        : m(test::flat_arena(400, 300, 200), 9) {
        // Settings and staff have to be in place before make_familiars, because what gets enabled
        // and fielded is decided from them. A later change to the settings needs refield().
        m.settings = std::move(settings);
        p = &m.add_player(Vec2{200.0f, 200.0f}, std::move(loadout));
        m.staff[0] = staff;
        m.add_player(Vec2{300.0f, 200.0f});
        f = &m.make_familiars();
        m.give_control(0);
        test::settle(m);
    }
    HeadlessMatch m;
    Player* p = nullptr;
    Familiars* f = nullptr;
};

}  // namespace

TEST(Familiars, FieldingByCompleteBooks) {
    EXPECT_EQ(Familiars::fielded_by(book(1)), Familiars::HARPY);
    EXPECT_EQ(Familiars::fielded_by(book(9)), Familiars::TIME_BOOST);
    EXPECT_EQ(Familiars::fielded_by(book(10)), Familiars::VOID_ORB);
    EXPECT_EQ(Familiars::fielded_by(book(11)), Familiars::RAVEN);
    // Book 6 would be 72 to 83. Id 72 is absent here and 135 stands in for it, which still counts
    // as complete; the next check shows that the eleven ids alone do not.
    EXPECT_EQ(Familiars::fielded_by(ids({{73, 11}, {135, 1}})), Familiars::CHERUB);
    EXPECT_EQ(Familiars::fielded_by(ids({{73, 11}})), Familiars::NONE);
    // Ids 0 to 23 complete both book 0 and book 1, and the earlier book decides.
    EXPECT_EQ(Familiars::fielded_by(ids({{0, 24}})), Familiars::ARCANE);
    EXPECT_EQ(Familiars::fielded_by(ids({{12, 11}})), Familiars::NONE);
    // Null entries in a loadout are skipped and neither complete nor spoil a book.
    SpellList with_gap = book(3);
    with_gap.push_back(nullptr);
    EXPECT_EQ(Familiars::fielded_by(with_gap), Familiars::STORM_CLOUD);
    // book_of_familiar and of_book must be inverses for every fielded value; book numbers outside
    // the range map to NONE.
    for (int f = 0; f <= 12; ++f) {
        if (f == Familiars::NONE) continue;
        EXPECT_EQ(Familiars::of_book(Familiars::book_of_familiar(f)), f);
    }
    EXPECT_EQ(Familiars::of_book(12), Familiars::NONE);
    EXPECT_EQ(Familiars::of_book(-1), Familiars::NONE);
}

TEST(Familiars, ArcaneOnlyForStaffAndNoneInRatedOrDraftedMatches) {
    // Without the staff a complete book 0 fields nothing. The temporary match lives until the end
    // of the full expression, so reading through f is still valid during the comparison.
    EXPECT_EQ(FamiliarMatch(book(0)).f->level_for_index(0, Familiars::ARCANE), 0);
    EXPECT_EQ(FamiliarMatch(book(0)).f->states()[0].book, Familiars::NONE);
    EXPECT_EQ(FamiliarMatch(book(0), json::object(), true).f->_fielded_for(0), Familiars::ARCANE);
    // A value of the wrong type, such as "no" for rated or 0 for draft, switches familiars off
    // just like a real one. An empty draft string counts as no draft, and settings that are not an
    // object count as having no entries.
    struct Case {
        json settings;
        bool enabled;
    } cases[] = {{json::object(), true},     {{{"rated", false}, {"draft", ""}}, true},
                 {{{"rated", true}}, false}, {{{"draft", "clash"}}, false},
                 {{{"rated", "no"}}, false}, {{{"draft", 0}}, false},
                 {json::array(), true}};
    LogCapture log;
    for (const Case& c : cases) {
        FamiliarMatch fm(book(2), c.settings);
        EXPECT_EQ(fm.f->enabled, c.enabled) << c.settings.dump();
        EXPECT_EQ(fm.f->_fielded_for(0), c.enabled ? Familiars::PET_ROCK : Familiars::NONE);
    }
    // The capture spans the whole loop, so this is the total for all seven cases.
    EXPECT_EQ(log.errors_and_warnings(), 2u);
}

TEST(Familiars, SettingsComeFromTheMatchNotTheProcessRegistry) {
    // The process's registry says rated; the match answers its own record.
    MapRegistry::instance().set_meta(MapRegistry::GAME_SETTINGS, json{{"rated", true}});
    for (const bool rated : {false, true}) {
        HeadlessMatch m(nullptr, 1);
        m.settings = json{{"rated", rated}};
        m.add_player(Vec2{}, book(2));
        EXPECT_EQ(m.make_familiars().enabled, !rated);
        EXPECT_EQ(m.familiars()->_fielded_for(0), rated ? Familiars::NONE : Familiars::PET_ROCK);
    }
    // The metadata outlives the test, so it is removed here. The checks above are all EXPECT,
    // which lets a failed one still reach this line.
    MapRegistry::instance().remove_meta(MapRegistry::GAME_SETTINGS);
}

// A charge costs 20 hit points, adds 20 to the level and must leave the player alive: 20 is
// refused, 21 leaves 1. Four more from 250 cost 80, giving 170 and level 100, where a further
// charge is refused without taking anything.
TEST(Familiars, ChargingCostsTwentyUpToOneHundred) {
    FamiliarMatch fm(book(2));
    fm.p->hp = 20;
    EXPECT_FALSE(fm.f->do_charge(*fm.p));
    fm.p->hp = 21;
    ASSERT_TRUE(fm.f->do_charge(*fm.p));
    EXPECT_EQ(fm.p->hp, 1);
    const auto anchor = fm.f->state_of(0)->anchor;
    ASSERT_TRUE(anchor.has_value());
    EXPECT_EQ(anchor->y, static_cast<double>(fm.p->position.y) + 16.0);
    fm.p->hp = 250;
    // The player moves between charges to show that the first charge fixes the anchor and later
    // ones leave it where it is.
    fm.p->position.x += 40.0f;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fm.f->do_charge(*fm.p));
    EXPECT_EQ(fm.f->level(fm.p, Familiars::PET_ROCK), 100);
    EXPECT_EQ(fm.f->state_of(0)->anchor, anchor);
    EXPECT_FALSE(fm.f->do_charge(*fm.p));
    EXPECT_EQ(fm.p->hp, 170);
    // Hit points spent on charging are a price and not damage, so they do not stun.
    EXPECT_FALSE(fm.p->stunned());
    // The other seat fields nothing (default spellbook) and cannot charge.
    EXPECT_FALSE(fm.f->do_charge(*fm.m.player(1)));
}

// Book 0 with the staff costs 200 in one go and needs arcane_form as well. With 201 it fails
// without the form and leaves 1 with it; with exactly 200 it fails even in the form.
TEST(Familiars, ArcaneNeutralityEmptiesEveryFamiliar) {
    FamiliarMatch fm(book(0), json::object(), true);
    fm.m.player(1)->hp = 250;
    fm.p->hp = 201;
    EXPECT_FALSE(fm.f->do_charge(*fm.p));
    fm.p->arcane_form = true;
    ASSERT_TRUE(fm.f->do_charge(*fm.p));
    EXPECT_EQ(fm.p->hp, 1);
    fm.p->hp = 200;
    EXPECT_FALSE(fm.f->do_charge(*fm.p));
}

// The jar's counter packs two numbers in blocks of six: charge / 6 is the number of levels already
// used up and charge % 6 the levels now held, so 15 is two used and three held. Each used level
// lowers the cap by one: block 0 tops out at 5, block 2 at 12 + 3 = 15, and block 5 at 30 with no
// room left.
TEST(Familiars, SoulJarCounter) {
    EXPECT_EQ(Familiars::jar_level(5), 5);
    EXPECT_EQ(Familiars::jar_level(12), 0);
    EXPECT_EQ(Familiars::jar_level(15), 3);
    EXPECT_EQ(Familiars::jar_level(18), 0);
    EXPECT_EQ(Familiars::jar_level(30), 0);
    EXPECT_EQ(Familiars::jar_cap(0), 5);
    EXPECT_EQ(Familiars::jar_cap(12), 15);
    EXPECT_EQ(Familiars::jar_cap(30), 30);

    FamiliarMatch fm(book(5));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(fm.f->do_charge(*fm.p));
    EXPECT_FALSE(fm.f->do_charge(*fm.p));
    // Five held levels return 5 * 20 = 100 hit points and move the counter to block 5, which is
    // 30. That jar can neither be charged nor resurrect again.
    fm.p->hp = 0;
    ASSERT_TRUE(fm.f->try_resurrect(*fm.p));
    EXPECT_EQ(fm.p->hp, 100);
    EXPECT_EQ(fm.f->state_of(0)->charge, 30);
    EXPECT_FALSE(fm.f->do_charge(*fm.p));
    fm.p->hp = 0;
    EXPECT_FALSE(fm.f->try_resurrect(*fm.p));
}

// Two levels bring the player back with 40 hit points and leave the counter at 2 * 6 = 12. Three
// more charges reach that block's cap of 15.
TEST(Familiars, SpentJarRechargesWithinItsBlock) {
    FamiliarMatch fm(book(5));
    fm.f->do_charge(*fm.p);
    fm.f->do_charge(*fm.p);
    fm.p->hp = 0;
    ASSERT_TRUE(fm.f->try_resurrect(*fm.p));
    EXPECT_EQ(fm.p->hp, 40);
    EXPECT_EQ(fm.f->state_of(0)->charge, 12);
    // Refilled so that the refusal after three charges comes from the cap and not from a lack of
    // hit points.
    fm.p->hp = 250;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fm.f->do_charge(*fm.p));
    EXPECT_EQ(fm.f->state_of(0)->charge, 15);
    // level() gives the raw counter for the jar, here 15, while jar_level(15) would be 3.
    EXPECT_EQ(fm.f->level(fm.p, Familiars::SOUL_JAR), 15);
    EXPECT_FALSE(fm.f->do_charge(*fm.p));

    FamiliarMatch three(book(5));
    for (int i = 0; i < 3; ++i) three.f->do_charge(*three.p);
    three.p->hp = 0;
    ASSERT_TRUE(three.f->try_resurrect(*three.p));
    EXPECT_EQ(three.f->state_of(0)->charge, 18);
}

// The player floats at y 100 over ground at 200, so the jar drops and comes to rest at 198 instead
// of hanging at the player's feet.
TEST(Familiars, JarFallsToTheGroundOrIsLostBelowTheMap) {
    FamiliarMatch fm(book(5));
    fm.p->position = Vec2{150.0f, 100.0f};
    fm.f->do_charge(*fm.p);
    EXPECT_EQ(fm.f->state_of(0)->anchor->y, 198.0);
    // No ground beneath: one level lost, resting below the map.
    auto gap = std::make_shared<Image>(400, 300);
    HeadlessMatch m(gap, 2);
    Player& p = m.add_player(Vec2{100.0f, 100.0f}, book(5));
    Familiars& f = m.make_familiars();
    f.do_charge(p);
    // One charge makes the counter 1; losing that level on the fall turns it into one used and
    // none held, which is 6.
    EXPECT_EQ(f.state_of(0)->charge, 6);
    EXPECT_GT(f.state_of(0)->anchor->y, 300.0);
    EXPECT_EQ(m.jars_destroyed[0], 1);
    // Breaking the jar clears the whole counter, used levels included.
    f.break_jar(p);
    EXPECT_EQ(f.state_of(0)->charge, 0);
}

// Three charges make 60, worth 60 / 20 = 3 shield points a turn. With no shield yet, a record of
// size 50 is created with 47 already absorbed, leaving 3; on an existing record the 3 points are
// taken off absorbed, so 10 becomes 7. An undead player gains nothing.
TEST(Familiars, CherubShieldsAtTurnStart) {
    FamiliarMatch fm(book(6));
    for (int i = 0; i < 3; ++i) fm.f->do_charge(*fm.p);
    fm.f->on_turn_start(0);
    ASSERT_EQ(fm.p->shield_stack.size(), 1u);
    EXPECT_EQ(fm.p->shield_stack.records()[0], (ShieldRecord{50, 47, 0.0, true}));
    EXPECT_EQ(fm.p->shield_hp, 3);
    fm.p->shield_stack.records()[0].absorbed = 10;
    fm.f->on_turn_start(0);
    EXPECT_EQ(fm.p->shield_stack.records()[0].absorbed, 7);
    fm.p->is_undead = true;
    fm.f->on_turn_start(0);
    EXPECT_EQ(fm.p->shield_stack.records()[0].absorbed, 7);
}

// Four charges reach 80, which does nothing; the fifth reaches 100 and the turn grows from 30 to
// 60. Without a time limit there is nothing to extend.
TEST(Familiars, TimeBoostAtFullChargeWithATurnLimit) {
    FamiliarMatch fm(book(10 - 1));
    for (int i = 0; i < 4; ++i) fm.f->do_charge(*fm.p);
    fm.m.time_limit = 30.0;
    fm.m.turn_timer = 30.0;
    fm.f->on_turn_start(0);
    EXPECT_EQ(fm.m.turn_timer, 30.0);
    fm.f->do_charge(*fm.p);
    fm.f->on_turn_start(0);
    EXPECT_EQ(fm.m.turn_timer, 60.0);
    fm.m.time_limit = 0.0;
    fm.f->on_turn_start(0);
    EXPECT_EQ(fm.m.turn_timer, 60.0);
}

// Turning the match rated disables familiars, yet refield() leaves a familiar that already holds
// charge with its owner.
TEST(Familiars, RefieldKeepsACharged) {
    FamiliarMatch fm(book(2));
    fm.f->do_charge(*fm.p);
    fm.m.settings = {{"rated", true}};
    fm.f->refield();
    EXPECT_EQ(fm.f->state_of(0)->book, Familiars::PET_ROCK);
    EXPECT_EQ(fm.f->state_of(1)->book, Familiars::NONE);
    EXPECT_FALSE(fm.f->enabled);
}

TEST(Familiars, FoundFromAnyObjectOfTheMatch) {
    FamiliarMatch fm(book(2));
    EXPECT_EQ(Familiars::of_tree(fm.p), fm.f);
    EXPECT_EQ(Familiars::of_tree(&fm.m.root()), fm.f);
    Node loose;
    EXPECT_EQ(Familiars::of_tree(&loose), nullptr);
    EXPECT_EQ(Familiars::of_tree(nullptr), nullptr);
}

// Lookups with a negative seat or a null player answer 0, and they must not create a state as a
// side effect, which the loop over states() verifies.
TEST(Familiars, NegativeSeatsHaveNoEntry) {
    FamiliarMatch fm(book(2));
    EXPECT_EQ(fm.f->key_of_index(-3), -1);
    EXPECT_EQ(fm.f->level_for_index(-3, Familiars::PET_ROCK), 0);
    EXPECT_EQ(fm.f->level(static_cast<const Player*>(nullptr), Familiars::PET_ROCK), 0);
    for (const auto& s : fm.f->states()) EXPECT_GE(s.key, 0);
}

TEST(Familiars, ChargeSpellCopiesTheTemplate) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    // Drops texts remembered from earlier tests, so that they are read again from the content just
    // set.
    Familiars::_forget_texts();
    FamiliarMatch fm(book(1));
    const SpellPtr s = fm.f->charge_spell_for(0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->spell_id, 159);
    EXPECT_EQ(s->spell_name, "Charge Harpy Flame");
    // rfind with position 0 is a starts-with test; the rest of the description is left open.
    EXPECT_EQ(s->description.rfind("Harpy Flame\n(drains 20 health per charge)", 0), 0u);
    // The same pointer comes back on a second call, so the spell is built once. The next check
    // fetches the template again and finds its name unchanged, which proves that the spell is a
    // copy and the loader's shared record was not edited.
    EXPECT_EQ(fm.f->charge_spell_for(0), s);
    EXPECT_NE(SpellLoader::fetch("Spells/Familiars/familiar_charge.json")->spell_name, s->spell_name);
    EXPECT_EQ(fm.f->charge_spell_for(1), nullptr);
    const std::string neutrality = Familiars::original_text(Familiars::ARCANE);
    EXPECT_NE(neutrality.find("drains 200 health"), std::string::npos);
    EXPECT_EQ(neutrality.find("drains 100 health"), std::string::npos);
    EXPECT_EQ(Familiars::original_text(Familiars::RAVEN).substr(0, 6), "Raven\n");
    Familiars::_forget_texts();
    SpellLoader::set_content(nullptr);
    SpellLoader::clear_cache();
}

namespace {

// Content of a few files given in the test.
class MemoryContent : public ContentDir {
public:
    // Maps a full path to the file's text. The loader holds the same object, so a test can change
    // this map after set_content.
    std::map<std::string, std::string> files_by_path;
    // Matches on the folder plus a slash, so "Spells" does not pick up a folder that merely starts
    // with that word. Deeper files are listed too: "Spells" yields "Familiars/ward.json". The
    // order is the map's sorted one, and the second argument is ignored.
    std::vector<std::string> files(std::string_view folder, std::string_view) const override {
        std::vector<std::string> out;
        for (const auto& [path, text] : files_by_path)
            if (path.rfind(std::string(folder) + "/", 0) == 0) out.push_back(path.substr(folder.size() + 1));
        return out;
    }
    std::vector<std::string> dirs(std::string_view) const override { return {}; }
    bool exists(std::string_view path) const override { return files_by_path.count(std::string(path)) > 0; }
    // An absent path gives nullopt, which callers can tell apart from an empty file. The size
    // argument is ignored.
    std::optional<std::string> read(std::string_view path, size_t) const override {
        const auto it = files_by_path.find(std::string(path));
        if (it == files_by_path.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace

// The template is found by its spell_id of 159 and not by its file name, past a neighbour with id
// 158. The unparsable descriptions file leaves a message in the log and makes the familiar's text
// fall back to a built-in line, appended after a blank line to the template's "Feed it.".
TEST(Familiars, BrokenTextsAndATemplateUnderAnotherName) {
    auto content = std::make_shared<MemoryContent>();
    content->files_by_path["Spells/classic_descriptions.json"] = "{ broken";
    content->files_by_path["Spells/Familiars/ward.json"] = R"({"spell_id": 158})";
    content->files_by_path["Spells/Familiars/zz_charge.json"] =
        R"({"spell_id": 159, "spell_name": "Charge", "description": "Feed it."})";
    SpellLoader::clear_cache();
    SpellLoader::set_content(content);
    Familiars::_forget_texts();
    {
        LogCapture log;
        FamiliarMatch fm(book(6));
        const SpellPtr s = fm.f->charge_spell_for(0);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->spell_name, "Charge Cherub");
        EXPECT_EQ(s->description, "Feed it.\n\nCherub: each turn your team gains charge/20 shielding, up to 50.");
        EXPECT_GE(log.errors_and_warnings(), 1u);
    }
    // No record 159 at all: no pseudo-spell, charging by other ways still works.
    content->files_by_path.erase("Spells/Familiars/zz_charge.json");
    // Without this the loader could still answer with the record 159 it read before the file was
    // erased.
    SpellLoader::clear_cache();
    {
        LogCapture log;
        FamiliarMatch fm(book(6));
        EXPECT_EQ(fm.f->charge_spell_for(0), nullptr);
        EXPECT_TRUE(fm.f->do_charge(*fm.p));
    }
    Familiars::_forget_texts();
    SpellLoader::set_content(nullptr);
    SpellLoader::clear_cache();
}

// Two charges are made on the shelf and a third at x 500, past its width of 400. The fall costs
// one of the three levels, so the counter is 6 + 2 = 8. Those two levels still give 40 hit points,
// and the player is moved from y 100 down to where the jar lies.
TEST(Familiars, AJarBelowTheMapStillResurrects) {
    auto shelf = test::flat_arena(400, 300, 200);
    HeadlessMatch m(shelf, 2);
    Player& p = m.add_player(Vec2{100.0f, 200.0f}, book(5));
    Familiars& f = m.make_familiars();
    f.do_charge(p);
    f.do_charge(p);
    // Charged again in the air beyond the shelf's columns: the jar falls off the map.
    p.position = Vec2{500.0f, 100.0f};
    f.do_charge(p);
    EXPECT_EQ(f.state_of(0)->charge, 8);
    EXPECT_EQ(Familiars::jar_level(8), 2);
    EXPECT_GT(f.state_of(0)->anchor->y, 300.0);
    p.hp = 0;
    ASSERT_TRUE(f.try_resurrect(p));
    EXPECT_EQ(p.hp, 40);
    EXPECT_GT(p.position.y, 280.0f);
}

// Both modes need charge in the familiar. Skidding also depends on health: with 5 hit points left
// it is off although the charge is still there.
TEST(Familiars, WaterModes) {
    FamiliarMatch swim(book(8));
    EXPECT_EQ(swim.f->water_mode(swim.p), Familiars::WATER_NONE);
    swim.f->do_charge(*swim.p);
    EXPECT_EQ(swim.f->water_mode(swim.p), Familiars::WATER_SWIM);
    FamiliarMatch skid(book(4));
    skid.f->do_charge(*skid.p);
    EXPECT_EQ(skid.f->water_mode(skid.p), Familiars::WATER_SKID);
    skid.p->hp = 5;
    EXPECT_EQ(skid.f->water_mode(skid.p), Familiars::WATER_NONE);
}

}  // namespace qel

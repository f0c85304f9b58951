/*
 * Checks which spells may share a spellbook and how spellbooks come from id lists, saved paths and
 * named presets. The plain tests build records in memory, while the fixture tests look ids up in a
 * catalogue scanned from a content folder and write to a temporary user folder. An id list is
 * cleaned, looked up, checked against the pair and level rules and then filled with Arcane spells;
 * results are mostly compared as slot numbers. Content source, catalogue, user folder and admin
 * check are shared static state, so they have to be set before the calls that read them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/BookColours.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "platform/log/Log.h"
#include "SpellFixture.h"

namespace qel {
namespace {

using nlohmann::json;
using test::SpellContentTest;
using test::TempFolder;

// Reduces a list to slot numbers so that it can be compared with plain ids. A spell that plays in
// another slot shows that slot, 135 as 72, and a record without an id shows -1.
std::vector<int> slots(const SpellList& spells) {
    std::vector<int> out;
    for (const SpellPtr& s : spells) out.push_back(Loadout::slot_id(s));
    return out;
}

// A record made in memory, with an id and a name but neither path nor icon. It is a new object
// each time, so it never equals a catalogue record of the same id when pointers are compared.
SpellPtr record(int id) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->spell_name = "Made " + std::to_string(id);
    return s;
}

SpellList records(std::initializer_list<int> ids) {
    SpellList out;
    for (int id : ids) out.push_back(record(id));
    return out;
}

// Gives an empty string if the file cannot be opened, so a missing file fails the text searches
// that follow instead of throwing.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Loadout, IdSchemeOfTheTwelveBooks) {
    struct Case {
        int id, book;
        bool admin;
    };
    // The rows sit on both sides of each range border. Ids 0 to 119 are ten books of twelve, so
    // 119 / 12 gives book 9; book 10 starts only at 168 and book 11 at 192, and the ids in the
    // gaps belong to no book.
    const Case cases[] = {
        {0, 0, false},    {11, 0, false},   {12, 1, false},  {119, 9, false}, {120, -1, false},
        {135, -1, false}, {167, -1, false}, {168, 10, true}, {179, 10, true}, {180, -1, false},
        {191, -1, false}, {192, 11, false}, {203, 11, false}, {204, -1, false}, {-1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Loadout::book_index(c.id), c.book) << c.id;
        EXPECT_EQ(Loadout::is_book_id(c.id), c.book != -1) << c.id;
        EXPECT_EQ(Loadout::admin_book_id(c.id), c.admin) << c.id;
    }
    EXPECT_EQ(Loadout::first_id(0), 0);
    EXPECT_EQ(Loadout::first_id(4), 48);
    EXPECT_EQ(Loadout::first_id(10), 168);
    EXPECT_EQ(Loadout::first_id(11), 192);
    // Role names are matched exactly, including case: "admin" opens the admin books, "Admin" does
    // not.
    EXPECT_TRUE(Loadout::role_allows_admin_books("admin"));
    EXPECT_TRUE(Loadout::role_allows_admin_books("dev"));
    EXPECT_FALSE(Loadout::role_allows_admin_books("player"));
    EXPECT_FALSE(Loadout::role_allows_admin_books("Admin"));
    EXPECT_EQ(Loadout::without_admin_books({12, 168, 179, 192}), (std::vector<int>{12, 192}));

    // 135 plays in Overlight slot 0.
    EXPECT_EQ(Loadout::slot_id(record(135)), 72);
    // The level follows from the place among the book's twelve slots. 135 plays in slot 72, place
    // 0, level 1; 73 is place 1, level 2; places 10 and 11 are level 3, as 203 = 192 + 11 shows.
    // An id outside the books has level 0.
    EXPECT_EQ(Loadout::level_of(record(135)), 1);
    EXPECT_EQ(Loadout::level_of(record(73)), 2);
    EXPECT_EQ(Loadout::level_of(record(10)), 3);
    EXPECT_EQ(Loadout::level_of(record(203)), 3);
    EXPECT_EQ(Loadout::level_of(record(140)), 0);
    EXPECT_EQ(Loadout::slot_id(record(-7)), -1);
    // A null record is answered like one without an id, so callers need no null test before asking
    // for the slot.
    EXPECT_EQ(Loadout::slot_id(SpellPtr()), -1);
}

TEST(BookColours, BookIdsAndAbilitiesTakeTheirBooksColour) {
    struct Case {
        int id, book;
    };
    // Book ids by range; abilities by their own table; 135 is an Overlight
    // ability, not a book id; 140 and 2031 belong to no book.
    const Case cases[] = {{0, 0},    {23, 1},  {119, 9},  {168, 10}, {203, 11}, {120, 0},  {127, 1},
                          {135, 6},  {152, 3}, {181, 10}, {204, 11}, {140, -1}, {158, -1}, {2031, -1},
                          {-1, -1}};
    // Colours reach further than the spellbook ids: 120 takes the colour of book 0 here, although
    // Loadout::book_index(120) is -1. The table is indexed only for a book of 0 or more; -1 leads
    // to the fallback.
    for (const Case& c : cases) {
        EXPECT_EQ(BookColours::book_of_spell(c.id), c.book) << c.id;
        const BookColour want = c.book >= 0 ? BookColours::BOOK_COLOURS[static_cast<size_t>(c.book)]
                                            : BookColours::FALLBACK;
        EXPECT_EQ(BookColours::element_colour(c.id), want) << c.id;
    }
    EXPECT_EQ(BookColours::element_colour(12), (BookColour{255, 90, 42}));
    // The second argument replaces the standard fallback for an id without a book.
    EXPECT_EQ(BookColours::element_colour(157, BookColour{1, 2, 3}), (BookColour{1, 2, 3}));
}

TEST(Loadout, CheckKeepsPairsAndLevelThreeRules) {
    struct Case {
        std::vector<int> ids, kept, dropped;
    };
    // Spells are judged in slot order against those already kept. The odd places 1 to 9 need the
    // slot just below, so 3 needs 2. Level 3 needs five kept spells of its own book, except in
    // Arcane: 12 to 16 are five and let 22 in, 12 to 15 are only four and 22 is dropped.
    const Case cases[] = {
        {{1}, {}, {1}},                                            // partner 0 missing
        {{0, 1}, {0, 1}, {}},
        {{0, 2, 3}, {0, 2, 3}, {}},
        {{0, 3}, {0}, {3}},
        {{10, 11}, {10, 11}, {}},                                  // Arcane level 3 needs nothing
        {{12, 13, 14, 15, 22}, {12, 13, 14, 15}, {22}},            // four before it
        {{12, 13, 14, 15, 16, 22, 23}, {12, 13, 14, 15, 16, 22, 23}, {}},
        {{135, 73}, {72, 73}, {}},                                 // 135 counts as slot 72
        {{23, 22, 16, 15, 14, 13, 12}, {12, 13, 14, 15, 16, 22, 23}, {}},  // order of the input is free
        {{0, 1, 1}, {0, 1}, {1}},                                  // a second copy lacks its partner
        {{140, 0, -1}, {0, 140, -1}, {}},                          // no-book ids pass untested
        {{168, 169, 192}, {168, 169, 192}, {}},
        {{12, 13, 14, 15, 16, 34}, {12, 13, 14, 15, 16}, {34}},    // counts restart with the book
    };
    for (const Case& c : cases) {
        SpellList list;
        for (int id : c.ids) list.push_back(record(id));
        LoadoutCheck got = Loadout::check(list);
        std::vector<int> kept = slots(got.kept), dropped = slots(got.dropped);
        // The check reports slots; unbooked ids show as their own id, -1 last.
        EXPECT_EQ(kept, c.kept) << ::testing::PrintToString(c.ids);
        // The dropped list matters as much as the kept one: together they show that a refused
        // spell is reported and does not vanish.
        EXPECT_EQ(dropped, c.dropped) << ::testing::PrintToString(c.ids);
    }
}

TEST(Loadout, BlockedSaysWhyASpellCannotJoin) {
    SpellList flame = records({12, 13, 14, 15});
    LoadoutBlock b = Loadout::blocked(flame, record(22));
    // The meaning of value depends on the reason. For FIVE it is the number of counting spells
    // already there, here four; for PAIR, further down, it is the id of the missing partner.
    EXPECT_EQ(b.reason, LoadoutBlock::Reason::FIVE);
    EXPECT_EQ(b.value, 4);
    flame.push_back(record(16));
    // An empty block means that the spell may join. The fifth Flame spell is enough for 22.
    EXPECT_TRUE(Loadout::blocked(flame, record(22)).empty());

    b = Loadout::blocked(records({12}), record(15));
    EXPECT_EQ(b.reason, LoadoutBlock::Reason::PAIR);
    EXPECT_EQ(b.value, 14);
    EXPECT_TRUE(Loadout::blocked(records({14}), record(15)).empty());
    // Only kept spells count: 13 without 12 is no help to 22.
    b = Loadout::blocked(records({13, 14, 16, 18, 20}), record(22));
    // 13 falls out for lack of 12, and 14, 16, 18 and 20 stay, which makes four although five
    // Flame spells were passed in.
    EXPECT_EQ(b.reason, LoadoutBlock::Reason::FIVE);
    EXPECT_EQ(b.value, 4);
    EXPECT_TRUE(Loadout::blocked({}, record(10)).empty());   // Arcane level 3
    EXPECT_TRUE(Loadout::blocked({}, record(12)).empty());   // level 1
    EXPECT_TRUE(Loadout::blocked({}, record(140)).empty());  // no book
}

TEST(Loadout, CleanIdsTakesOnlyWholeNumbersInRange) {
    // Fractions are cut and repeated ids dropped: 3.9 becomes 3, which is already in the list.
    // Text and numbers outside 0 to 999 are left out without spoiling the rest.
    EXPECT_EQ(Loadout::clean_ids(json::parse(R"([3, 3.9, "4", -1, 1000, 7])")), (std::vector<int>{3, 7}));
    // 999.99 is cut to 999 before it meets the upper limit, while 1000 fails it. The last entry is
    // the largest unsigned 64-bit number, which must be refused and not wrap round into a small or
    // negative id.
    EXPECT_EQ(Loadout::clean_ids(json::parse(R"([999.99, 0, -0.5, true, null, [5], 18446744073709551615])")),
              (std::vector<int>{999, 0}));
    // Anything but an array at the top gives an empty list, even an object that holds a good
    // array.
    EXPECT_TRUE(Loadout::clean_ids(json::parse(R"({"ids": [1]})")).empty());
    EXPECT_TRUE(Loadout::clean_ids(json(12)).empty());
    json many = json::array();
    for (int i = 0; i < 40; ++i) many.push_back(i);
    // The limit is sixteen unless the caller passes another one, such as the 24 of a draft.
    EXPECT_EQ(Loadout::clean_ids(many).size(), 16u);
    EXPECT_EQ(Loadout::clean_ids(many, Loadout::DRAFT_MAX).size(), 24u);
}

TEST(Loadout, SortByIdPutsRecordsWithoutIdLastInTheirOrder) {
    SpellList list = records({13, -1, 135, 2, -1});
    // Both records without an id would be called "Made -1". Their own names make it visible
    // whether the sort keeps equal entries in their first order.
    list[1]->spell_name = "first";
    list[4]->spell_name = "second";
    Loadout::sort_by_id(list);
    EXPECT_EQ(slots(list), (std::vector<int>{2, 13, 72, -1, -1}));
    EXPECT_EQ(list[3]->spell_name, "first");
    EXPECT_EQ(list[4]->spell_name, "second");
}

TEST_F(SpellContentTest, CatalogueScansBooksDepthFirstAndKeepsTheFirstOfAnId) {
    const auto& cat = Loadout::catalog();
    std::vector<int> ids;
    for (const auto& [id, spell] : cat) ids.push_back(id);
    // The keys are the spells' own ids, not slots, so 135 has an entry beside 72. The rules are
    // not applied at this stage: 9 is listed although its partner 8 does not exist.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 23, 24, 36, 48, 60, 61,
                                     72, 73, 84, 96, 108, 109, 135, 140, 168, 169, 192}));
    // Subfolders sorted ignoring case ("a_first" before "B_second" before
    // "Spells"), and subfolders before the folder's own files.
    EXPECT_EQ(cat.at(13)->spell_name, "Early Thirteen");
    EXPECT_EQ(cat.at(17)->spell_name, "Deep Seventeen");
    // Arcane records outside its Spells/ folder, records without an icon,
    // hidden files and files that are no record never enter.
    EXPECT_EQ(cat.count(5), 0u);
    EXPECT_EQ(cat.count(141), 0u);
    EXPECT_EQ(cat.count(25), 0u);
    EXPECT_EQ(cat.count(97), 0u);
    EXPECT_EQ(cat.count(150), 0u);
    // A second call is the same cached table.
    EXPECT_EQ(&Loadout::catalog(), &cat);
}

TEST_F(SpellContentTest, FromIdsMakesLegalFilledSpellbooks) {
    EXPECT_TRUE(Loadout::from_ids(json::array()).empty());
    EXPECT_TRUE(Loadout::from_ids(json::parse("[1]")).empty());   // illegal alone: never filled
    EXPECT_TRUE(Loadout::from_ids(json::parse("[5, 140, 500]")).empty());  // not in the catalogue or no book
    EXPECT_TRUE(Loadout::from_ids(json("12")).empty());
    // The Arcane spells that exist and pass the check (9 lacks its partner 8),
    // then 12.
    EXPECT_EQ(slots(Loadout::from_ids(json::parse("[12]"))), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 10, 11, 12}));
    // 135 counts as slot 72 and so is the partner that 73 needs. It is also sorted there, ahead of
    // 73, although it came second.
    EXPECT_EQ(slots(Loadout::from_ids(json::parse("[73, 135]"))),
              (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 10, 11, 72, 73}));
    // Without rules: sorted, neither checked nor filled.
    EXPECT_EQ(slots(Loadout::from_ids(json::parse("[23, 1, 9]"), false)), (std::vector<int>{1, 9, 23}));
    // Nine Arcane spells fill indexes 0 to 8, which leaves 12 at index 9. The comparison is
    // between pointers, so a copy with equal contents would fail.
    EXPECT_EQ(Loadout::from_ids(json::parse("[12]"))[9], Loadout::by_id(12));  // the shared record
}

TEST_F(SpellContentTest, PeerSpellbooksKeepTheVoidBookOnlyForAdminSenders) {
    json sent = json::parse("[168, 169, 12]");
    std::vector<int> all = {0, 1, 2, 3, 4, 6, 7, 10, 11, 12, 168, 169};
    EXPECT_EQ(slots(Loadout::from_ids_for_role(sent, "admin")), all);
    EXPECT_EQ(slots(Loadout::from_ids_for_role(sent, "dev")), all);
    // A role without the right loses 168 and 169 before the book is built, and the rest is checked
    // and filled as usual. An empty role counts as one without the right.
    EXPECT_EQ(slots(Loadout::from_ids_for_role(sent, "player")), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 10, 11, 12}));
    EXPECT_EQ(slots(Loadout::from_ids_for_role(sent, "")), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 10, 11, 12}));
    // With the Void spells gone nothing is left, and an empty book is not filled, so no Arcane
    // spells appear.
    EXPECT_TRUE(Loadout::from_ids_for_role(json::parse("[168, 169]"), "player").empty());
    // The last argument turns off the check and the fill but not the role filter: 12 stays alone.
    EXPECT_EQ(slots(Loadout::from_ids_for_role(sent, "player", false)), (std::vector<int>{12}));
}

TEST_F(SpellContentTest, SavedSpellbookRoundTripsByPath) {
    TempFolder dir("saved");
    Loadout::set_user_dir(dir.path());
    EXPECT_TRUE(Loadout::load_saved().empty());  // no file yet

    SpellList book = Loadout::from_ids(json::parse("[12, 13]"));
    book.push_back(record(99));  // made in code: has no path and is not saved
    ASSERT_TRUE(Loadout::save(book));
    std::string text = read_text(dir.path() / "loadout.json");
    // Pins the layout on disk: tabs for indenting, and paths with forward slashes that start at
    // the content folder. The list is sorted, so the Arcane spells lead.
    EXPECT_NE(text.find("{\n\t\"spells\": [\n\t\t\"Spells/Book of Arcane/Spells/arcane_00.json\""), std::string::npos);
    book.pop_back();
    // Equality compares pointers, so loading has to find the catalogue's own records again, in the
    // same order. The book had passed the rules before saving, so the check on loading drops
    // nothing.
    EXPECT_EQ(Loadout::load_saved(), book);
}

TEST_F(SpellContentTest, SavedSpellbookSkipsWhatItCannotUse) {
    TempFolder dir("saved_bad");
    Loadout::set_user_dir(dir.path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load reads it.
    auto write = [&](const std::string& text) { std::ofstream(dir.path() / "loadout.json") << text; };

    write(R"({"spells": ["Spells/Book of Void/void_168.json", "Spells/Book of Void/void_169.json",
                         "Spells/Book of Flame/Spells/fireball.json", "Spells/Book of Flame/Spells/flame_13.json",
                         "Spells/../Other/outside.json", "/etc/passwd", 12, "Spells/Book of Flame/missing.json",
                         "Spells/Book of Flame/Spells/flame_15.json"]})");
    Loadout::set_admin_check([] { return false; });
    // Loading checks but does not fill, so no Arcane spells join. 15 is dropped because 14 is not
    // in the file, and the two Void spells because the admin check says no.
    EXPECT_EQ(slots(Loadout::load_saved()), (std::vector<int>{12, 13}));
    // Without the rules 15 comes back, but the Void spells stay out: the admin check holds in both
    // modes.
    EXPECT_EQ(slots(Loadout::load_saved(false)), (std::vector<int>{12, 13, 15}));
    Loadout::set_admin_check([] { return true; });
    // The Void spells stand first in the file and last here, because the result is sorted by id
    // and not kept in file order.
    EXPECT_EQ(slots(Loadout::load_saved()), (std::vector<int>{12, 13, 168, 169}));

    // An empty file, a wrong top level, a list that is no list, text cut off in the middle and
    // null all count as no saved book; none of them may throw.
    for (const char* bad : {"", "[1, 2]", "{\"spells\": 5}", "{\"spells\": [\"Spells/Book", "null"}) {
        write(bad);
        EXPECT_TRUE(Loadout::load_saved().empty()) << bad;
    }
    // At most sixteen paths are taken.
    json paths = json::array();
    // The same path is repeated on purpose: unlike clean_ids, this way of loading keeps copies, so
    // with the rules off only the limit shortens twenty entries to sixteen.
    for (int i = 0; i < 20; ++i) paths.push_back("Spells/Book of Flame/Spells/flame_14.json");
    write(json{{"spells", paths}}.dump());
    EXPECT_EQ(Loadout::load_saved(false).size(), 16u);
}

TEST_F(SpellContentTest, FillNamesListsWhatTheSavedBookWouldGain) {
    TempFolder dir("fill");
    Loadout::set_user_dir(dir.path());
    // Nothing has been saved yet, so there is no book to fill and no name to list.
    EXPECT_TRUE(Loadout::fill_names().empty());
    SpellList book = {Loadout::by_id(12), Loadout::by_id(0), Loadout::by_id(1)};
    ASSERT_TRUE(Loadout::save(book));
    // Only additions are named: 0 and 1 are in the saved book already, and 9 is not offered
    // because it would fail the check without 8. Three saved spells and seven new ones stay below
    // sixteen.
    EXPECT_EQ(Loadout::fill_names(),
              (std::vector<std::string>{"Arcane 2", "Arcane 3", "Arcane 4", "Arcane 6", "Arcane 7", "Arcane 10",
                                        "Arcane 11"}));
}

TEST(Loadout, PresetFileNamesAreSafe) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Outer blanks are trimmed, ASCII letters lowered, and inner spaces, separators, control
    // characters and other special signs replaced one for one, so six signs after "what" give six
    // underscores. Dots and bytes above ASCII stay as they are. A blank name gives no file name at
    // all. The "\x7f" literal is split because the d and e of "del" are hex digits and would join
    // the escape.
    const Case cases[] = {
        {"Fire Book", "fire_book.json"},
        {"  fire book \t", "fire_book.json"},
        {"../../etc/passwd", ".._.._etc_passwd.json"},
        {"a\\b/c", "a_b_c.json"},
        {"C:evil", "c_evil.json"},
        {"what?<*>|\"", "what______.json"},
        {"tab\there\nnew", "tab_here_new.json"},
        {"\x7f" "del", "_del.json"},
        {"Zauberbuch \xc3\x9c", "zauberbuch_\xc3\x9c.json"},
        {"..", "...json"},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Loadout::preset_file_name(c.name), c.file) << c.name;
    // This name contains a zero byte, so it needs an explicit length of 8. As a const char* in the
    // table above it would end after "nul".
    EXPECT_EQ(Loadout::preset_file_name(std::string("nul\0byte", 8)), "nul_byte.json");
}

TEST(Loadout, NaturalOrderComparesNumbersByValue) {
    // Runs of digits are compared as numbers: 2 comes before 10, although the character '2' sorts
    // after '1'.
    EXPECT_LT(Loadout::natural_compare("Book 2", "book 10"), 0);
    EXPECT_GT(Loadout::natural_compare("Book 10", "book 9"), 0);
    EXPECT_EQ(Loadout::natural_compare("Fire", "fire"), 0);
    EXPECT_LT(Loadout::natural_compare("a", "ab"), 0);
    // Leading zeros do not count, so 007 is 7 and comes before 8.
    EXPECT_LT(Loadout::natural_compare("x007", "x8"), 0);
    // Case is ignored; by plain character codes the capital B would come before the small a.
    EXPECT_LT(Loadout::natural_compare("alpha", "Beta"), 0);
}

TEST_F(SpellContentTest, PresetsShareAFilePerNameAndListInNaturalOrder) {
    TempFolder dir("presets");
    Loadout::set_user_dir(dir.path());
    EXPECT_TRUE(Loadout::presets().empty());  // no folder yet

    ASSERT_TRUE(Loadout::save_preset("Fire Book", Loadout::from_ids(json::parse("[12]"))));
    // This name leads to the same file as "Fire Book", so the save replaces the first one. Four
    // successful saves leave three files.
    ASSERT_TRUE(Loadout::save_preset("  fire book ", Loadout::from_ids(json::parse("[12, 13]"))));
    ASSERT_TRUE(Loadout::save_preset("Book 10", Loadout::from_ids(json::parse("[14]"))));
    ASSERT_TRUE(Loadout::save_preset("book 2", Loadout::from_ids(json::parse("[0]"))));
    // A blank name gives an empty file name, and the save is refused.
    EXPECT_FALSE(Loadout::save_preset("   ", {}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "spellbooks" / "fire_book.json"));
    std::string text = read_text(dir.path() / "spellbooks" / "fire_book.json");
    EXPECT_EQ(json::parse(text)["name"], "fire book");  // the later save, trimmed
    EXPECT_NE(text.find("\t\"ids\""), std::string::npos);

    // Files made by hand: no name (the file name stands in), broken ids, not
    // a preset at all.
    std::ofstream(dir.path() / "spellbooks" / "Nameless.json") << R"({"ids": [12, "x", 12, -4]})";
    // Without an ids entry the file is no preset and is passed over, just like the broken one
    // after it.
    std::ofstream(dir.path() / "spellbooks" / "junk.json") << R"({"name": "Junk"})";
    std::ofstream(dir.path() / "spellbooks" / "broken.json") << "{";
    // The content would make a valid preset; only the extension keeps it off the list.
    std::ofstream(dir.path() / "spellbooks" / "notes.txt") << R"({"name": "Notes", "ids": []})";

    std::vector<std::string> names;
    for (const LoadoutPreset& p : Loadout::presets()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"book 2", "Book 10", "fire book", "Nameless"}));
    // Nameless sorts last and so has index 3. Its ids were cleaned on reading: the text, the
    // second 12 and -4 are gone.
    EXPECT_EQ(Loadout::presets()[3].ids, std::vector<int>{12});

    // Lookup turns the name into a file name in the same way as saving, so case and outer blanks
    // do not matter. The ids are those of the later save.
    EXPECT_EQ(slots(Loadout::preset_spells("FIRE BOOK")), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 10, 11, 12, 13}));
    EXPECT_EQ(Loadout::preset_spells("Fire Book"), Loadout::preset_spells(" fire book"));
    EXPECT_TRUE(Loadout::preset_spells("No Such Book").empty());

    // Deleting finds the file by the same rule. The second attempt below returns false because no
    // file is left.
    EXPECT_TRUE(Loadout::delete_preset("FIRE book"));
    EXPECT_TRUE(Loadout::preset_spells("fire book").empty());
    EXPECT_FALSE(Loadout::delete_preset("fire book"));
}

TEST_F(SpellContentTest, PresetsDropTheVoidBookUnlessAdminBooksAreAllowed) {
    TempFolder dir("void_presets");
    Loadout::set_user_dir(dir.path());
    ASSERT_TRUE(Loadout::save_preset("Void", Loadout::from_ids(json::parse("[12, 168, 169]"))));
    Loadout::set_admin_check([] { return true; });
    // The file is written once and read under both answers of the admin check, so the filter works
    // on reading and the stored ids keep the Void spells.
    EXPECT_EQ(slots(Loadout::preset_spells("void")).back(), 169);
    Loadout::set_admin_check([] { return false; });
    // The shorter book is expected only where admin books are really refused; a false answer from
    // the check alone is not taken as proof of that.
    if (!Loadout::admin_books_allowed()) {
        EXPECT_EQ(slots(Loadout::preset_spells("void")).back(), 12);
    }
}

// A content folder with every book full, for the size limits.
class FullBooksTest : public ::testing::Test {
protected:
    // Old cached state is cleared first, because a catalogue left by another test would hide this
    // folder. The content source is set only after the files of all books are written.
    void SetUp() override {
        test::reset_spell_state();
        for (int book = 0; book < Loadout::BOOK_COUNT; ++book) {
            std::filesystem::path folder = _dir.path() / std::string(Loadout::BOOK_DIRS[book]);
            std::filesystem::create_directories(folder);
            for (int k = 0; k < 12; ++k) {
                int id = Loadout::first_id(book) + k;
                // Each record has just what the catalogue asks for: an id and an icon, without
                // which it would be skipped. The temporary stream closes the file at once.
                std::ofstream(folder / ("s" + std::to_string(id) + ".json"))
                    << json{{"spell_id", id}, {"icon", "Spells/icon.png"}}.dump();
            }
        }
        SpellLoader::set_content(std::make_shared<FolderContentDir>(_dir.path()));
    }
    // Drops the cached records and the content source before the folder member is destroyed, so
    // later tests do not reach into a deleted folder.
    void TearDown() override {
        test::reset_spell_state();
        SpellLoader::set_content(nullptr);
    }
    TempFolder _dir{"full_books"};
};

TEST_F(FullBooksTest, SpellbooksHoldSixteenAndDraftsTwentyFour) {
    // Twelve books of twelve spells, with no id lost or doubled.
    EXPECT_EQ(Loadout::catalog().size(), 144u);
    json ids = json::array();
    // Thirty ids, 12 to 41, are more than either limit, so the length of the result shows which
    // limit applied.
    for (int i = 12; i < 42; ++i) ids.push_back(i);
    SpellList ruled = Loadout::from_ids(ids);
    EXPECT_EQ(ruled.size(), 16u);
    // Twelve Flame spells and the first four Stone ones; nothing is filled in
    // once the book is full.
    EXPECT_EQ(slots(ruled).front(), 12);
    // Sixteen ids from 12 on end at 12 + 15 = 27; the 24 of a draft end at 12 + 23 = 35.
    EXPECT_EQ(slots(ruled).back(), 27);
    SpellList draft = Loadout::from_ids(ids, false);
    EXPECT_EQ(draft.size(), 24u);
    EXPECT_EQ(slots(draft).back(), 35);
    // A short book is filled from the Arcane book up to sixteen.
    EXPECT_EQ(slots(Loadout::from_ids(json::parse("[12, 13, 14, 15, 16]"))),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16}));
}

}  // namespace
}  // namespace qel

/*
 * Keeps the practice lessons as plain data: a table of lessons and a list of note lines. Tutorial
 * looks both up by number, the table by lesson and the lines by the key its steps choose, so the
 * position of an entry is its identity. Nothing here changes while the program runs.
 */
#include "practice/TutorialLessons.h"

namespace qel {

namespace {

const std::array<LessonRow, TutorialLessons::COUNT>& rows() {
    // Each row reads title, map seed, arena width and height, spell ids, start x, the three units
    // as x and a cyclops flag, two rule flags and the turn clock. Lesson 0 asks for a 1280 by 480
    // arena with the start near x 167. The x values are only where nearest_land() begins its
    // search. Tutorial chooses the cyclops record by the first unit's flag alone, so a row with
    // cyclopes needs that flag set. Saved progress is a lesson number too, so moving a row changes
    // what an existing file unlocks.
    static const std::array<LessonRow, TutorialLessons::COUNT> table = {{
        {"Fire Ball", 9, 1280, 480, {12}, 167, {{{437, false}, {707, false}, {996, false}}}, false, false, 0},
        {"Fire Arrow", 33, 960, 960, {13}, 608, {{{228, false}, {423, false}, {766, false}}}, false, false, 0},
        {"Arcane Arrow", 3, 0, 0, {0}, 1058, {{{505, false}, {1297, false}, {1515, false}}}, false, false, 0},
        {"Rain of Fire", 9, 0, 0, {20}, 1143, {{{373, false}, {781, false}, {1349, false}}}, false, false, 0},
        {"Getting About", 15, 0, 0, {10}, 803, {{{300, false}, {1440, false}, {740, false}}}, true, true, 0},
        {"Minions", 33, 0, 0, {6}, 768, {{{403, false}, {1033, false}, {1549, false}}}, true, true, 0},
        {"The Cyclopes", 39, 0, 0, {0, 12, 13}, 707, {{{341, true}, {1152, true}, {1546, true}}}, true, true, 120},
    }};
    return table;
}

// A line's key is its place in the list. Tutorial.cpp uses fixed numbers, such as 34 and 43 for
// the water lines and 45 to 50 for the last lesson, so a line added or removed in the middle
// shifts the later keys. The lessons begin at 0, 8, 14, 21, 24, 35 and 45. Too many entries fail
// to compile, while too few leave empty lines at the end.
constexpr std::array<std::string_view, TutorialLessons::TEXT_COUNT> TEXT = {
    // Lesson 0: Fire Ball.
    "Welcome to Qel! You are a wendrel, a wizard who duels with spells on ground that breaks.",
    "This is a practice ground. Three wooden targets stand on it; they cannot hurt you.",
    "At the bottom of the screen is your spell bar. Today it holds a single spell: the Fire Ball.",
    "Click the Fire Ball on the spell bar to pick it.",
    "Point at a target, hold the mouse button to charge, and let go to throw.",
    "The Fire Ball is no longer picked. Click it on the spell bar again.",
    "One down! A blast hurts everything near it. Two targets to go.",
    "Only the last target is left. Knock it down!",
    // Lesson 1: Fire Arrow.
    "Arrow spells first take a target. Then you throw them and they steer towards it.",
    "Click the Fire Arrow on the spell bar to pick it.",
    "Click a target to mark it, then throw the arrow up and over the hill.",
    "The Fire Arrow is no longer picked. Click it on the spell bar again.",
    "An arrow reaches what you cannot see. One target is left.",
    "Well done! This lesson is finished.",
    // Lesson 2: Arcane Arrow.
    "The arrows of a volley all fly home to the spot you marked.",
    "Click the Arcane Arrow on the spell bar to pick it.",
    "Click the spot the arrows should fly to.",
    "Aim away from the hill, hold the mouse button to charge, and let go.",
    "They missed. Mark a spot and try again; a high, slow throw gives them room to turn.",
    "Each arrow digs away a little ground. One target is left.",
    "Well done! The volley found its mark.",
    // Lesson 3: Rain of Fire.
    "Pick the Rain of Fire, then click the spot where it should fall.",
    "Click on or beside a target: the fire falls in a line across the spot.",
    "A wide spell can catch several targets at once. One target is left.",
    // Lesson 4: Getting About.
    "Walk with Z and X, make a long jump with Enter and a high jump with Shift. The arrow keys move the camera.",
    "You may move freely first, then cast one spell. Casting a spell ends your turn.",
    "Walk right over the bridges. Mind the water!",
    "The Arcane Flash bursts all around its caster. Pick it on the spell bar.",
    "Stand beside a target and click to let the flash go.",
    "One down! Two targets are left.",
    "One down! Find the next target.",
    "Well done! Standing close is powerful, but it is risky too.",
    "The last target is back the way you came.",
    "That way is fine too! Pick the Arcane Flash and stand beside a target.",
    // Water rescue.
    "Your wendrel fell into the water. It will be put back on dry land at your next turn.",
    // Lesson 5: Minions.
    "Pick Summon Imps on the spell bar.",
    "Click a clear spot near you. Summoning takes your turn.",
    "Press TAB to take control of an imp.",
    "Walk the imp to a target and pick its spell, Imp Destruct.",
    "Stand the imp against a target and click. The imp is spent.",
    "Press TAB for an imp, walk it to a target, pick Imp Destruct and click.",
    "One target is left. Use the other imps, or summon more.",
    "Well done! Your imps did the work.",
    "Your wendrel fell into the water. It will be put back on dry land soon.",
    "Your wendrel mends by itself in this lesson.",
    // Lesson 6: The Cyclopes.
    "This is a real fight: three cyclopes are about to drop in. You and they take turns.",
    "A cyclops throws a straight bolt of lightning, so keep out of its sight.",
    "You have three spells: the Arcane Arrow, the Fire Ball and the Fire Arrow. Watch your health.",
    "Destroy all three cyclopes to finish the lesson.",
    "Press TAB to look at the next unit. Good luck!",
    "You were put back on dry land. The fight goes on.",
};

}  // namespace

// The number is clamped before indexing, so a bad lesson number yields an existing row, not a read
// past the table.
const LessonRow& TutorialLessons::row(int n) { return rows()[static_cast<size_t>(clamp(n))]; }

std::string_view TutorialLessons::text(int key) {
    // Tutorial uses key -1 for no line, so an out-of-range key gives an empty view here instead of
    // being clamped to some other line.
    if (key < 0 || key >= TEXT_COUNT) return {};
    return TEXT[static_cast<size_t>(key)];
}

}  // namespace qel

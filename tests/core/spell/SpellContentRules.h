#pragma once
// Rules the shipped spell records must keep that can be read off the records
// alone: what the behaviours they name expect of them, what the match's fixed
// tables (melee blows, summon spots, minion looks) assume, and which records
// the bars and indicators show. Each rule returns one line per fault, naming
// the record, so a table of old or mutated records can show that it catches
// what it is for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Spell.h"

namespace qel::test {

class SpellContentRules {
public:
    using Faults = std::vector<std::string>;

    // The behaviour's needs: movement left to it, bounces for the age
    // machines, a child record for the emitters and carriers.
    static Faults behaviour_needs(const Spell& s);
    // Lightning: a strike record is a plain blast (the striking behaviour
    // makes any chain ball itself); the conductor rod's strike is a sky
    // strike that marches one bolt.
    static Faults strike_records(const Spell& s);
    // Children of an overhead emitter start high above the arena with little
    // speed: without gravity they would hang there.
    static Faults emitter_children(const Spell& s);
    // A cast that plants its aura where a minion stood or a blast went off
    // must plant a decay aura; any other aura is a storm shield round the
    // caster.
    static Faults planted_auras(const Spell& s);
    // Settling records must never run out of bounces, or they blast where
    // they should settle.
    static Faults settling_bounces(const Spell& s);
    // Melee records agree with the fixed blow of their behaviour.
    static Faults melee_blows(const Spell& s);
    // Arrows the elves aim with their ballistic solver must not home.
    static Faults solver_arrows(const Spell& s);
    // The arcane bomb's fuse lasts until its lens is full.
    static Faults arcane_bomb_fuse(const Spell& s);
    // A bomb that a death sets off at once: its fuse is the timed one.
    static Faults death_bomb(const Spell& s);
    // Flags that only matter on a kind of record.
    static Faults flag_placement(const Spell& s);
    // A summon of the catalogue: its minion fits the spot the click needs
    // and has a look.
    static Faults summon_fit(const Spell& s);
    // Every ability a summon gives its minion shows an icon on the bar.
    static Faults ability_icons(const Spell& s);
    // A record that a map event casts shows its icon in the event indicator.
    static Faults event_icon(const Spell& s);
    // Ability ids that no summon gives any minion, so nothing can cast them.
    static Faults uncast_abilities(const std::vector<SpellPtr>& records);

    // A picture's width and height, none when the file is missing or no PNG.
    struct PictureSize {
        int width = 0, height = 0;
    };
    using PictureSizes = std::function<std::optional<PictureSize>(const std::string& path)>;
    // Every explosion and puff sheet the record names exists, is a PNG and
    // holds its frame count of frames in a row; the look cuts frames past
    // the edge as empty.
    static Faults look_sheets(const Spell& s, const PictureSizes& size_of);

    // Every per-record rule above, in order.
    static Faults all(const Spell& s);
};

}  // namespace qel::test

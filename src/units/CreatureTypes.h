#pragma once
// The one numbering of minion kinds (creature_type_id) and every rule of the
// minion unit that asks the id: jump velocities, who may not rise as a
// zombie, who becomes what when raised, who swims or skids, the planted
// tree, the monkey's hop and who may ride what. Rules ask these functions,
// never a literal id of their own, so one kind's rule lives in one place.
//
// Also the type names a summon's spell name gives (SPELL_TO_TYPE).
//
// The skid set and the riding ids are the core's own (WaterRules,
// MountRules): the core cannot see this folder, so the table reads theirs
// rather than keeping a second copy.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/MountRules.h"
#include "core/Vec2.h"
#include "core/WaterRules.h"

namespace qel {

class CreatureTypes {
public:
    static constexpr int NONE = 0;
    static constexpr int DWARF = 1;
    static constexpr int ROCK_GOLEM = 2;
    static constexpr int CYCLOPS = 3;
    static constexpr int SYLPH = 4;
    static constexpr int FROST_GIANT = 5;
    static constexpr int SWARM = 6;
    static constexpr int DARK_KNIGHT = MountRules::DARK_KNIGHT;
    static constexpr int WRAITH = 8;
    static constexpr int PALADIN = MountRules::PALADIN;
    static constexpr int PIXIE = 10;
    static constexpr int IMP = 11;
    static constexpr int PLANTED_TREE = WaterRules::TREE_STATE;
    static constexpr int FLAME_DRAGON = 13;
    static constexpr int STORM_DRAGON = 14;
    static constexpr int FROST_DRAGON = 15;
    static constexpr int PEGASUS = MountRules::PEGASUS;
    static constexpr int ZOMBIE_DRAGON = 26;
    static constexpr int WATER_TROLL = 28;
    static constexpr int FRESH_WATER_TROLL = 29;
    static constexpr int HARD_WATER_TROLL = 30;
    static constexpr int MAN_TRAP = 31;
    static constexpr int WATER_LORD = MountRules::WATER_LORD;
    static constexpr int ELF = 33;
    static constexpr int BRINE_GOBLIN = 34;
    static constexpr int MONKEY = 36;
    static constexpr int RECALL_DEVICE = MountRules::RECALL_DEVICE;
    static constexpr int STEAM_DRAGON = 39;
    static constexpr int PRACTICE_TARGET = 40;
    static constexpr int SHADE = 41;
    static constexpr int STALKER = 42;
    static constexpr int WISP = 44;
    static constexpr int ASSASSIN = 45;

    static constexpr std::array<int, 7> ZOMBIE_EXCLUDED_TYPES = {2, 6, 11, 12, 25, 32, 39};
    static constexpr std::array<int, 3> ZOMBIE_DRAGON_FROM = {13, 14, 15};
    static constexpr int ZOMBIE_DRAGON_STATE = ZOMBIE_DRAGON;
    static constexpr std::array<int, 4> SWIMMER_TYPES = {28, 29, 30, 32};

    // Jump velocities (horizontal, upward) in px per 50 Hz step.
    struct Jumps {
        Vec2 high;
        Vec2 long_jump;
    };
    static constexpr Jumps DEFAULT_JUMPS{{1.0f, 8.0f}, {4.0f, 6.0f}};
    static constexpr Vec2 MONKEY_HOP{0.0f, 2.0f};
    // The base jumps of a kind, before the Frost Sprite boost.
    static Jumps jumps(int type_id);
    // A monkey hops instead of jumping while living, and while undead in a
    // match whose map events raise zombie monkeys.
    static bool hops(int type_id, bool undead, bool zombie_monkeys);

    static bool never_zombie(int type_id);
    static bool becomes_zombie_dragon(int type_id);
    // The kind a raised minion turns into (itself when it stays).
    static int zombie_kind(int type_id);
    static bool swims(int type_id);
    static bool skids(int type_id) { return WaterRules::is_skid_state(type_id); }
    static bool is_tree(int type_id) { return type_id == PLANTED_TREE; }
    static bool has_stun_birds(int type_id) { return !is_tree(type_id); }
    static bool has_ground_marker(int type_id) { return type_id != PRACTICE_TARGET; }
    // The rider kinds that a mount kind carries: a recall device any mount,
    // a paladin or dark knight a pegasus.
    static bool may_ride(int rider_type_id, int mount_type_id);
    // Sound pitch of a kind (the water trolls' voices).
    static double sound_pitch(int type_id);
    // Ids that name a kind of their own or carry a rule (0 included).
    static bool is_known(int type_id);

    // The type name of a summon spell's name (trimmed, lower case); none
    // when the table has no entry.
    static std::optional<std::string_view> type_for_spell(std::string_view spell_name);
    static std::string trimmed_lower(std::string_view text);
};

}  // namespace qel

#pragma once
// How the match makes a minion: a summoning shot or a click-placed summon
// (also the map events' and the tutorial's drops), a planted seed, and the
// picture replay's copy. The steps run in the order the minion relies on:
//   1. every field from the summon record, the flame form's adjustment, the
//      three event connections;
//   2. the unit container and `creatures` (the hitbox circles are sized on
//      entering);
//   3. the look from the spell's name (which also sets creature_type and,
//      for a frame animation, draws its start frame from the shared
//      sequence) and the spell's minion behaviour;
//   4. the mover (radius int(size / 2)), then flight mode for a flier.
// A planted tree gets its silhouette body from the spell's picture after
// its mover; a replayed minion gets no mover, since the replay places it.
//
// Odd records (sizes, hit points, hit box, an unknown kind, a missing
// record) log one line and follow the rules otherwise.

#include <optional>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "platform/gfx/Color.h"

namespace qel {

class Creature;
class MinionHost;
class UnitMatch;

class MinionMaker {
public:
    static constexpr size_t MAX_PICTURE_BYTES = size_t{64} << 20;

    static Creature* summon(UnitMatch& match, MinionHost& host, const SpellPtr& spell, int seat, Vec2 position);
    static Creature* plant_seed(UnitMatch& match, MinionHost& host, const SpellPtr& spell, int seat, Vec2 position);

    // What a picture replay shows of a minion.
    struct ReplayFields {
        int owner_player_index = -1;
        int creature_hp = 100;
        int creature_max_hp = 100;
        int creature_size = 64;
        int health_display_multiplier = 1;
        Vec2 hitbox_rect;
        Color player_color{1.0f, 0.0f, 0.0f};
        int creature_type_id = 0;
        bool is_flying = false;
        bool puff_body = false;
        SpellPtr summon_spell;
        Vec2 position;
    };
    static Creature* replay(UnitMatch& match, MinionHost& host, const ReplayFields& fields);

    // Step 1 alone (the fields, the flame form, the sounds, the connections).
    static void configure(Creature& c, UnitMatch& match, MinionHost& host, const Spell& spell, int seat, Vec2 position);
    // The owner's colour: the seat's wendrel's, red without one.
    static Color owner_colour(const UnitMatch& match, int seat);
    static void assign_sounds(Creature& c, const MinionHost& host, const Spell& spell);
    static void connect_events(Creature& c, MinionHost& host);

private:
    static Creature* _enter(MinionHost& host, std::unique_ptr<Creature> c);
};

}  // namespace qel

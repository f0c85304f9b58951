#pragma once
// Casts that put something into the arena, or turn the caster's minions
// into something, instead of throwing a shot: the rock slab (with the spot
// rule its preview shares), the Arcane Sigil's glyphs, the fairy ring that
// carries a seat's units to a crater, the imps turned into arrow launchers,
// the imp blast, the two-ended portal and the glyph ring. Each ends the turn.

#include <map>
#include <memory>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class Image;

class Placements {
public:
    static constexpr double FAIRY_RING_EDGE = 96.0;
    static constexpr double FAIRY_RING_TOP = 128.0;
    static constexpr double FAIRY_RING_CRATER = 64.0;
    static constexpr double FAIRY_RING_CARRY = 64.0;
    static constexpr double IMP_BLAST_CRATER = 40.0;
    static constexpr double IMP_BLAST_REACH = 60.0;
    static constexpr const char* ROCK_SLAB_SPRITE = "Spells/Spell Texture/Rock Slab.png";
    static constexpr const char* ARCANE_ARROW_LAUNCHER = "Spells/Book of Arcane/Spells/arcane_arrow";

    struct PortalRecord {
        Point2 pos1;
        Point2 pos2;
        int placed = 0;
    };

    explicit Placements(Combat& combat) : _combat(combat) {}

    void _cast_fairy_ring(const UnitRef& pixie, Point2 target);
    void _cast_imp_destruction(const UnitRef& caster, Point2 target);
    void _cast_arcane_sigil(const UnitRef& entity, Point2 target);
    bool _cast_rock_slab(const Spell& spell, Point2 target);
    bool slab_spot_ok(Point2 target) const;
    // The slab picture, loaded once; null (one logged line) when missing.
    std::shared_ptr<const Image> _slab_image() const;
    void _handle_imp_destruction(int player_index);
    void _handle_portal_placement(int player_index, const UnitRef& entity);
    void _handle_glyph_placement(int player_index, const UnitRef& entity);

    // Where the fairy ring of a pixie digs its crater.
    Point2 fairy_ring_centre(const UnitRef& pixie) const;
    // Damage of the imp blast at a distance from an imp of that maximum health.
    static int imp_blast_damage(int max_hp, double d);

    std::map<int, PortalRecord> player_portals;
    mutable std::shared_ptr<const Image> _rock_slab_image;
    mutable bool _rock_slab_tried = false;

    void hash_into(std::vector<int64_t>& out) const;

private:
    Combat& _combat;
};

}  // namespace qel

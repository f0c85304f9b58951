#pragma once
// The elves' target markers and the spells that use them: Volley (an elf's)
// replaces every marker with one at its aim point; Flurry (a wendrel's)
// removes them and makes every living elf on the field, whatever its seat,
// shoot at its aim point at once; each elf shoots at every marker at its
// seat's turn starts. Longer bursts with the seat's Fungus level.

#include <cstdint>
#include <vector>

#include "combat/MinionBehavior.h"
#include "fields/LastingField.h"
#include "spells/effects/OneShotSpell.h"

namespace qel {

class ElfTargetMarker : public LastingField {
public:
    // The Volley spell's icon, drawn centred across with its top edge this far above the point.
    static constexpr const char* ICON = "Spells/Spell Sprite Sheet/icons/volley.png";
    static constexpr float ICON_LIFT = 32.0f;

    ElfTargetMarker() : LastingField("ElfTarget") {
        add_to_group("elf_targets");
        set_z_index(6);
        set_z_as_relative(false);
    }
    static ElfTargetMarker* place_at(Combat& game, Point2 at);
    // The live markers in container order.
    static std::vector<ElfTargetMarker*> all(const Combat& game);
    static void clear_targets(const Combat& game);

protected:
    bool has_step() const override { return false; }
    int64_t kind_code() const override { return 45; }
    void on_draw(CanvasCommandList& canvas) override;
};

// The aim point a point-aimed cast carries, else the shot's own position.
Point2 elf_aim_point(const Projectile& p);

class Volley : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

class Flurry : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

class ElfBehavior : public MinionBehavior {
public:
    void on_owner_turn_start() override;
};

}  // namespace qel

#pragma once
// Tree seeds and the stamps of dead minions. Pictures are read from content
// by the rules themselves (never from the drawing side, which may have none)
// and cached per path; a seed's silhouette is cached per record path. A seed
// spell without a `creature_sprite` has no silhouette and cannot be planted.

#include <map>
#include <memory>
#include <string>

#include "combat/Point2.h"
#include "core/Spell.h"
#include "core/TowerShape.h"

namespace qel {

class Combat;
class Creature;
class Image;

class TreeSeeds {
public:
    // A tree stands at least this far above the water floor.
    static constexpr double WATER_MARGIN = 5.0;
    static constexpr int TREE_STATE = 12;

    explicit TreeSeeds(Combat& combat) : _combat(combat) {}

    bool _seed_placing = false;
    std::map<std::string, TowerShapePtr> _seed_shape_cache;

    // The picture of a content path, or null (logged once per path).
    std::shared_ptr<const Image> picture(const std::string& path);
    TowerShapePtr _seed_shape(const Spell* spell);
    bool _is_seed_placement_valid(const Spell* spell, Point2 pos);
    // Plants the tree with its feet at pos; null when the spot is refused.
    Creature* _place_seed_creature(int seat, Point2 pos, const SpellPtr& spell);
    void _stamp_creature_into_terrain(Creature& c);

    // The seed preview's look at a pointer spot (drawing only reads it).
    struct Preview {
        bool visible = false;
        Point2 at;
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 0.45f;
    };
    Preview preview_at(const Spell* spell, Point2 pointer, bool turn_private);

private:
    Combat& _combat;
    std::map<std::string, std::shared_ptr<const Image>> _pictures;
};

}  // namespace qel

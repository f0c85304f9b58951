#pragma once
// The limb-parts look of a minion: one picture per part of its MinionParts
// record, laid out about the minion's centre for the facing it shows, with
// a walking swing of arms and feet (DetMath sine, so the swing is the same on
// every machine, though it is drawing only). The offsets, scale and swing can
// be changed live (the developer panel).

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/MinionParts.h"

namespace qel {

class Creature;
class SpriteNode;
class TextureRegistry;

class MinionPartsLook : public Node2D {
public:
    static constexpr double MINION_WALK_PHASE_SPEED = 20.0;

    MinionPartsLook(Creature& minion, TextureRegistry& textures, MinionParts record);

    // The swing (h, lift) of a part for walking swing w and facing s.
    static Vector2 part_swing(std::string_view name, double w, int s);
    // Where a part's picture sits for facing s.
    Vector2 part_position(std::string_view name) const;
    SpriteNode* part_sprite(std::string_view name) const;

    void step_walk(double delta);
    void lay_out(bool facing_right);
    // The head again after the minion was raised as a zombie.
    void refresh();

    bool has_minion_parts() const { return true; }
    Vector2 get_part_offset(std::string_view name) const;
    void set_part_offset(std::string_view name, Vector2 offset);
    double get_minion_part_scale() const { return _scale; }
    void set_minion_part_scale(double scale);
    double get_minion_walk_swing() const { return _amp; }
    void set_minion_walk_swing(double amplitude) { _amp = amplitude; }
    double walk_swing() const { return _swing; }
    // The values as the panel's "Print Values" shows them, one line each.
    std::vector<std::string> print_minion_parts() const;

private:
    struct Shown {
        std::string name;
        SpriteNode* sprite = nullptr;
        Vector2 base;
    };
    SpriteNode* _picture(const std::string& path, const std::string& name);

    ObjectRef<Creature> _minion;
    TextureRegistry& _textures;
    MinionParts _record;
    std::vector<Shown> _parts;
    double _scale = 1.0;
    double _amp = 2.0;
    double _phase = 0.0;
    double _swing = 0.0;
    double _prev_x = 0.0;
    bool _facing_right = true;
    bool _built_undead = false;
    bool _zombie_head = false;
};

}  // namespace qel

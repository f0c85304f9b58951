/*
 * Lets effect code run without a real match by implementing the two interfaces it talks to on
 * plain scene nodes. The match side hands out a container for projectiles; the projectile side
 * answers queries from public fields that a test sets directly. Ending a projectile flows back
 * into those fields, and a helper redraws an item to collect its commands of one kind.
 */
#pragma once
// A stand-in match for effect tests: a node offering the projectile
// container, and a projectile that offers what the effect behaviours need.
#include "core/Spell.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FxSeams.h"

namespace qel::test {

class FxTestMatch : public Node, public FxMatch {
public:
    FxTestMatch() : Node("Game") { container = make_child<Node2D>("Projectiles"); }
    Node* projectile_container() const override { return container; }
    Node2D* container = nullptr;
};

class FxTestProjectile : public Node2D, public FxProjectile {
public:
    explicit FxTestProjectile(Node* game_) : Node2D("Projectile"), game(game_) {}
    Node2D* fx_node() override { return this; }
    Node* fx_game() const override { return game; }
    Vector2 fx_position() const override { return global_position(); }
    Vector2 fx_velocity() const override { return velocity; }
    bool fx_exploded() const override { return exploded; }
    int fx_ticks() const override { return ticks; }
    // A spell_id of -2 stands for having no spell, which lets a test exercise the null case.
    const Spell* fx_spell() const override { return spell.spell_id == -2 ? nullptr : &spell; }
    void fx_end_quietly() override {
        exploded = true;
        ended = true;
        queue_free();
    }
    Node* game;
    Spell spell;
    Vector2 velocity;
    bool exploded = false, ended = false;
    int ticks = 0;
};

template <typename T>
std::vector<const T*> drawn(CanvasItem& item) {
    // Requested first so that update_drawing rebuilds the commands after a test changed the item's
    // state.
    item.queue_redraw();
    item.update_drawing();
    return item.commands().of_kind<T>();
}

}  // namespace qel::test

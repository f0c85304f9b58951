#pragma once
// Puts the looks of a match on screen: the sea under the water object, the
// arena border beside the map, a figure for every wendrel. It only reads the
// match; a match without it plays exactly the same (nothing it does reaches
// a rule or the shared random sequence).

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/ArenaTheme.h"

namespace qel {

class Creature;
class MatchBackdrop;
class FamiliarLooks;
class FlameWorldLooks;
class Player;
class Game;
class MinionLook;
class Projectile;
class SeaLayers;
class ShotLook;
class SmokeView;
class TextureRegistry;
class WaterBorder;
class WendrelLook;
class WendrelMeter;

class MatchLooks : public Node2D {
public:
    static constexpr int UNIT_Z = 10;
    static constexpr int SHOT_Z = 12;

    MatchLooks(Game& game, TextureRegistry& textures);

    // The visible world width, for how far the sea reaches.
    std::function<float()> visible_world_width;
    // The view's size in screen pixels, for the background layer.
    std::function<Vector2()> viewport_size;
    // The flame form's looks where the screen draws them: what shows the
    // heated world's sea and sky (bound to the world once it is made), and
    // what dresses each wendrel's figure after each sync. None: the world
    // turns nothing and the figures wear nothing more.
    std::shared_ptr<FlameWorldLooks> flame_world;
    std::function<void(WendrelLook& look, const Player& wendrel)> dress_wendrel;
    // The live shots of the match.
    std::function<std::vector<Projectile*>()> shots;
    ArenaTheme::ArenaColours arena_colours;

    // Attaches what can be attached so far and follows the match; called every frame.
    void sync(double dt = 1.0 / 60.0);

    SeaLayers* sea() const { return _sea.get(); }
    WaterBorder* border() const { return _border.get(); }
    MatchBackdrop* backdrop() const { return _backdrop.get(); }
    WendrelLook* wendrel(int seat) const;
    std::vector<ShotLook*> shot_looks() const;
    MinionLook* minion_look(const Creature* minion) const;
    FamiliarLooks* familiar_looks() const { return _familiar_looks.get(); }
    // How far the match is into its next tick, for the units' drawn places.
    double tick_fraction() const;
    // The seat's charge meter (null before its wendrel is seen).
    WendrelMeter* meter(int seat) const;

protected:
    void on_process(double delta) override;

private:
    void _attach_world();
    void _sync_shots(double dt);
    void _sync_minions(double dt);
    void _seat_riders();
    void _dress_decoy(MinionLook& look, Creature& minion);
    void _attach_familiars();
    void _hook_tick_look(Player& p, WendrelLook& look);

    Game& _game;
    TextureRegistry& _textures;
    // The match's smoke view this frame (none headless).
    const SmokeView* _smoke = nullptr;
    ObjectRef<SeaLayers> _sea;
    ObjectRef<WaterBorder> _border;
    ObjectRef<MatchBackdrop> _backdrop;
    std::vector<ObjectRef<WendrelLook>> _wendrels;
    struct ShotEntry {
        ObjectRef<Projectile> shot;
        ObjectRef<ShotLook> look;
    };
    std::vector<ShotEntry> _shots;
    struct MinionEntry {
        ObjectRef<Creature> minion;
        ObjectRef<MinionLook> look;
    };
    std::vector<MinionEntry> _minions;
    ObjectRef<FamiliarLooks> _familiar_looks;
    std::vector<ObjectRef<WendrelMeter>> _meters;
};

}  // namespace qel

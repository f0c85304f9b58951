#pragma once
// How a minion is drawn: the owner-coloured bubble, the picture its look
// source chose (the summon spell's picture, or the classic sheet of its kind
// through OriginalMinion), the ground marker (green on the ground, red off
// it), the charge dots while it aims, the tower placement preview, the shield
// glow, the stun birds, flight puffs, tree sparkles and the bob of a floating
// swimmer. Reads the minion, never writes it; its clocks, the wall time and
// its private generator never reach the match.

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/ClassicRecolour.h"
#include "units/SoundRef.h"

namespace qel {

class Creature;
class MinionFrames;
class MinionPartsLook;
class OriginalMinion;
class ShieldGlow;
class SpriteNode;
class StunBirds;
class TextureRegistry;

class MinionLook : public Node2D {
public:
    static constexpr float DISC_ALPHA = 128.0f / 255.0f;
    static constexpr int PRACTICE_TARGET = 40;
    static constexpr int PALADIN = 9;
    static constexpr int PLANTED_TREE = 12;
    static constexpr float PALADIN_GLOW_RADIUS = 24.0f;
    static constexpr double PUFF_INTERVAL = 0.02;
    static constexpr double SPARKLE_INTERVAL = 0.02;
    // The colour of a minion whose owner seat is out of range.
    static constexpr Color NO_OWNER{0.8f, 0.8f, 0.8f, 1.0f};

    MinionLook(Creature& minion, TextureRegistry& textures);
    ~MinionLook() override;

    // The owner's colour, or none when the seat is out of range.
    std::function<const Color*(int seat)> seat_colour;
    // The owner wendrel's recolour palette, or none (no wendrel, seat out of
    // range): the classic parts then keep the material's own colours.
    std::function<std::optional<ClassicRecolour::Palette>(int seat)> owner_palette;
    // Wall-clock milliseconds, for the swim bob.
    std::function<double()> wall_ms;
    // Whether this machine must not show the current seat's aim.
    std::function<bool()> turn_private;
    // Whether the minion is hidden from the viewing side (no puffs then).
    std::function<bool()> unseen;
    // Where flight puffs and tree sparkles go (the match; none: not emitted).
    Node* effects_root = nullptr;
    // The host's fraction of a fixed tick elapsed at drawing time.
    std::function<double()> tick_fraction;

    // Set by a look that stands in for this one (a decoy's copied figure):
    // the bubble and pictures are not shown, the ground marker is.
    bool own_look_hidden = false;

    // Builds the picture the minion's look source chose (again).
    void rebuild();
    // The owner's colours and the head frame again (undead, new owner).
    void refresh();
    void swing(float x, float y, int ages);
    void set_armed(bool armed);
    void play_attack();
    // The per-step hooks of the limb-parts and frame looks.
    void step_walk(double delta);
    void step_anim_speed();
    void refresh_facing();
    // Footsteps and the landing sound, once per minion step.
    void step_sounds(double delta);
    void start_charge_sound();
    void stop_charge_sound();
    // Starts (a sound) or stops (null) the minion's charge loop; unset: silent.
    std::function<void(const SoundRef* sound)> charge_loop;
    // Plays a one-shot sound of the unit bank at the minion; unset: the match's.
    std::function<void(int bank_id)> bank_sound;
    // Follows the minion: drawn position, facing, bob, glow and birds.
    void sync();
    // Runs the drawing clocks for `delta` seconds of frame time.
    void advance(double delta);
    // One 1/60 s step of the flight puffs and tree sparkles.
    void puffs(double delta);
    void sparkles(double delta);
    // The bob of a floating swimmer at the wall clock's time, on its pictures.
    void apply_swim_bob();

    // b = -(8 sin(pi t / 64) + 2) with t = wall ms x 0.05.
    static float swim_bob(double wall_ms);
    SpriteNode* sprite() const { return _sprite; }
    OriginalMinion* original() const { return _original; }
    Creature* minion() const { return _minion.get(); }
    MinionPartsLook* parts() const { return _parts; }
    MinionFrames* frames() const { return _frames; }
    int footsteps() const { return _footsteps; }
    int landings() const { return _landings; }
    ShieldGlow* glow() const { return _glow; }
    StunBirds* birds() const { return _birds; }
    float bob() const { return _bob; }
    int sparkle_tries() const { return _sparkle_tries; }
    int sparkles_lit() const { return _sparkles_lit; }
    int puffs_emitted() const { return _puffs_emitted; }
    TextureHandle preview_glow() const { return _preview_glow; }
    TextureHandle preview_tinted() const { return _preview_tinted; }

protected:
    void on_draw(CanvasCommandList& c) override;
    void on_process(double delta) override;

private:
    std::optional<ClassicRecolour::Palette> _palette() const;
    void _drop_pictures();
    void _sync_glow(Creature& m);
    void _sync_birds(Creature& m);
    void _draw_charge(CanvasCommandList& c, const Creature& m) const;
    void _draw_tower_preview(CanvasCommandList& c, const Creature& m);
    void _release_preview();

    ObjectRef<Creature> _minion;
    TextureRegistry& _textures;
    SpriteNode* _sprite = nullptr;
    OriginalMinion* _original = nullptr;
    MinionPartsLook* _parts = nullptr;
    MinionFrames* _frames = nullptr;
    double _step_phase = 0.0;
    double _sound_prev_x = 0.0;
    int _air_ticks = 0;
    int _footsteps = 0;
    int _landings = 0;
    ShieldGlow* _glow = nullptr;
    StunBirds* _birds = nullptr;
    float _bob = 0;
    bool _armed = false;
    double _puff_timer = 0.0;
    double _sparkle_acc = 0.0;
    int _sparkle_tries = 0;
    int _sparkles_lit = 0;
    int _puffs_emitted = 0;
    std::mt19937 _rng{0x51a4c1e5u};
    // The baked preview pictures and what they were baked for.
    std::string _preview_path;
    bool _preview_valid = true;
    TextureHandle _preview_glow, _preview_tinted;
};

}  // namespace qel

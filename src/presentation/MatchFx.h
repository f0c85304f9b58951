#pragma once
// The match controller's presentation child ("MatchFx"): the effects layer
// that the pooled fields, bursts and glows live in (the projectile container
// as the effects see it: the shots themselves step outside the scene tree),
// the match's sound (music, one-shots, the de-dup rules) and the looks that
// follow the match each frame (staff effects, aura discs).
//
// It reads the match and never writes it: nothing here draws from the shared
// sequence, and the simulation does not ask whether this child exists.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/AudioManager.h"
#include "presentation/EntranceTour.h"
#include "presentation/FxSeams.h"
#include "presentation/MatchSound.h"
#include "presentation/SfxPlayer.h"

namespace qel {

class Combat;
class EnergiserAura;
class Game;
class WendrelStaff;

class MatchFx : public Node2D, public FxMatch, public SoundScreen, public MatchSoundView {
public:
    // Members of this group are match screens: the main theme stays paused
    // while one exists, and the classic bank plays through it.
    static constexpr const char* SCREEN_GROUP = AudioManager::SILENT_GROUP;
    static constexpr const char* LAYER = "Effects";

    explicit MatchFx(Game& game, std::function<std::int64_t()> wall_ms = {});
    ~MatchFx() override;
    // The match's child, or null.
    static MatchFx* of(const Game& game);

    Game& game() const { return _game; }
    MatchSound& sound() { return *_sound; }
    // The combat side of the match, when it has one.
    Combat* combat() const;

    // --- FxMatch -------------------------------------------------------------------
    Node* projectile_container() const override { return _layer; }
    // --- SoundScreen -----------------------------------------------------------------
    void _play_sound(const SoundPtr& sound, Vector2 position = {}, float pitch = 1.0f, float gain = 1.0f) override;
    // --- MatchSoundView -------------------------------------------------------------
    std::int64_t fixed_frame() const override;
    bool bot_turn(int seat) const override;
    bool lockstep() const override;
    bool drives_input(int seat) const override;
    bool input_replay() const override;
    bool picture_replay() const override;
    bool watching() const override;
    std::string arena_music() const override;
    std::vector<SeatForm> forms_from_seat(int seat) const override;

    // Staff effects made so far, by seat (null: none for that seat). A seat
    // is looked at again whenever its wendrel wears another outfit.
    WendrelStaff* staff_of(int seat) const;
    // The entrances of the match's start: one effect per visible wendrel whose
    // outfit names a valid kind, at its feet, sized to it, after
    // ENTRANCE_DELAY. The seconds until the longest has played (0 for none).
    static constexpr double ENTRANCE_DELAY = 0.4;
    double play_entrances();
    // The same, each seat's entrance starting with its shot of the tour.
    double play_entrances(const EntranceTour& tour);
    // The seats play_entrances plays: where each wendrel stands, how long its entrance lasts.
    std::vector<EntranceTour::Seat> entrance_seats() const;

    // The energiser aura on the seat's wendrel (null while the seat holds no buff).
    EnergiserAura* energiser_aura_of(int seat) const;
    // One look pass (the per-frame work; tests call it directly).
    void follow_match();

protected:
    void on_enter_tree() override;

private:
    Game& _game;
    std::unique_ptr<MatchSound> _sound;
    class Follower : public Node {
    public:
        explicit Follower(MatchFx& fx);

    protected:
        void on_enter_tree() override;
        void on_process(double delta) override;

    private:
        MatchFx& _fx;
    };
    Node2D* _layer = nullptr;
    Follower* _follower = nullptr;
    std::vector<ObjectRef<WendrelStaff>> _staffs;
    // The outfit each seat's staff was made for: a new outfit is looked at again.
    std::vector<const void*> _staff_outfit;
    std::vector<ObjectRef<EnergiserAura>> _energiser_auras;
};

}  // namespace qel

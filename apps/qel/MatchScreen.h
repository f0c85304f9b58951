#pragma once
// A local match on screen: the controller with its combat side, this
// machine's seat sample (shared keyboard and mouse for every seat a person
// plays: walking, jumps, picks 1-0, the charge of a held click sent as one
// "cast" command on release, Q skip, N next unit, Esc the pause menu), a
// camera that fits the arena, the terrain's tiles, and plain placeholders
// for the rest: seat-coloured discs with a facing mark, dots for shots, a
// flat sea band, the turn and phase labels, a row of spell icons with slot
// numbers and charges, and the verdict.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "KeyDevice.h"
#include "core/LocalInput.h"
#include "platform/gfx/Camera2D.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Game;
class MatchCombat;
class MapRegistry;

class MatchScreen : public Node2D {
public:
    MatchScreen(nlohmann::json settings, int map_type);
    ~MatchScreen() override;

    // The pause menu's Leave Match (there is no main menu yet: the program closes).
    std::function<void()> on_leave;

    void handle(const InputEvent& e);
    void focus_lost() { _device.release_all(); }
    // Fits the camera to the arena for a viewport of this size.
    void fit(Vector2 viewport);

    Game* game() const { return _game; }
    Camera2D* camera() const { return _camera; }
    bool menu_open() const { return _menu_open; }
    // Where the HUD draws (for the window tests).
    static constexpr float LABEL_Y = 8.0f;
    static constexpr float BAR_H = 44.0f;

protected:
    void on_frame() override;
    void on_draw(CanvasCommandList& canvas) override;
    void on_process(double delta) override;

private:
    class Hud;
    nlohmann::json _sample(Game& g);
    void _key(int physical);

    Game* _game = nullptr;
    std::shared_ptr<MatchCombat> _combat;
    Camera2D* _camera = nullptr;
    Hud* _hud = nullptr;
    KeyDevice _device;
    LocalInput _local;
    bool _charging = false;
    int64_t _increments = 0;
    bool _menu_open = false;
    bool _fitted = false;
    Vector2 _viewport{1280.0f, 720.0f};
};

}  // namespace qel

#pragma once
// A wendrel's entrance: a short spell-like animation that brings it into the
// arena when a match begins (or loops silently on the outfit editor's
// figure). The target stays hidden until the kind's reveal time and is shown
// again whenever the effect goes. Wall-clock time, always processing; it
// never touches the match.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/Node2D.h"
#include "platform/image/PointI.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/StepClock.h"

namespace qel {

class InversionLens;

class EntranceFx : public Node2D {
public:
    struct KindInfo {
        std::string_view kind, name;
        int icon_spell;
        double reveal, length;
        std::string_view spell, sheet;
    };
    static constexpr std::array<KindInfo, 7> KINDS = {{
        {"", "None", -1, 0, 0, "", ""},
        {"sky_ray", "Sky Ray", 73, 0.82, 1.5, "Spells/Book of Overlight/Spells/sky_ray", ""},
        {"thunder", "Lightning Strike", 36, 0.36, 0.95, "Spells/Book of Storm/Spells/thundershock", "stormexplosion"},
        {"flame", "Fire Arrow", 13, 0.48, 1.0, "Spells/Book of Flame/Spells/fire_arrow", "flameexplosion"},
        {"smoke", "Smoke Bomb", 192, 0.28, 1.0, "Spells/Book of Smoke/Spells/smoke_bomb", "darksmokeexplosion"},
        {"arcane", "Arcane Flash", 10, 0.5, 1.0, "Spells/Book of Arcane/Spells/arcane_flash", "arcaneexplosion"},
        {"meteor", "Meteor", 34, 0.6, 1.1, "Spells/Book of Stone/Spells/meteor", "stoneexplosion"},
    }};
    static constexpr double FRAME = 0.06;
    static constexpr float SKY = 640.0f;
    static constexpr Vector2 SLANT{-0.45f, -1.0f};
    static constexpr int LAYER = 40;
    static constexpr std::string_view BOULDER = "Spells/Spell Texture/Expanded Boulder.png";
    static constexpr std::string_view FIRE_ARROW = "Spells/Spell Texture/Fire Ball.png";
    static constexpr std::string_view FLAME_PUFFS = "Spells/Puff sprite sheets/flamepuff.png";
    static constexpr std::string_view STONE_PUFFS = "Spells/Puff sprite sheets/stonepuff.png";

    EntranceFx();
    // The kind as text when the value is one of KINDS, else "".
    static std::string valid(const nlohmann::json& value);
    static double reveal_at(std::string_view kind);
    static double length_of(std::string_view kind);
    static const KindInfo* info(std::string_view kind);

    // Settings, made before the effect enters the tree. An unknown kind (from
    // an outfit or a peer) is logged once and plays as none.
    void set_kind(const nlohmann::json& value);
    const std::string& kind() const { return _kind; }
    float size = 32.0f;
    ObjectRef<CanvasItem> target;
    bool preview = false;
    double delay = 0.0;

    double time() const { return _t; }
    Vector2 centre() const { return {0, -size / 2}; }
    Vector2 fall_at(double k) const;
    // One frame of wall time.
    void frame(double dt);

    struct Bolt {
        PointI start;
        int vy16 = 0;
        int age = 0;
    };
    const std::vector<Bolt>& bolts() const { return _bolts; }
    struct Puff {
        Vector2 at;
        int age = 0;
    };
    const std::vector<Puff>& puffs() const { return _puffs; }
    InversionLens* lens() const { return _lens.get(); }

    class GlowLayer : public Node2D {
    public:
        explicit GlowLayer(EntranceFx& fx);

    protected:
        void on_draw(CanvasCommandList& canvas) override;

    private:
        EntranceFx& _fx;
    };

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void on_process(double delta) override { frame(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _restart();
    void _begin();
    void _sound(bool impact);
    void _steps(int n);
    void _draw_sheet(CanvasCommandList& canvas, Vector2 at, double start) const;
    void _draw_puffs(CanvasCommandList& canvas, std::string_view sheet, float px) const;
    void _draw_glow(CanvasCommandList& canvas) const;

    std::string _kind;
    const KindInfo* _info = &KINDS[0];
    double _t = 0.0;
    bool _shown = false;
    bool _cast_played = false;
    bool _burst_made = false;
    float _head = -SKY;
    std::vector<Bolt> _bolts;
    std::vector<Puff> _puffs;
    ObjectRef<InversionLens> _lens;
    StepClock _clock;
    GlowLayer* _glow = nullptr;
};

}  // namespace qel

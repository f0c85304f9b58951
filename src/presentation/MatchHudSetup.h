#pragma once
// The match's plain interface pieces beside the classic HUD, made on the
// match's interface layer as start-up reaches them: the seed and timer labels
// once the arena exists, the list of health bars once the seats do, and a
// widget for each spell bar as the match makes it. With the
// classic HUD in use the health bars (and the turn and phase labels, when
// present) are hidden and the timer label is made fully transparent: the
// classic HUD shows all of it in its own look. Drawing only: it reads the
// match and never changes it.

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Vector2.h"
#include "presentation/ClassicHud.h"

namespace qel {

class Game;
class HealthBars;
class Label;
class MapEvents;
class Node;
class SpellbookPanelWidget;

class MatchHudSetup {
public:
    static constexpr const char* SEED_LABEL = "SeedLabel";
    static constexpr const char* TIMER_LABEL = "TimerLabel";
    static constexpr const char* HEALTH_BARS = "HealthBars";
    // The minimap the stages put on the same layer, by its name.
    static constexpr const char* MINIMAP = "Minimap";
    static constexpr int SEED_FONT_SIZE = 14;
    static constexpr int TIMER_FONT_SIZE = 24;

    explicit MatchHudSetup(bool classic) : _classic(classic) {}

    // Makes what start-up has made possible since the last call (every
    // frame); true when it added a piece.
    bool step(Game& game, Node& hud);

    // "Seed: N" at the bottom left (the classic HUD moves it to the bottom
    // right, over the minimap, clear of its spell bar) and the empty timer
    // label at the top centre (only with a turn time limit); nothing without
    // an arena object.
    static Label* _show_seed_label(const Game& game, Node& hud);
    // The list of every seat's health bar.
    static HealthBars* _setup_health_bars(Game& game, Node& hud);
    // Places the labels on a screen of this size from their anchors and
    // offsets (for a layer without an interface viewport to lay them out).
    static void fit(Node& hud, Vector2 screen);
    // The classic HUD's seed label stands right over the minimap shown on the layer.
    static void _follow_minimap(Node& hud);
    // What the classic HUD takes over: the plain pieces hidden, the timer label clear.
    static void _hide_plain_pieces(Node& hud);
    // A widget for every bar the match has made since the last call, named
    // after its bar and hidden; true when it added one.
    bool _setup_spell_bars(Game& game, Node& hud);
    // The bars' widgets on the layer, in bar order.
    static std::vector<SpellbookPanelWidget*> spell_bars(Node& hud);

    // The arena's strikes as the classic HUD's indicator shows them; none
    // without map events or while they are not active.
    std::optional<ClassicHud::Strikes> strikes(const MapEvents* events, const Game& game);

    bool seed_shown() const { return _seeded; }
    bool bars_made() const { return _bars; }

private:
    bool _classic;
    bool _seeded = false;
    bool _bars = false;
    size_t _spell_bars = 0;
    // The strike's icon, looked up once per event kind.
    const MapEvents* _icon_for = nullptr;
    std::string _icon_kind;
    std::string _icon;
};

}  // namespace qel

#pragma once
// The match's interface in the classic look: seat cards with health bars at
// the top left, health and damage numbers and the selection bubble over the
// units, the spell bar at the bottom with its tooltip, the turn timer, and a
// painted frame round the screen.
//
// It reads the match every frame and changes nothing of it. Its only ways
// out: a pick handed to the seat's spell bar panel (which alone makes the
// "spell" command), the swallowing of a click that lands on the bar (so it
// does not also fire), the bar's lock (a user setting) and the minimap's
// placement. Everything animates on frame time through a 50 Hz interface
// tick; nothing draws from a random sequence.
//
// Three unit spaces: HUD units (pixels / ui_scale) for cards, labels,
// tooltip, timer and frame; bar units (pixels / _bs()) for the spell bar,
// laid out up from the bottom edge; things over units at the unit's screen
// point, drawn at the world scale (the camera's zoom, at least 1).
//
// Neighbours that are not part of every build are reached through the
// seams below, each with the offline answer when unset.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/PaintedItem.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Rect2.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Camera2D;
class Game;
class InputDevice;
class LocalInput;
class Player;
class SpellbookPanel;
struct Spell;

class ClassicHud : public CanvasItem {
public:
    // --- frame ---------------------------------------------------------------------------
    static constexpr const char* DIR = "UI/Classic HUD/";
    static constexpr const char* FONT_SMALL = "UI/Classic HUD/fonts/smallfont.fnt";
    static constexpr const char* FONT_BIG = "UI/Classic HUD/fonts/font.fnt";
    static constexpr int SMALL_SIZE = 15;
    static constexpr int BIG_SIZE = 28;
    static constexpr int SMALL_ASCENT = 12;
    static constexpr int SMALL_DESCENT = 3;
    static constexpr double TICK = 0.02;
    static constexpr double MAX_FRAME = 0.25;
    static constexpr int FRAME_W = 5;
    static const std::array<Color, 4> TIMER_RINGS;
    static constexpr const char* DESCRIPTIONS = "Spells/classic_descriptions.json";
    static constexpr size_t DESCRIPTIONS_MAX_BYTES = size_t(4) << 20;
    static constexpr double SCALE_MAX = 4.0;
    static constexpr const char* BLUR_SHADER = "shaders/hud_blur.glsl";

    // --- spell bar -------------------------------------------------------------------------
    static constexpr int BAR_HIDDEN = 200;
    // The bar's slots take picks once its slide is below this.
    static constexpr int BAR_PICKS_BELOW = 60;
    static constexpr int ICON_X0 = 90, ICON_STEP = 26;
    static constexpr float ICON_R = 13.0f, HOVER_R = 24.0f;
    static constexpr float LOCK_X = 19.0f, LOCK_UP = 103.0f, LOCK_K = 1.35f;
    static constexpr float FAMILIAR_X = 30.0f, FAMILIAR_UP = 150.0f, FAMILIAR_HIT = 36.0f;
    static constexpr int LOCK_ICON = 90;
    static constexpr int ICON_FRAME = 40;
    static constexpr const char* ICON_STRIP = "Spells/Spell Sprite Sheet/spellicons.png";
    static constexpr float TIP_SPELL_W = 256.0f, TIP_W = 270.0f;
    static const std::array<Color, 4> TIP_RINGS;
    static constexpr int HOVER_LOCK = -2, HOVER_BOOK = -3;
    static constexpr float GHOST_ALPHA = 0.4f;
    static constexpr float FALLBACK_BAR_HEIGHT = 120.0f;

    // --- cards and numbers -------------------------------------------------------------------
    static constexpr int CARDS_Y = 6, CARD_X = 6;
    static constexpr int CARD_LOW = 17, CARD_HIGH = 34;
    static constexpr int STATUS_LINE = 18;
    static constexpr int BAR_FULL = 120;
    static const Color ARCANE_COLOUR;
    static constexpr const char* BANK32 = "Spells/Spell Sprite Sheet/32.png";
    static constexpr int ARROW_FRAME = 3;
    static constexpr int BUBBLE_AWAY = 2000;
    static constexpr double SPLAT_LIFE = 1.1, SPLAT_RISE = 26.0, SPLAT_MERGE = 0.35;
    static const Color SPLAT_DAMAGE, SPLAT_HEAL, SPLAT_SHIELD;
    static constexpr int PRACTICE_TARGET = 40;
    static constexpr int PLANTED_TREE = 12;

    ClassicHud();

    // The map's timed strikes as the indicator shows them.
    struct Strikes {
        bool started = false;
        double progress = 0.0;  // turns played over the turn they start at
        int rounds_left = 0;
        std::string icon;  // content path of the strike's spell icon
    };

    // A wendrel's portrait holder, in its own space. A classic holder is the
    // figure's face picture, 64 units wide, placed from its top left corner;
    // any other holds copies of the head's pieces, fitted by their bounds.
    struct Portrait {
        struct Piece {
            TextureHandle texture;
            Rect2 rect;
            std::optional<ShaderMaterial> material;
            TextureFilter filter = TextureFilter::NEAREST;
        };
        static constexpr float CLASSIC_WIDTH = 64.0f;
        bool classic = false;
        std::vector<Piece> pieces;
        // The union of the pieces' rectangles.
        Rect2 bounds;
    };

    // The machine's side the HUD reads; each has the offline answer unset.
    struct Seams {
        // A wendrel's portrait holder (none: the card has no portrait). Asked
        // until it gives one, which is kept; a classic holder is asked again
        // every frame, so the face picture and its colouring follow the figure.
        std::function<std::optional<Portrait>(const Player&)> portrait;
        // The map's strikes while they exist and are active (none: no indicator).
        std::function<std::optional<Strikes>()> strikes;
        // This machine gives the input of the seat to move (offline: it is not a bot).
        std::function<bool()> local_input;
        // The viewing side cannot see a unit (smoke, night; none until known).
        std::function<bool(const Node&)> unseen;
        // The match places its minimap for a scale (none until it has one).
        std::function<void(double)> place_minimap;
        // The minimap's screen rectangle while it is shown.
        std::function<std::optional<Rect2>()> minimap_rect;
        // Touch controls are shown (tooltip words).
        std::function<bool()> touch;
        // A charge is being held on this machine (none: the match's own flag).
        std::function<bool()> local_charge;
        // Turns of cooldown left for a seat's spell (none: no cooldowns).
        std::function<int(int seat, const Spell& spell)> cooldown_left;
        // What the tooltip must leave uncovered, in window pixels (the touch
        // controls' right-hand side, the sandbox panel; none: nothing).
        std::function<std::vector<Rect2>()> tip_keep_clear;
    };
    Seams seams;

    double ui_scale = 1.0;
    double scale_override = 0.0;
    double min_scale = 1.0;
    Game* game = nullptr;
    Camera2D* camera = nullptr;
    // This machine's input: the swallowed click lives there.
    LocalInput* local = nullptr;
    const InputDevice* device = nullptr;
    // Where the HUD draws, in screen pixels (the window).
    Vector2 pixel_size{1280.0f, 720.0f};
    bool bar_locked = false;

    void setup(Game& match, double hud_scale);

    // --- frame --------------------------------------------------------------------------------
    Vector2 _size() const;
    double _bs() const { return ui_scale * _bar_zoom; }
    bool _may_act() const;
    Color _turn_color() const;
    void _fit_scale();
    // One frame of the HUD (the per-frame callback).
    void update(double delta);
    void _ui_tick();
    static std::string timer_text(double seconds_left);
    bool timer_shown() const;
    double bar_zoom() const { return _bar_zoom; }
    int stripe() const { return _stripe; }
    int phase() const { return _phase; }
    int64_t ticks_run() const { return _ticks; }
    // Settings read at set-up; [ui] "hud_scale" read as at most SCALE_MAX.
    static double read_scale_setting(double raw);

    // --- text and shapes ------------------------------------------------------------------------
    static FontHandle small_font();
    static FontHandle big_font();
    static float _w(const std::string& text, bool big = false);
    static Color _dark(Color c);
    void _str(CanvasCommandList& c, bool big, const std::string& text, float x, float y, Color colour,
              std::optional<Color> shadow = std::nullopt, int align = 0) const;
    void _edged(CanvasCommandList& c, const std::string& text, float x, float y, Color colour, int align = 0,
                std::optional<Color> edge = std::nullopt) const;
    void _outlined(CanvasCommandList& c, bool big, const std::string& text, float x, float y, Color colour,
                   int align) const;
    static void _round_rect(CanvasCommandList& c, float x, float y, float w, float h, float radius, Color colour);
    static void _disc(CanvasCommandList& c, Vector2 centre, float r, Color colour);

    // --- spell bar ------------------------------------------------------------------------------
    bool _ghost() const;
    int _bar_player() const;
    Color _bar_color() const;
    SpellbookPanel* _panel() const;
    int _familiar_index() const;
    std::vector<int> _row() const;
    int _cooldown(int index) const;
    int _charges(int index) const;
    bool _castable(int index) const;
    int _picked() const;
    bool _bar_shown() const;
    float _bottom() const;
    int _text_scale() const;
    float _cap() const;
    Vector2 slot_centre(int slot) const;
    Vector2 hover_centre(int slot) const;
    int _hit(Vector2 p) const;
    bool bar_open_for_picks() const;
    // The pointer: true when the HUD took the event.
    bool handle_pointer(const InputEvent& event);
    void _toggle_lock();
    std::pair<std::string, float> _tooltip() const;
    // Where the tooltip stands and at what scale, in window pixels, for a
    // box of `box` HUD units: where the bar's rules put it at the HUD's
    // `scale`; when that covers something of `keep_clear`, there at the
    // scale that leaves it uncovered, down to 1; when none does, at scale 1
    // left of what runs down the right side and under what stands at the
    // top over it, `own` pieces of the HUD (the cards, the timer) included.
    struct TipSpot {
        Vector2 at;
        float scale = 1.0f;
    };
    static TipSpot tip_spot(Vector2 window, Vector2 box, float scale, const std::vector<Rect2>& keep_clear,
                            const std::vector<Rect2>& own);
    static constexpr float TIP_GAP = 6.0f;
    static std::vector<std::string> _wrap(const std::string& text, float width);
    float bar_height() const;
    // The spellbook picture of a familiar (-1 none) and a familiar's level.
    static int _familiar_frame(int familiar);
    static int _familiar_level(int charge, int cap);
    // Centre x, centre y and radius in HUD pixels; zeros without a familiar slot.
    std::array<float, 3> familiar_circle() const;
    int bar_q() const { return _bar_q; }
    int hover() const { return _hover; }
    float bar_alpha() const { return _bar_alpha; }
    const nlohmann::json& descriptions() const { return _descriptions; }
    void load_descriptions();

    // --- cards ------------------------------------------------------------------------------------
    struct CardRow {
        int seat;
        Player* unit;
        int y;
        int h;
    };
    void _layout_cards();
    const std::vector<CardRow>& rows() const { return _rows; }
    int rows_end() const { return _rows_end; }
    // The lines under the cards for the seats out of the match.
    std::vector<std::string> _status_lines() const;
    // In window pixels, where the cards and those lines end (0 before the
    // first layout): what stands in the top left corner keeps below it.
    float top_left_bottom() const;
    int vs_y() const { return _vs_y; }
    int bar_width(int seat) const;
    int card_height(int seat) const;
    Node* _unit() const;
    Color _team_color(const Node* unit) const;
    std::string _unit_name(const Node* unit) const;
    std::pair<int64_t, int64_t> _unit_health(const Node* unit) const;
    std::string _gone(int seat) const;
    bool _is_out(int seat) const;
    int _bar_room(int seat) const;
    int bubble() const { return _bubble; }
    // Where a card's portrait stands (HUD units) and its opacity.
    static std::pair<Rect2, float> portrait_box(const CardRow& row);
    // Every frame: holders made on first need, the classic ones refreshed,
    // those without a card hidden, those of units gone forgotten.
    void _update_portraits();
    // The holder kept for a unit while its card shows it, else none.
    const Portrait* shown_portrait(const Node* unit) const;
    // The portrait layer: each shown holder in its card's box.
    void _draw_portraits(CanvasCommandList& c) const;

    // --- damage numbers ------------------------------------------------------------------------------
    struct Splat {
        ObjectRef<Node> unit;
        Vector2 at;
        int64_t amount = 0;
        std::string kind;
        double age = 0.0;
    };
    bool splats_on = true;
    void _track_splats(double delta);
    const std::vector<Splat>& splats() const { return _splats; }

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    using Layer = PaintedItem;
    struct SeenUnit {
        ObjectRef<Node> unit;
        int64_t hp = 0;
        int64_t shield = 0;
        Vector2 place;
    };

    TextureHandle _pic(const std::string& name) const;
    Vector2 _pic_size(TextureHandle t) const;
    Vector2 _world_to_screen(Vector2 world) const;
    float _world_scale() const;
    void _splat(Node* unit, Vector2 place, int64_t amount, const std::string& kind);
    std::optional<Vector2> _unit_top(const Node* unit) const;
    bool _unseen(const Node* unit) const;

    // Drawing, by layer.
    void _draw_own(CanvasCommandList& c);
    void _draw_timer(CanvasCommandList& c) const;
    void _draw_dozazerudi(CanvasCommandList& c) const;
    void _draw_cards(CanvasCommandList& c);
    void _draw_status_lines(CanvasCommandList& c) const;
    void _draw_tooltip(CanvasCommandList& c) const;
    void _draw_unit_labels(CanvasCommandList& c) const;
    void _draw_splats(CanvasCommandList& c) const;
    void _draw_selection(CanvasCommandList& c) const;
    void _draw_stars(CanvasCommandList& c) const;
    void _draw_top(CanvasCommandList& c) const;
    void _draw_badge(CanvasCommandList& c, int seat, float x, float m, Color colour) const;
    void _draw_bar(CanvasCommandList& c);
    void _draw_familiar(CanvasCommandList& c, Vector2 centre, int index);
    void _draw_lock(CanvasCommandList& c, Vector2 at) const;
    void _icon_body(CanvasCommandList& c, int index, Vector2 centre, float r);
    void _draw_hovered(CanvasCommandList& c, int index, Vector2 centre, float r);
    void _draw_bar_text(CanvasCommandList& c) const;
    void _draw_frame(CanvasCommandList& c) const;
    void _bar_text(const std::string& text, Vector2 at_bar, Color colour, bool big, int align);
    void _hover_step(double delta);
    void _card_steps();
    void _bubble_step();
    void _bar_slide();

    Layer* _blur = nullptr;
    Layer* _portrait_layer = nullptr;
    Layer* _fx = nullptr;
    Layer* _top = nullptr;
    Layer* _bar = nullptr;
    Layer* _bar_txt = nullptr;
    Layer* _frame = nullptr;

    nlohmann::json _descriptions = nlohmann::json::object();
    double _acc = 0.0;
    int _stripe = 0;
    // Where the widest card ends, HUD units (its health value and badge included).
    float _cards_right = 0.0f;
    int _phase = 0;
    int64_t _ticks = 0;
    double _bar_zoom = 1.0;
    bool _scale_applied = false;
    float _bar_alpha = 1.0f;

    int _hover = -1;
    double _hover_t = 0.0;
    int _hover_was = -1;
    int _bar_q = BAR_HIDDEN;
    struct TextJob {
        std::string text;
        Vector2 at;
        Color colour;
        bool big;
    };
    std::vector<TextJob> _txt_jobs;
    std::array<float, 3> _hover_ring{0, 0, 0};

    std::map<int, int> _bar_w;
    std::map<int, int> _bar_h;
    std::vector<CardRow> _rows;
    struct HeldPortrait {
        ObjectRef<Node> unit;
        Portrait holder;
        bool shown = false;
    };
    std::vector<HeldPortrait> _portraits;
    int _rows_end = -1;
    int _vs_y = -1;
    struct StarJob {
        Rect2 clip;
        int start;
        float top;
    };
    std::vector<StarJob> _star_jobs;
    int _bubble = BUBBLE_AWAY;
    ObjectRef<Node> _last_unit;
    Vector2 _last_unit_pos;
    std::vector<SeenUnit> _splat_seen;
    mutable std::map<int, Rect2> _badge_crop;
    std::vector<Splat> _splats;
};

}  // namespace qel

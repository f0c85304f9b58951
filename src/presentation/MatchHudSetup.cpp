/*
 * Adds the seed and timer labels, the health bars and the spell bar widgets to an interface node
 * as the match makes them possible, and places the labels. step is the per-frame entry: flags and
 * a counter in the object keep it from adding a piece twice, and with the classic HUD it hides the
 * plain pieces after each addition. Labels are placed by anchors first; fit and _follow_minimap
 * then write positions directly. The seed's left anchor doubles as the mark that it has been moved
 * to its classic place. strikes stands apart and keeps a small icon cache.
 */
#include "presentation/MatchHudSetup.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match/Game.h"
#include "match/MapEvents.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/ui/Label.h"
#include "presentation/HealthBars.h"
#include "presentation/SpellbookPanelWidget.h"
#include "world/MapGenerator.h"

namespace qel {

namespace {

// Anchors and offsets (left, top, right, bottom) of the labels.
struct Place {
    const char* name;
    float anchor[4];
    float offset[4];
};
// The order matters: _show_seed_label takes entry 0 for the seed and entry 1 for the timer, while
// fit finds the labels by name.
constexpr Place PLACES[] = {
    // Bottom left: 10 px in, 190 px wide, from 30 to 10 px above the bottom edge.
    {MatchHudSetup::SEED_LABEL, {0, 1, 0, 1}, {10, -30, 200, -10}},
    // Top centre, 100 px wide, 8 px down.
    {MatchHudSetup::TIMER_LABEL, {0.5f, 0, 0.5f, 0}, {-50, 8, 50, 8 + 2 * MatchHudSetup::TIMER_FONT_SIZE}},
};
// The classic HUD's spell bar fills the bottom left: there the seed stands at
// the bottom right, over the minimap when one shows.
constexpr Place CLASSIC_SEED{MatchHudSetup::SEED_LABEL, {1, 1, 1, 1}, {-200, -30, -10, -10}};
// Clear of the rings the classic HUD draws round the minimap at any scale.
constexpr float OVER_MINIMAP = 14.0f;

// The same order as the anchor and offset arrays, which place indexes alongside it.
constexpr Side SIDES[] = {Side::LEFT, Side::TOP, Side::RIGHT, Side::BOTTOM};

void place(Control& c, const Place& p) {
    for (int i = 0; i < 4; ++i) c.set_anchor(SIDES[i], p.anchor[i]);
    c.set_offsets(p.offset[0], p.offset[1], p.offset[2], p.offset[3]);
}

const Control* shown_minimap(const Node& hud) {
    const auto* m = dynamic_cast<const Control*>(hud.find_child(MatchHudSetup::MINIMAP));
    // A hidden minimap counts as none, so the seed keeps the place it has.
    return m && m->is_visible() ? m : nullptr;
}

}  // namespace

void MatchHudSetup::fit(Node& hud, Vector2 screen) {
    for (SpellbookPanelWidget* bar : spell_bars(hud)) bar->fit(screen);
    for (const Place& table : PLACES)
        if (auto* c = dynamic_cast<Control*>(hud.find_child(table.name))) {
            // The place the label was given: the classic seed's anchors tell it apart.
            const Place& p =
                c->anchor(Side::LEFT) == CLASSIC_SEED.anchor[0] && std::string_view(table.name) == SEED_LABEL
                    ? CLASSIC_SEED
                    : table;
            // Each edge is anchor times screen size plus offset. On 1920 x 1080 the plain seed
            // runs from (10, 1050) to (200, 1070), and the classic one from (1720, 1050) to (1910,
            // 1070).
            const Vector2 a{p.anchor[0] * screen.x + p.offset[0], p.anchor[1] * screen.y + p.offset[1]};
            const Vector2 b{p.anchor[2] * screen.x + p.offset[2], p.anchor[3] * screen.y + p.offset[3]};
            c->set_position(a);
            c->set_size({b.x - a.x, b.y - a.y});
        }
    // Has to come last, since the loop has just put a classic seed back in its corner.
    _follow_minimap(hud);
}

void MatchHudSetup::_follow_minimap(Node& hud) {
    auto* seed = dynamic_cast<Control*>(hud.find_child(SEED_LABEL));
    const Control* m = shown_minimap(hud);
    if (!seed || !m || seed->anchor(Side::LEFT) != CLASSIC_SEED.anchor[0]) return;
    const Vector2 size{CLASSIC_SEED.offset[2] - CLASSIC_SEED.offset[0],
                       CLASSIC_SEED.offset[3] - CLASSIC_SEED.offset[1]};
    const Rect2 r = m->global_rect();
    // Right edges line up and the gap is kept above the minimap: for one at (1700, 860), 200 wide,
    // the 190 x 20 label goes to (1710, 826). A global rectangle is used as a local position,
    // which agrees only while the parent adds no offset of its own.
    const Vector2 at{r.position.x + r.size.x - size.x, r.position.y - OVER_MINIMAP - size.y};
    // Called every frame with the classic HUD, so it writes only what has changed.
    if (seed->position() != at) seed->set_position(at);
    if (seed->size() != size) seed->set_size(size);
}

Label* MatchHudSetup::_show_seed_label(const Game& game, Node& hud) {
    const auto* arena = dynamic_cast<const MapGenerator*>(game.map_node());
    if (!arena) return nullptr;
    auto seed = std::make_unique<Label>("Seed: " + std::to_string(arena->map_seed), SEED_LABEL);
    seed->set_mouse_filter(MouseFilter::IGNORE);
    seed->add_theme_font_size_override("font_size", SEED_FONT_SIZE);
    seed->add_theme_color_override("font_color", Color(1, 1, 1, 0.7f));
    seed->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0.8f));
    seed->add_theme_constant_override("shadow_offset_x", 1);
    seed->add_theme_constant_override("shadow_offset_y", 1);
    place(*seed, PLACES[0]);
    // The node takes ownership; the pointer returned is only borrowed.
    Label* made = hud.add(std::move(seed));
    if (game.turn_time_limit() > 0) {
        // It never holds text: the clock is drawn by whichever HUD is shown.
        auto timer = std::make_unique<Label>("", TIMER_LABEL);
        timer->set_mouse_filter(MouseFilter::IGNORE);
        timer->set_horizontal_alignment(HAlign::CENTER);
        timer->add_theme_font_size_override("font_size", TIMER_FONT_SIZE);
        timer->add_theme_color_override("font_color", Color::white());
        place(*timer, PLACES[1]);
        hud.add(std::move(timer));
    }
    return made;
}

HealthBars* MatchHudSetup::_setup_health_bars(Game& game, Node& hud) {
    auto bars = std::make_unique<HealthBars>();
    std::vector<Player*> wendrels;
    // One entry per seat, in seat order, whatever player() returns for it.
    for (int s = 0; s < game.seat_count(); ++s) wendrels.push_back(game.player(s));
    bars->setup(wendrels);
    return hud.add(std::move(bars));
}

void MatchHudSetup::_hide_plain_pieces(Node& hud) {
    for (const char* name : {HEALTH_BARS, "TurnLabel", "PhaseLabel"})
        if (auto* item = dynamic_cast<CanvasItem*>(hud.find_child(name))) item->hide();
    if (auto* seed = dynamic_cast<Label*>(hud.find_child(SEED_LABEL))) {
        // Moves the left anchor from 0 to 1, which is what fit and _follow_minimap test for.
        place(*seed, CLASSIC_SEED);
        seed->set_horizontal_alignment(HAlign::RIGHT);
    }
    if (auto* timer = dynamic_cast<CanvasItem*>(hud.find_child(TIMER_LABEL))) timer->set_modulate(Color(1, 1, 1, 0));
}

std::optional<ClassicHud::Strikes> MatchHudSetup::strikes(const MapEvents* events, const Game& game) {
    if (!events || !events->active(game)) return std::nullopt;
    // The icon is looked up again when either the events object or its event name changes; the
    // name alone would miss a new object running the same event. A spell without an icon leaves
    // the path empty.
    if (events != _icon_for || events->event_name() != _icon_kind) {
        _icon_for = events;
        _icon_kind = events->event_name();
        const SpellPtr spell = events->icon_spell();
        _icon = spell && !spell->icon.empty() ? spell->icon.path : std::string();
    }
    ClassicHud::Strikes s;
    s.started = events->has_started(game);
    s.progress = events->progress(game);
    s.rounds_left = events->rounds_left(game);
    s.icon = _icon;
    return s;
}

std::vector<SpellbookPanelWidget*> MatchHudSetup::spell_bars(Node& hud) {
    std::vector<SpellbookPanelWidget*> out;
    for (const auto& child : hud.children())
        if (auto* bar = dynamic_cast<SpellbookPanelWidget*>(child.get())) out.push_back(bar);
    return out;
}

bool MatchHudSetup::_setup_spell_bars(Game& game, Node& hud) {
    bool added = false;
    // Resumes after the bars already seen. If 2 were seen and the list now holds 5 with a null at
    // index 3, widgets are made for 2 and 4 and the count becomes 5; the null entry is not
    // revisited.
    for (size_t i = _spell_bars; i < game.state().spellbook_panels.size(); ++i) {
        if (SpellbookPanel* bar = game.state().spellbook_panels[i]) {
            hud.add(std::make_unique<SpellbookPanelWidget>(*bar));
            added = true;
        }
    }
    _spell_bars = game.state().spellbook_panels.size();
    return added;
}

bool MatchHudSetup::step(Game& game, Node& hud) {
    bool changed = _setup_spell_bars(game, hud);
    // Runs after the new widgets are added, so they are synced in the same frame.
    for (SpellbookPanelWidget* bar : spell_bars(hud)) bar->sync();
    if (!_seeded && game.map_node()) {
        // Set before the call, so a map node that is not a MapGenerator is not tried again.
        _seeded = true;
        _show_seed_label(game, hud);
        changed = true;
    }
    if (!_bars && game.seat_count() > 0) {
        // The list is built once, from the seats present at this moment; seats added later get no
        // bar from here.
        _bars = true;
        _setup_health_bars(game, hud);
        changed = true;
    }
    // Same step as the additions, so plain pieces are hidden as soon as they exist. It also sends
    // the seed back to its corner, which is why the minimap is followed afterwards.
    if (changed && _classic) _hide_plain_pieces(hud);
    // The minimap is placed as the classic HUD's scale settles: the seed follows it.
    if (_classic) _follow_minimap(hud);
    return changed;
}

}  // namespace qel

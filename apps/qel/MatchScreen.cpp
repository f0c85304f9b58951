#include "MatchScreen.h"

#include <algorithm>
#include <cstdio>

#include "core/BookColours.h"
#include "core/PixelTerrain.h"
#include "core/SampleJson.h"
#include "core/SpellCategory.h"
#include "core/TerrainTiles.h"
#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/DefaultTheme.h"
#include "presentation/GameFx.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

FontHandle hud_font() {
    static FontHandle f =
        FontRegistry::shared().add({FontKind::TTF_FILE, std::string(DefaultTheme::FONT_DIR) + "DejaVuSans.ttf"});
    return f;
}

Color seat_colour(const Player& p) { return p.player_color; }

Color spell_colour(const Spell& s) {
    const BookColour b = BookColours::element_colour(s.spell_id);
    return Color(b.r / 255.0f, b.g / 255.0f, b.b / 255.0f);
}

}  // namespace

// The screen-space layer: labels, the spell bar, the verdict and the pause menu.
class MatchScreen::Hud : public CanvasItem {
public:
    explicit Hud(MatchScreen& screen) : CanvasItem("Hud"), _s(screen) {}
    Vector2 size{1280.0f, 720.0f};

protected:
    void on_draw(CanvasCommandList& c) override {
        Game* g = _s._game;
        if (!g) return;
        const FontHandle f = hud_font();
        TextStyle st;
        st.size = 18;
        st.color = Color::white();
        st.outline_size = 2;
        c.draw_rect(Rect2{0, 0, size.x, 56}, Color(0, 0, 0, 0.45f));
        if (!g->game_started) {
            c.draw_text(f, {12, 24}, "Starting the match...", st);
            return;
        }
        c.draw_text(f, {12, 24}, g->turn_label, st);
        TextStyle small = st;
        small.size = 15;
        c.draw_text(f, {12, 46}, g->phase_label, small);
        // Health of every seat, right of the labels.
        float x = size.x - 12.0f;
        for (int s = g->seat_count() - 1; s >= 0; --s) {
            const Player* p = g->player(s);
            if (!p) continue;
            char line[64];
            std::snprintf(line, sizeof line, "%s %d", g->player_name(s).c_str(), g->player_dead(s) ? 0 : p->hp);
            TextStyle hs = small;
            hs.color = seat_colour(*p);
            hs.align = TextAlign::RIGHT;
            hs.max_width = 150;
            c.draw_text(f, {x - 150, 24}, line, hs);
            x -= 160;
        }
        // The spell bar.
        if (SpellbookPanel* bar = g->spell_panel) {
            const float y = size.y - BAR_H - 6;
            c.draw_rect(Rect2{0, y - 6, size.x, BAR_H + 12}, Color(0, 0, 0, 0.45f));
            for (size_t i = 0; i < bar->spells.size() && i < 10; ++i) {
                const SpellPtr& sp = bar->spells[i];
                const float bx = 8.0f + static_cast<float>(i) * (BAR_H + 6);
                const bool picked = static_cast<int>(i) == bar->selected_index;
                c.draw_rect(Rect2{bx, y, BAR_H, BAR_H}, sp ? spell_colour(*sp) : Color(0.3f, 0.3f, 0.3f));
                c.draw_rect(Rect2{bx, y, BAR_H, BAR_H}, picked ? Color(1, 1, 0.2f) : Color(0, 0, 0), false, 2.0f);
                TextStyle ns = small;
                ns.size = 14;
                c.draw_text(f, {bx + 3, y + 15}, std::to_string((i + 1) % 10), ns);
                const int left = i < bar->charges_remaining.size() ? bar->charges_remaining[i] : -1;
                if (left >= 0) c.draw_text(f, {bx + 3, y + BAR_H - 4}, "x" + std::to_string(left), ns);
            }
            if (const Spell* cur = g->current_spell())
                c.draw_text(f, {8.0f + 10 * (BAR_H + 6) + 8, y + 28}, cur->spell_name, small);
        }
        if (g->game_over) {
            TextStyle big = st;
            big.size = 48;
            big.outline_size = 4;
            big.align = TextAlign::CENTER;
            big.max_width = size.x;
            const std::string text =
                g->game_winner >= 0 ? "WINNER - " + g->player_name(g->game_winner) : std::string("DRAW GAME");
            c.draw_text(f, {0, size.y / 2}, text, big);
        }
        if (_s._menu_open) {
            c.draw_rect(Rect2{0, 0, size.x, size.y}, Color(0, 0, 0, 0.55f));
            const Rect2 panel{size.x / 2 - 170, size.y / 2 - 110, 340, 220};
            c.draw_rect(panel, Color(0.12f, 0.12f, 0.18f, 0.95f));
            c.draw_rect(panel, Color(0.8f, 0.7f, 0.4f), false, 2.0f);
            TextStyle ms = st;
            ms.align = TextAlign::CENTER;
            ms.max_width = panel.size.x;
            c.draw_text(f, {panel.position.x, panel.position.y + 40}, "PAUSED", ms);
            c.draw_text(f, {panel.position.x, panel.position.y + 90}, "Esc - Resume", ms);
            c.draw_text(f, {panel.position.x, panel.position.y + 130}, "R - Resign", ms);
            c.draw_text(f, {panel.position.x, panel.position.y + 170}, "L - Leave Match", ms);
        }
    }

private:
    MatchScreen& _s;
};

MatchScreen::MatchScreen(nlohmann::json settings, int map_type) : Node2D("MatchScreen") {
    set_process(true);
    MapRegistry& reg = MapRegistry::instance();
    if (map_type >= 0) {
        const int entry_type = map_type == 6 ? 2 : map_type;
        for (const auto& e : reg.maps())
            if (e.classic_type == entry_type) {
                reg.current_map_name = e.name;
                reg.current_map_data = e.data;
            }
        reg.current_map_data["classic_type"] = map_type;
    }
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    _camera = make_child<Camera2D>();
    auto g = std::make_unique<Game>();
    _combat = std::make_shared<MatchCombat>(*g);
    g->services = _combat;
    g->local_sample = [this](Game& game) { return _sample(game); };
    g->queue_command = [this](const std::string& name, std::vector<double> args) {
        _local.push(name, std::move(args));
    };
    GameFx::attach(*g);
    _game = add(std::move(g));
    auto* layer = make_child<CanvasLayer>(5);
    _hud = layer->add(std::make_unique<Hud>(*this));
    _device.camera = _camera;
    _camera->make_current();
}

MatchScreen::~MatchScreen() = default;

void MatchScreen::fit(Vector2 viewport) {
    _viewport = viewport;
    _hud->size = viewport;
    PixelTerrain* t = _game ? _game->pixel_terrain() : nullptr;
    if (!t || t->width <= 0 || t->height <= 0) return;
    // The arena fits between the labels and the spell bar.
    const float room_h = std::max(64.0f, viewport.y - 56.0f - BAR_H - 12.0f);
    const float z = std::min(viewport.x / static_cast<float>(t->width), room_h / static_cast<float>(t->height));
    _camera->set_viewport_size(viewport);
    _camera->set_zoom({z, z});
    const float centre_y = static_cast<float>(t->height) / 2.0f + (BAR_H + 12.0f - 56.0f) / 2.0f / z;
    _camera->set_position({static_cast<float>(t->width) / 2.0f, centre_y});
    _fitted = true;
}

void MatchScreen::on_process(double delta) {
    (void)delta;
    PixelTerrain* t = _game ? _game->pixel_terrain() : nullptr;
    if (t && !t->display()) t->set_display(std::make_unique<TerrainTiles>(TextureRegistry::shared()));
    if (t && !_fitted) fit(_viewport);
    _game->menu_paused = _menu_open;
    queue_redraw();
    _hud->queue_redraw();
}

void MatchScreen::on_frame() {}

void MatchScreen::on_draw(CanvasCommandList& c) {
    Game* g = _game;
    PixelTerrain* t = g ? g->pixel_terrain() : nullptr;
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // The sea: a flat band from the water line down past the arena.
    if (const Water* water = g->water()) {
        const float y = static_cast<float>(water->water_y_position);
        if (y < h + 400) c.draw_rect(Rect2{-w, y, 3 * w, h + 400 - y}, Color(0.12f, 0.3f, 0.6f, 0.75f));
    }
    for (Creature* m : g->creatures) {
        if (!m) continue;
        const Vector2 at{m->position.x, m->position.y};
        Color col(0.8f, 0.8f, 0.8f);
        if (const Player* owner = g->player(m->owner_player_index)) col = seat_colour(*owner);
        c.draw_circle(at, 9.0f, col);
        c.draw_circle(at, 9.0f, Color::black(), false, 1.5f);
        const float dir = m->facing_right ? 1.0f : -1.0f;
        c.draw_line(at, {at.x + dir * 12.0f, at.y}, Color::white(), 2.0f);
    }
    for (int s = 0; s < g->seat_count(); ++s) {
        const Player* p = g->player(s);
        if (!p || g->player_dead(s)) continue;
        const Vector2 at{p->position.x, p->position.y};
        const float r = static_cast<float>(p->CHARACTER_SIZE / 2.0);
        c.draw_circle(at, r, seat_colour(*p));
        c.draw_circle(at, r, s == g->current_player_index() ? Color::white() : Color::black(), false, 2.0f);
        const float dir = p->facing_right ? 1.0f : -1.0f;
        c.draw_line(at, {at.x + dir * (r + 8.0f), at.y}, Color::white(), 3.0f);
        if (p->phase == Player::Phase::AIM && s == g->current_player_index()) {
            const double a = p->aim_angle;
            const Vector2 tip{at.x + static_cast<float>(std::cos(a)) * 60.0f,
                              at.y + static_cast<float>(std::sin(a)) * 60.0f};
            c.draw_line(at, tip, Color(1, 1, 0.3f), 2.0f);
            if (p->ui_charging) {
                const float k =
                    static_cast<float>((p->ui_power - Player::POWER_MIN) / (Player::POWER_MAX - Player::POWER_MIN));
                c.draw_rect(Rect2{at.x - r, at.y - r - 10, 2 * r * k, 5}, Color(1, 0.4f, 0.1f));
            }
        }
    }
    for (Projectile* shot : _combat->combat().shots()) {
        if (shot->due_free()) continue;
        const Vector2 at{static_cast<float>(shot->position.x), static_cast<float>(shot->position.y)};
        c.draw_circle(at, 4.0f, shot->spell ? spell_colour(*shot->spell) : Color(1, 0.9f, 0.3f));
    }
}

void MatchScreen::_key(int k) {
    if (!_game || !_game->game_started) return;
    if (_menu_open) {
        if (k == Key::ESCAPE) _menu_open = false;
        if (k == Key::R) {
            _game->net_resign_request(_game->current_player_index(), 0);
            _menu_open = false;
        }
        if (k == Key::L && on_leave) on_leave();
        return;
    }
    if (k == Key::ESCAPE) {
        _menu_open = true;
        _device.release_all();
        return;
    }
    if (_game->game_over) return;
    if (k >= Key::DIGIT_1 && k <= Key::DIGIT_0) {
        _local.push("spell", {static_cast<double>(k - Key::DIGIT_1)});
    } else if (k == Key::Q) {
        _local.push("skip");
    } else if (k == Key::N) {
        _local.push("cycle");
    }
}

void MatchScreen::handle(const InputEvent& e) {
    if (const KeyInput* k = e.as_key(); k && k->pressed && !k->echo) _key(k->physical);
    if (_menu_open) return;
    _device.handle(e);
}

nlohmann::json MatchScreen::_sample(Game& g) {
    InputSample s = _local.live_sample(_device, g.world().input());
    Player* p = g.player(g.current_player_index());
    const bool picks =
        std::any_of(s.commands.begin(), s.commands.end(), [](const SampleCommand& c) { return c.name == "spell"; });
    const int64_t fire = SimInput::FIRE;
    // A charge is this machine's preview until its release becomes one "cast" command.
    const bool can_charge = p && g.turn_phase() == TurnPhase::AIM && g.current_spell() && !p->fixed_strength &&
                            g.click_mode == Game::NO_MODE && p->phase == Player::Phase::AIM && !picks;
    if (!can_charge) {
        if (_charging && p) p->ui_charge(false, Player::POWER_MIN);
        _charging = false;
    } else {
        if (!_charging && (s.pressed & fire)) {
            _charging = true;
            _increments = 0;
        }
        if (_charging && (s.held & fire)) ++_increments;
        if (_charging) p->ui_charge(true, p->charge_power(_increments));
        if (_charging && (s.released & fire)) {
            s.commands.push_back(SampleCommand{"cast", {s.pointer_x, s.pointer_y, static_cast<double>(_increments)}});
            _charging = false;
            p->ui_charge(false, Player::POWER_MIN);
        }
    }
    _device.end_tick();
    return SampleJson::write(s);
}

}  // namespace qel

#include "practice/PracticeOverlay.h"

#include <algorithm>

#include "match/Game.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/ui/DefaultTheme.h"
#include "practice/DummyReticle.h"
#include "practice/Sandbox.h"
#include "practice/TargetDrawer.h"
#include "practice/Tutorial.h"

namespace qel {

namespace {

FontHandle font() {
    static FontHandle f =
        FontRegistry::shared().add({FontKind::TTF_FILE, std::string(DefaultTheme::FONT_DIR) + "DejaVuSans.ttf"});
    return f;
}

constexpr Color PALE{0.96f, 0.93f, 0.84f, 0.94f};
constexpr Color INK{0.12f, 0.08f, 0.05f, 1.0f};
constexpr Color CARD{0.12f, 0.08f, 0.2f, 0.9f};
constexpr Color GOLD{0.96f, 0.74f, 0.29f, 1.0f};
constexpr float LINE = 22.0f;
constexpr float BUTTON_H = 28.0f;

}  // namespace

PracticeOverlay::PracticeOverlay(Game& game) : CanvasItem("PracticeOverlay"), _game(game) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

Tutorial* PracticeOverlay::tutorial() const { return dynamic_cast<Tutorial*>(_game.practice); }
Sandbox* PracticeOverlay::sandbox() const { return dynamic_cast<Sandbox*>(_game.practice); }

Rect2 PracticeOverlay::note_rect() const {
    return Rect2{(_viewport.x - _note_size.x) / 2.0f, NOTE_TOP, _note_size.x, _note_size.y};
}

std::vector<PracticeOverlay::Button> PracticeOverlay::end_buttons() const {
    std::vector<Button> out;
    const Tutorial* t = tutorial();
    if (!t || (!t->finished && !t->failed)) return out;
    std::vector<std::string> labels;
    if (t->has_next()) labels.push_back("Next lesson");
    labels.push_back("Again");
    labels.push_back("Menu");
    const float w = 140.0f, gap = 12.0f;
    const float total = labels.size() * w + (labels.size() - 1) * gap;
    float x = (_viewport.x - total) / 2.0f;
    const float y = _viewport.y / 2.0f + 20.0f;
    for (const std::string& l : labels) {
        out.push_back({l, Rect2{x, y, w, BUTTON_H}, false});
        x += w + gap;
    }
    return out;
}

Rect2 PracticeOverlay::sandbox_rect() const {
    const float w = HEALTH_LINE_WIDTH + 70.0f;
    const float h = 2 * LINE + 5 * (BUTTON_H + 4.0f) + 20.0f;
    return Rect2{_viewport.x - PANEL_MARGIN - touch_column - w, PANEL_MARGIN, w, h};
}

std::vector<PracticeOverlay::Button> PracticeOverlay::sandbox_buttons() const {
    std::vector<Button> out;
    const Sandbox* s = sandbox();
    if (!s || !s->begun) return out;
    const Rect2 r = sandbox_rect();
    float y = r.position.y + 10.0f + 2 * LINE;
    auto add = [&](std::string label, bool disabled) {
        out.push_back({std::move(label), Rect2{r.position.x + 10.0f, y, r.size.x - 20.0f, BUTTON_H}, disabled});
        y += BUTTON_H + 4.0f;
    };
    add("Reset Dummy", s->removed);
    add("Heal Me", false);
    add(s->switch_label(_game), s->switch_disabled(_game));
    add(s->remove_label(), s->remove_disabled(_game));
    add("Leave", false);
    return out;
}

void PracticeOverlay::_refresh_note() {
    const Tutorial* t = tutorial();
    const int text = t && !t->finished && !t->failed ? t->text : -1;
    const bool waiting = t && t->awaiting_enter;
    if (text != _note_text || waiting != _note_waiting) {
        _note_text = text;
        _note_waiting = waiting;
        ++note_builds;
        // Fitted now and once more a frame later, when the wrapped text has its size.
        _fit_frames = 2;
    }
    if (_fit_frames > 0 && t) {
        --_fit_frames;
        ++note_fits;
        // At least the step's width; the lines wrapped inside it.
        const float w = std::max<float>(static_cast<float>(t->text_width), 200.0f);
        _note_lines = FontLibrary::shared().wrap(font(), TEXT_SIZE, TutorialLessons::text(_note_text), w - 24.0f);
        const float lines = static_cast<float>(std::max<size_t>(1, _note_lines.size()));
        _note_size = {w, 16.0f + lines * LINE + (_note_waiting ? LINE : 0.0f)};
    }
}

void PracticeOverlay::on_process(double delta) {
    (void)delta;
    _refresh_note();
    if (tutorial() && world && !_targets) _targets = world->add(std::make_unique<TargetDrawer>(_game));
    Sandbox* s = sandbox();
    if (s && s->placing && !_reticle) {
        Node* parent = world ? world : static_cast<Node*>(&_game);
        _reticle = parent->add(std::make_unique<DummyReticle>(_game, *s));
    }
    if (s && !s->placing && _reticle) {
        _reticle->queue_free();
        _reticle = nullptr;
    }
    queue_redraw();
}

bool PracticeOverlay::handle(InputEvent& e) {
    Tutorial* t = tutorial();
    Sandbox* s = sandbox();
    if (!t && !s) return false;
    const KeyInput* k = e.as_key();
    const MouseButtonInput* m = e.as_mouse_button();
    if (t) {
        if (k && k->pressed && !k->echo && t->awaiting_enter &&
            (k->physical == Key::ENTER || k->physical == Key::KP_ENTER || k->physical == Key::SPACE)) {
            t->request_page(_game);
            e.consume();
            return true;
        }
        if (m && m->pressed && m->button == MouseButton::LEFT) {
            for (const Button& b : end_buttons())
                if (b.rect.contains(m->position)) {
                    e.consume();
                    if (b.label == "Next lesson" && start_lesson) start_lesson(t->level + 1);
                    else if (b.label == "Again" && start_lesson) start_lesson(t->level);
                    else if (b.label == "Menu" && to_menu) to_menu();
                    return true;
                }
            if (t->awaiting_enter && note_rect().contains(m->position)) {
                t->request_page(_game);
                e.consume();
                return true;
            }
        }
        return false;
    }
    if (!m || !m->pressed) return false;
    if (s->placing) {
        const Vec2 at = _game.view_pointer;
        if (m->button == MouseButton::RIGHT) s->cancel_placing();
        else if (m->button == MouseButton::LEFT) s->place_dummy(_game, at);
        e.consume();
        return true;
    }
    const std::vector<Button> buttons = sandbox_buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].rect.contains(m->position)) {
            // Swallowed even when disabled: no press reaches the arena.
            e.consume();
            if (!buttons[i].disabled && m->button == MouseButton::LEFT) _press_sandbox(i);
            return true;
        }
    if (sandbox_rect().contains(m->position)) {
        e.consume();
        return true;
    }
    return false;
}

void PracticeOverlay::_press_sandbox(size_t index) {
    Sandbox* s = sandbox();
    if (!s) return;
    switch (index) {
        case 0: s->reset_dummy(_game); break;
        case 1: s->heal_me(_game); break;
        case 2: s->switch_player(_game); break;
        case 3:
            if (s->removed) s->start_placing(_game);
            else s->remove_dummy(_game);
            break;
        default:
            if (to_menu) to_menu();
            break;
    }
}

void PracticeOverlay::on_draw(CanvasCommandList& c) {
    const FontHandle f = font();
    TextStyle st;
    st.size = TEXT_SIZE;
    st.color = INK;
    if (Tutorial* t = tutorial()) {
        if (t->finished || t->failed) {
            const Rect2 panel{_viewport.x / 2 - 260, _viewport.y / 2 - 70, 520, 140};
            c.draw_rect(panel, CARD);
            c.draw_rect(panel, GOLD, false, 2.0f);
            TextStyle title = st;
            title.size = 22;
            title.color = Color::white();
            title.align = TextAlign::CENTER;
            title.max_width = panel.size.x;
            c.draw_text(f, {panel.position.x, panel.position.y + 40}, t->end_title(), title);
            for (const Button& b : end_buttons()) {
                c.draw_rect(b.rect, GOLD);
                TextStyle bs = st;
                bs.align = TextAlign::CENTER;
                bs.max_width = b.rect.size.x;
                c.draw_text(f, {b.rect.position.x, b.rect.position.y + 20}, b.label, bs);
            }
        } else if (_note_text >= 0) {
            const Rect2 r = note_rect();
            c.draw_rect(r, PALE);
            c.draw_rect(r, INK, false, 1.0f);
            float y = r.position.y + 24;
            for (const std::string& line : _note_lines) {
                c.draw_text(f, {r.position.x + 12, y}, line, st);
                y += LINE;
            }
            if (_note_waiting) {
                TextStyle hs = st;
                hs.size = 13;
                hs.color = Color(0.35f, 0.25f, 0.1f, 1.0f);
                c.draw_text(f, {r.position.x + 12, r.position.y + r.size.y - 10}, Tutorial::PAGE_HINT, hs);
            }
        }
        return;
    }
    const Sandbox* s = sandbox();
    if (!s || !s->begun) return;
    if (s->placing) {
        TextStyle hs = st;
        hs.color = GOLD;
        hs.size = 18;
        hs.align = TextAlign::CENTER;
        hs.max_width = _viewport.x;
        c.draw_text(f, {0, HINT_TOP}, Sandbox::PLACE_HINT, hs);
    }
    const Rect2 r = sandbox_rect();
    c.draw_rect(r, CARD);
    TextStyle ws = st;
    ws.color = Color::white();
    c.draw_text(f, {r.position.x + 10, r.position.y + 24}, "Sandbox", ws);
    c.draw_text(f, {r.position.x + 10, r.position.y + 24 + LINE}, s->health_line, ws);
    for (const Button& b : sandbox_buttons()) {
        c.draw_rect(b.rect, b.disabled ? Color(0.4f, 0.4f, 0.4f, 1.0f) : GOLD);
        TextStyle bs = st;
        bs.align = TextAlign::CENTER;
        bs.max_width = b.rect.size.x;
        c.draw_text(f, {b.rect.position.x, b.rect.position.y + 20}, b.label, bs);
    }
}

}  // namespace qel

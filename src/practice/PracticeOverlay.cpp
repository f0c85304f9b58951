/*
 * Turns the practice rules' state into widgets each frame, and turns presses on those widgets back
 * into calls on the rules or the screen's callbacks. on_process builds a box the first time its
 * state calls for it, refreshes it and then lays it out; handle tests presses against the
 * rectangles that result. The widget tree owns the boxes, and the raw pointers kept here double as
 * "already built" flags. Lesson and sandbox exclude each other, since both are read from the
 * game's single practice object.
 */
#include "practice/PracticeOverlay.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "match/Game.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/ui/BoxContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelContainer.h"
#include "practice/DummyReticle.h"
#include "practice/Sandbox.h"
#include "practice/TargetDrawer.h"
#include "practice/Tutorial.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

constexpr Color PALE{0.96f, 0.93f, 0.84f, 0.94f};
constexpr Color PAGE_INK{0.12f, 0.08f, 0.05f, 1.0f};
constexpr Color HINT_INK{0.35f, 0.25f, 0.1f, 1.0f};
constexpr float BUTTON_H = 28.0f;
constexpr float END_BUTTON_W = 140.0f;
constexpr float END_W = 520.0f;
// The card's inner margins as the kit's style draws them are added to this.
constexpr float NOTE_PAD = 12.0f;

std::unique_ptr<BoxContainer> column(std::string name, int gap) {
    auto box = std::make_unique<BoxContainer>(true, std::move(name));
    box->add_theme_constant_override("separation", gap);
    return box;
}

}  // namespace

PracticeOverlay::PracticeOverlay(Game& game) : CanvasItem("PracticeOverlay"), _game(game) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

// Null when the match has no practice rules or they are of the other kind, so every caller tests
// the result. It is looked up anew on each call rather than stored.
Tutorial* PracticeOverlay::tutorial() const { return dynamic_cast<Tutorial*>(_game.practice()); }
Sandbox* PracticeOverlay::sandbox() const { return dynamic_cast<Sandbox*>(_game.practice()); }

// Before the box exists this is an empty rectangle at the top centre: x 640, y 70 for the default
// 1280-wide viewport.
Rect2 PracticeOverlay::note_rect() const {
    if (!_note) return Rect2{_viewport.x / 2.0f, NOTE_TOP, 0.0f, 0.0f};
    return _note->global_rect();
}

// The bare name Button means the nested record here, which is why the widget is written
// qel::Button. Hidden buttons are left out; disabled ones stay in, with their flag set.
std::vector<PracticeOverlay::Button> PracticeOverlay::_rows_of(const BoxContainer* row) {
    std::vector<Button> out;
    if (!row) return out;
    for (const auto& child : row->children()) {
        const auto* b = dynamic_cast<const qel::Button*>(child.get());
        if (!b || !b->is_visible()) continue;
        out.push_back({b->text(), b->global_rect(), b->is_disabled()});
    }
    return out;
}

// Empty until the lesson has ended and a frame has passed, because _refresh_end builds the row
// from on_process.
std::vector<PracticeOverlay::Button> PracticeOverlay::end_buttons() const {
    const Tutorial* t = tutorial();
    if (!t || (!t->finished && !t->failed) || !_end) return {};
    return _rows_of(_end_row);
}

Rect2 PracticeOverlay::end_rect() const { return _end ? _end->global_rect() : Rect2{}; }

bool PracticeOverlay::note_shown() const { return _note && _note->is_visible(); }

// Without a panel this gives the corner it will hang from: 1280 - 8 - 0 = 1272 with no touch
// column.
Rect2 PracticeOverlay::sandbox_rect() const {
    if (!_sandbox) return Rect2{_viewport.x - PANEL_MARGIN - touch_column, PANEL_MARGIN, 0.0f, 0.0f};
    return _sandbox->global_rect();
}

std::vector<PracticeOverlay::Button> PracticeOverlay::sandbox_buttons() const {
    const Sandbox* s = sandbox();
    if (!s || !s->begun || !_sandbox) return {};
    return _rows_of(_sandbox_column);
}

// --- the lesson's note box and end panel -----------------------------------------------

void PracticeOverlay::_build_note() {
    // Each pointer is taken from what add() returns, because the unique_ptr is emptied by the
    // move.
    auto card = std::make_unique<PanelContainer>("NoteBox");
    card->add_theme_stylebox_override("panel", UiKit::card_style(PALE, 10));
    auto box = column("NoteLines", 4);
    auto line = UiKit::label("", TEXT_SIZE, PAGE_INK);
    line->set_autowrap(AutowrapMode::WORD);
    _note_label = box->add(std::move(line));
    auto hint = UiKit::label(Tutorial::PAGE_HINT, 13, HINT_INK);
    _note_hint = box->add(std::move(hint));
    card->add(std::move(box));
    _note = add(std::move(card));
    _note->hide();
}

void PracticeOverlay::_refresh_note() {
    const Tutorial* t = tutorial();
    if (!t) return;
    if (!_note) _build_note();
    // An ended lesson counts as text -1, which hides the box. _note_text starts at -2, a value
    // that differs from -1 and from any line index, so the first pass always fills the label.
    const int text = !t->finished && !t->failed ? t->text : -1;
    const bool waiting = t->awaiting_enter;
    if (text != _note_text || waiting != _note_waiting) {
        _note_text = text;
        _note_waiting = waiting;
        ++note_builds;
        _note_label->set_text(text >= 0 ? std::string(TutorialLessons::text(text)) : std::string());
        _note_hint->set_visible(waiting);
        _note->set_visible(text >= 0);
        // Fitted now and once more a frame later, when the wrapped text has its size.
        _fit_frames = 2;
    }
    if (_fit_frames > 0) {
        --_fit_frames;
        ++note_fits;
        // At least the step's width; the lines wrapped inside it.
        const float w = static_cast<float>(std::max(t->text_width, 200));
        // The padding comes off both sides: a text_width of 100 is raised to 200, and the label
        // gets 200 - 24 = 176.
        _note_label->set_custom_minimum_size({w - 2 * NOTE_PAD, 0.0f});
        _note->set_size({0.0f, 0.0f});
        _note->update_layout();
        _note->set_size({0.0f, 0.0f});
    }
    // Done every frame, outside the fitting, so a changed viewport recentres the box without a
    // refit. A box 300 wide in 1280 lands at x 490.
    _note->set_position({(_viewport.x - _note->size().x) / 2.0f, NOTE_TOP});
}

void PracticeOverlay::_refresh_end() {
    const Tutorial* t = tutorial();
    // _end is never cleared, so the panel is built once per overlay and its title and buttons keep
    // the values they had when the lesson ended.
    if (!t || (!t->finished && !t->failed) || _end) return;
    // Made once, when the lesson ends; the note box goes.
    if (_note) _note->hide();
    auto card = std::make_unique<PanelContainer>("EndPanel");
    card->add_theme_stylebox_override("panel", UiKit::card_style(UiKit::CARD, 14));
    card->set_custom_minimum_size({END_W, 0.0f});
    auto box = column("EndLines", 18);
    auto title = UiKit::label(t->end_title(), 22, UiKit::TEXT);
    title->set_horizontal_alignment(HAlign::CENTER);
    title->set_autowrap(AutowrapMode::WORD);
    box->add(std::move(title));
    auto row = std::make_unique<BoxContainer>(false, "EndButtons");
    row->add_theme_constant_override("separation", 12);
    row->set_alignment(BoxAlignment::CENTER);
    // Copied out so that the callbacks hold a plain number and not the pointer t, which need not
    // outlive this call.
    const int level = t->level;
    // Captures row by reference, so every use must come before row is moved into the box.
    auto button = [&](const char* label, std::function<void()> act) {
        // The last argument is true just for the first button in the row: "Next lesson" when there
        // is one, otherwise "Again".
        auto b = UiKit::button(label, 16, row->children().empty());
        b->set_custom_minimum_size({END_BUTTON_W, BUTTON_H});
        b->pressed.connect(this, std::move(act));
        row->add(std::move(b));
    };
    if (t->has_next())
        button("Next lesson", [this, level] {
            // The callbacks are optional, and calling an empty std::function throws, hence the
            // test in each handler.
            if (start_lesson) start_lesson(level + 1);
        });
    button("Again", [this, level] {
        if (start_lesson) start_lesson(level);
    });
    button("Menu", [this] {
        if (to_menu) to_menu();
    });
    // Taken before the move below, after which row is null.
    _end_row = row.get();
    box->add(std::move(row));
    card->add(std::move(box));
    _end = add(std::move(card));
}

// --- the sandbox's panel and placing overlay -----------------------------------------------

void PracticeOverlay::_build_sandbox() {
    // The placing overlay lies under the panel: added first.
    auto placing = std::make_unique<Control>("PlacingOverlay");
    placing->set_mouse_filter(MouseFilter::STOP);
    auto hint = UiKit::label(Sandbox::PLACE_HINT, 18, UiKit::GOLD);
    hint->set_horizontal_alignment(HAlign::CENTER);
    // _layout finds the hint by this name; change both together.
    hint->set_name("PlacingHint");
    placing->add(std::move(hint));
    _placing = add(std::move(placing));
    _placing->hide();

    auto card = std::make_unique<PanelContainer>("SandboxPanel");
    card->add_theme_stylebox_override("panel", UiKit::card_style(UiKit::CARD, 12));
    auto box = column("SandboxLines", 4);
    box->add(UiKit::label("Sandbox", 17, UiKit::GOLD, true));
    auto health = UiKit::label("", 15, UiKit::TEXT);
    health->set_custom_minimum_size({HEALTH_LINE_WIDTH, 0.0f});
    _health = box->add(std::move(health));
    // The position in this list is the button's identity. _press_sandbox switches on it and
    // _refresh_sandbox addresses 0, 2 and 3 directly, so a reordering has to be made in all three
    // places.
    const char* labels[] = {"Reset Dummy", "Heal Me", "Play as Dummy", "Remove Dummy", "Leave"};
    for (size_t i = 0; i < 5; ++i) {
        auto b = UiKit::button(labels[i], 15);
        b->set_custom_minimum_size({0.0f, BUTTON_H});
        if (i == 2) b->set_tooltip_text(Sandbox::SWITCH_TIP);
        // i is captured by value, since the loop variable is gone when the press comes.
        b->pressed.connect(this, [this, i] { _press_sandbox(i); });
        _sandbox_buttons.push_back(box->add(std::move(b)));
    }
    _sandbox_column = box.get();
    card->add(std::move(box));
    _sandbox = add(std::move(card));
}

void PracticeOverlay::_refresh_sandbox() {
    Sandbox* s = sandbox();
    // The panel waits for begun, because the health line and the dummy's state are filled in only
    // then.
    if (!s || !s->begun) return;
    if (!_sandbox) _build_sandbox();
    _health->set_text(s->health_line);
    // "Heal Me" and "Leave" are not touched here, so they stay enabled throughout.
    _sandbox_buttons[0]->set_disabled(s->removed);
    _sandbox_buttons[2]->set_text(s->switch_label(_game));
    _sandbox_buttons[2]->set_disabled(s->switch_disabled(_game));
    _sandbox_buttons[3]->set_text(s->remove_label());
    _sandbox_buttons[3]->set_disabled(s->remove_disabled(_game));
    _placing->set_visible(s->placing);
}

// Sizes are asked for afresh each frame before positions are worked out, because the centred and
// right-aligned boxes depend on their own width. The end panel is floored to whole pixels: 520
// wide in 1281 gives 380.5, placed at 380.
void PracticeOverlay::_layout() {
    if (_end) {
        _end->set_size({0.0f, 0.0f});
        _end->update_layout();
        _end->set_size({0.0f, 0.0f});
        _end->set_position({std::floor((_viewport.x - _end->size().x) / 2.0f),
                            std::floor(_viewport.y / 2.0f - _end->size().y / 2.0f)});
        _end->update_layout();
    }
    if (_sandbox) {
        _sandbox->set_size({0.0f, 0.0f});
        _sandbox->update_layout();
        _sandbox->set_size({0.0f, 0.0f});
        // Right-aligned: a panel 200 wide in 1280 with no touch column starts at 1280 - 8 - 0 -
        // 200 = 1072.
        _sandbox->set_position({_viewport.x - PANEL_MARGIN - touch_column - _sandbox->size().x, PANEL_MARGIN});
        _sandbox->update_layout();
        // _placing needs no null test of its own, as _build_sandbox creates it together with
        // _sandbox.
        _placing->set_position({0.0f, 0.0f});
        _placing->set_size(_viewport);
        if (auto* hint = dynamic_cast<Label*>(_placing->find_child("PlacingHint"))) {
            hint->set_position({0.0f, HINT_TOP});
            hint->set_size({_viewport.x, 0.0f});
        }
        _placing->update_layout();
    }
    if (_note) _note->update_layout();
}

void PracticeOverlay::on_process(double delta) {
    (void)delta;
    if (Tutorial* t = tutorial()) {
        // The note goes first: it is always built by the time _refresh_end hides it.
        _refresh_note();
        _refresh_end();
        // camera_jumps is a counter, compared for change. Several jumps between two frames land
        // the view once, and a jump counts as seen even when no callback is set.
        if (t->camera_jumps != _seen_jumps) {
            _seen_jumps = t->camera_jumps;
            if (jump_camera) jump_camera(_game.player(0));
        }
    }
    _refresh_sandbox();
    _layout();
    // Tried each frame until world has been set, then never again.
    if (tutorial() && world && !_targets) _targets = world->add(std::make_unique<TargetDrawer>(_game));
    Sandbox* s = sandbox();
    // The reticle lives only while placing is on. Without a world node it hangs under the game
    // instead.
    if (s && s->placing && !_reticle) {
        Node* parent = world ? world : static_cast<Node*>(&_game);
        _reticle = parent->add(std::make_unique<DummyReticle>(_game, *s));
    }
    if (s && !s->placing && _reticle) {
        _reticle->queue_free();
        // Cleared at once so that the next placing makes a new reticle and nothing here uses the
        // old one.
        _reticle = nullptr;
    }
}

// The order of the tests decides who gets a press. A lesson answers for itself and returns before
// the sandbox part, so s is non-null from there on. False leaves the event to the caller.
bool PracticeOverlay::handle(InputEvent& e) {
    Tutorial* t = tutorial();
    Sandbox* s = sandbox();
    if (!t && !s) return false;
    const KeyInput* k = e.as_key();
    const MouseButtonInput* m = e.as_mouse_button();
    if (t) {
        // Echoes are ignored, so holding the key down turns one page and not one per repeat.
        if (k && k->pressed && !k->echo && t->awaiting_enter &&
            (k->physical == Key::ENTER || k->physical == Key::KP_ENTER || k->physical == Key::SPACE)) {
            t->request_page(_game);
            e.consume();
            return true;
        }
        if (m && m->pressed && m->button == MouseButton::LEFT) {
            if (_end_row && (t->finished || t->failed))
                for (const auto& child : _end_row->children()) {
                    auto* b = dynamic_cast<qel::Button*>(child.get());
                    if (!b || !b->global_rect().contains(m->position)) continue;
                    // Consumed before the emit, whose handler may start another lesson or leave
                    // for the menu; nothing is read from the row after it.
                    e.consume();
                    b->pressed.emit();
                    return true;
                }
            // A click on the note counts only while a page waits; otherwise it falls through and
            // is not taken.
            if (t->awaiting_enter && note_rect().contains(m->position)) {
                t->request_page(_game);
                e.consume();
                return true;
            }
        }
        return false;
    }
    if (!m || !m->pressed) return false;
    // Comes before the panel's buttons, so while placing they cannot be pressed: every button
    // press is taken, and those other than left and right do nothing.
    if (s->placing) {
        // The spot is compared with terrain columns, so it comes from the game's view pointer and
        // not from the event's screen position.
        const Vec2 at = _game.view_pointer();
        if (m->button == MouseButton::RIGHT) s->cancel_placing();
        else if (m->button == MouseButton::LEFT) s->place_dummy(_game, at);
        e.consume();
        return true;
    }
    if (!_sandbox || !s->begun) return false;
    for (qel::Button* b : _sandbox_buttons)
        if (b->global_rect().contains(m->position)) {
            // Swallowed even when disabled: no press reaches the arena.
            e.consume();
            if (!b->is_disabled() && m->button == MouseButton::LEFT) b->pressed.emit();
            return true;
        }
    // Takes presses on the panel's gaps, labels and margins, which hit no button.
    if (sandbox_rect().contains(m->position)) {
        e.consume();
        return true;
    }
    return false;
}

// The sandbox is offline and unrecorded: its buttons change the match at once.
void PracticeOverlay::_press_sandbox(size_t index) {
    Sandbox* s = sandbox();
    if (!s) return;
    // Indices follow the labels in _build_sandbox; "Leave", index 4, falls to the default.
    switch (index) {
        case 0: s->reset_dummy(_game); break;
        case 1: s->heal_me(_game); break;
        case 2: s->switch_player(_game); break;
        case 3:
            // Branches on the same flag that picks the button's text, so the action matches what
            // the label says.
            if (s->removed) s->start_placing(_game);
            else s->remove_dummy(_game);
            break;
        default:
            if (to_menu) to_menu();
            break;
    }
}

void PracticeOverlay::on_draw(CanvasCommandList& c) { (void)c; }

}  // namespace qel

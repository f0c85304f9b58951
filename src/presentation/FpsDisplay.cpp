/*
 * Measures and shows the frame rate through a label child: its process step feeds each frame's
 * time to the owner and asks for a redraw, and its draw asks the owner for text and position. The
 * switch is read from the settings at start and written back when a change is to be remembered.
 * Window keys are handled apart from the label, and work whether or not the counter is on.
 */
#include "presentation/FpsDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/input/Key.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/ui/DefaultTheme.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

class FpsLabel : public CanvasItem {
public:
    explicit FpsLabel(const FpsDisplay& owner) : CanvasItem("FPSLabel"), _owner(owner) { set_process(true); }

protected:
    void on_process(double delta) override {
        const_cast<FpsDisplay&>(_owner).note_frame(delta);
        queue_redraw();
    }
    void on_draw(CanvasCommandList& c) override {
        // Static, so the font is added to the registry on the first draw and its handle reused
        // after that.
        static const FontHandle f =
            FontRegistry::shared().add({FontKind::TTF_FILE, std::string(DefaultTheme::FONT_DIR) + "DejaVuSans.ttf"});
        TextStyle st;
        st.size = 16;
        st.color = Color(1, 1, 0);
        st.shadow_color = Color::black();
        st.shadow_offset = {1, 1};
        c.draw_text(f, {8, _owner.label_top() + 16}, _owner.label_text(), st);
    }

private:
    const FpsDisplay& _owner;
};

}  // namespace

FpsDisplay::FpsDisplay() : CanvasLayer(LAYER, "FpsDisplay") {
    // A match's hold pauses the tree; the frames go on all the same.
    set_process_mode(ProcessMode::ALWAYS);
    _label = add(std::make_unique<FpsLabel>(*this));
    _label->hide();
}

void FpsDisplay::start() {
    UiKit::apply_window_mode();
    ConfigFile cfg;
    const auto path = UserPaths::user_path("settings.cfg");
    // Not remembered, since the value has just come from this same file.
    if (!path.empty() && cfg.load(path) && cfg.get_bool("ui", "show_fps", false)) set_enabled(true, false);
}

float FpsDisplay::label_top() const {
    const float below = keep_below ? keep_below() : 0.0f;
    // With the cards ending at 100 the label goes to 104; at 2 the sum 6 is raised to 8. Zero,
    // negative and non-finite values all give 8.
    return std::isfinite(below) && below > 0.0f ? std::max(8.0f, below + 4.0f) : 8.0f;
}

std::string FpsDisplay::label_text() const { return "FPS: " + std::to_string(fps ? fps() : _measured); }

void FpsDisplay::note_frame(double delta) {
    // Written as a negated comparison so that NaN is refused too; once added, it would stay in the
    // window's sum and the window would never close.
    if (!(delta >= 0) || !std::isfinite(delta)) return;
    _window += delta;
    ++_frames;
    if (_window >= 1.0) {
        // Divides by the time really gathered, which may run past a second: 31 frames over 1.24 s
        // give 25. Until the first window closes the measured value is 0.
        _measured = static_cast<int>(std::lround(_frames / _window));
        _window = 0.0;
        _frames = 0;
    }
}

void FpsDisplay::set_enabled(bool on, bool remember) {
    _enabled = on;
    _label->set_visible(on);
    if (!remember) return;
    const auto path = UserPaths::user_path("settings.cfg");
    // A failed save only logs: the counter has already been switched and stays so for this run.
    if (path.empty() || !ConfigFile::edit(path, [on](ConfigFile& cfg) { cfg.set_bool("ui", "show_fps", on); }))
        Log::warn("UI ", "the FPS switch could not be saved");
}

bool FpsDisplay::is_window_key(const KeyInput& k) {
    if (!k.pressed || k.echo) return false;
    // The physical key counts only when the event carries no layout key (0).
    if (k.key == Key::layout_special(Key::F11) || (k.key == 0 && k.physical == Key::F11)) return true;
    // Enter by its meaning; the number pad's Enter does not count.
    const bool enter = k.key == Key::layout_special(Key::ENTER) || (k.key == 0 && k.physical == Key::ENTER);
    return enter && k.modifiers.alt;
}

bool FpsDisplay::handle_window_key(InputEvent& event) {
    const KeyInput* k = event.as_key();
    if (!k || !is_window_key(*k)) return false;
    event.consume();
    ++_toggles;
    if (toggle_fullscreen) toggle_fullscreen();
    else UiKit::set_fullscreen(!UiKit::fullscreen());
    return true;
}

}  // namespace qel

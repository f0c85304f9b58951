/*
 * Builds the hub's practice and learn pages and turns a press on them into match settings.
 * Tutorial or Sandbox first writes its records to the MapRegistry, the settings are read back from
 * there, and the OpenMatch callback receives them. The registry is shared state, so each start
 * replaces what the next read sees.
 */
#include "PracticePages.h"

#include <memory>

#include "menu/HubPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/VBoxContainer.h"
#include "practice/Sandbox.h"
#include "practice/Tutorial.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {
// Answers an empty object when no settings have been written.
nlohmann::json written_settings() {
    return MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object());
}
}  // namespace

nlohmann::json PracticePages::lesson_settings(int n) {
    // The start must come before the read, which would otherwise return the settings of whatever
    // was started earlier.
    Tutorial::start(MapRegistry::instance(), n);
    return written_settings();
}

nlohmann::json PracticePages::sandbox_settings(int) {
    Sandbox::start(MapRegistry::instance());
    return written_settings();
}

void PracticePages::install(OpenMatch open) {
    // `open` is captured by copy, since the page is built after install() has returned.
    HubPages::install("practice", [open](const nlohmann::json&) -> std::unique_ptr<Control> {
        auto page = std::make_unique<VBoxContainer>();
        page->set_name("PracticePage");
        page->add_theme_constant_override("separation", MenuKit::ROW_GAP);
        page->add(UiKit::label("A match against a dummy that always stands up again: try spells, walks and jumps "
                               "at your own pace, with every charge filled again.",
                               15))
            ->set_autowrap(AutowrapMode::WORD);
        Button* start = page->add(UiKit::button("Start practice", 16, true));
        start->pressed.connect(page.get(), [open] {
            if (open) open(sandbox_settings(-1));
        });
        return page;
    });
    HubPages::install("learn", [open](const nlohmann::json&) -> std::unique_ptr<Control> {
        auto page = std::make_unique<VBoxContainer>();
        const std::vector<Tutorial::MenuRow> rows = Tutorial::menu_rows(Tutorial::unlocked());
        for (size_t i = 0; i < rows.size(); ++i) {
            Button* b = page->add(UiKit::button(rows[i].label, 16));
            b->set_disabled(!rows[i].enabled);
            b->set_tooltip_text(rows[i].tip);
            // The row's position is the lesson number: the first row opens lesson 0. It is copied
            // into the handler because the loop variable is gone by the time of a press.
            const int n = static_cast<int>(i);
            b->pressed.connect(page.get(), [open, n] {
                if (open) open(lesson_settings(n));
            });
        }
        return page;
    });
}

}  // namespace qel

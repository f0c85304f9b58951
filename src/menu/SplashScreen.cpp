/*
 * Shows a full-window picture with a column of text over it and keeps the last text line in step
 * with the preloader. Progress is polled, not signalled: on_process calls refresh each frame, and
 * refresh touches the label only when the wording changes. The screen neither starts the load nor
 * reacts to its end; it only reads the counts.
 */
#include "menu/SplashScreen.h"

#include "online/Preloader.h"
#include "online/ResDir.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/UiPictures.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

// Folders whose pictures the menus and the match's frame show first.
constexpr const char* PRELOAD_FOLDERS[] = {"UI/Classic Menu", "UI/Classic HUD"};

}  // namespace

SplashScreen::SplashScreen(Preloader& preloader) : _preloader(preloader) {
    set_name("SplashScreen");
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_process(true);
    // The picture is read now, before the background load starts: the splash
    // is what shows while that load runs.
    _picture = make_child<TextureRect>("SplashPicture");
    _picture->set_texture(UiPictures::texture(PICTURE));
    _picture->set_expand_mode(TextureExpand::IGNORE_SIZE);
    _picture->set_stretch_mode(TextureStretch::KEEP_ASPECT_COVERED);
    _picture->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    _picture->set_mouse_filter(MouseFilter::IGNORE);
    auto* text = make_child<VBoxContainer>("SplashText");
    text->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 48);
    text->set_mouse_filter(MouseFilter::IGNORE);
    _title = text->add(UiKit::label("Qel", 72, UiKit::TEXT, true));
    text->add(UiKit::label(UiKit::version_text(), 14));
    _progress = text->add(UiKit::label("", 16));
    // Fills the progress label at once, so it is not blank until the first frame.
    refresh();
}

// Joins folder and file name, since the names from ResDir::files are used relative to their
// folder. Paths keep the order of PRELOAD_FOLDERS.
std::vector<std::string> SplashScreen::preload_list() {
    std::vector<std::string> paths;
    for (const char* folder : PRELOAD_FOLDERS)
        for (const std::string& f : ResDir::files(folder, "png")) paths.push_back(std::string(folder) + "/" + f);
    return paths;
}

void SplashScreen::refresh() {
    const auto [finished, total] = _preloader.progress();
    // A load with nothing queued and one that is done read the same, which avoids "Loading 0 / 0".
    // With 3 of 10 finished the line is "Loading 3 / 10".
    std::string text = total == 0 || finished >= total
                           ? std::string("Starting...")
                           : "Loading " + std::to_string(finished) + " / " + std::to_string(total);
    // _shown begins empty and the text never is, so the first call always sets the label.
    if (text == _shown) return;
    _shown = std::move(text);
    _progress->set_text(_shown);
}

void SplashScreen::on_process(double) { refresh(); }

}  // namespace qel

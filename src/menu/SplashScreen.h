#pragma once
// The first screen: the splash picture filling the window, and over it the
// game's title, the build's version line and how far the background load has
// come ("Loading n / m"), until the menu flow moves on to the login screen or
// the hub.

#include "platform/ui/Control.h"

namespace qel {

class Label;
class Preloader;
class TextureRect;

class SplashScreen : public Control {
public:
    static constexpr const char* PICTURE = "Main Menu Assets/Splash/splash.png";

    explicit SplashScreen(Preloader& preloader);
    // The progress line as shown.
    const std::string& progress_text() const { return _shown; }
    // The picture under the text (shows nothing when the file is missing).
    const TextureRect* picture() const { return _picture; }
    const Label* title() const { return _title; }
    // Reads the load's progress (also once a frame).
    void refresh();
    // What the background load reads while the splash shows: the menu's pictures.
    static std::vector<std::string> preload_list();

protected:
    void on_process(double delta) override;

private:
    Preloader& _preloader;
    TextureRect* _picture = nullptr;
    Label* _title = nullptr;
    Label* _progress = nullptr;
    std::string _shown;
};

}  // namespace qel

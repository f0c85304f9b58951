#pragma once
// The first screen: the game's title, the build's version line and how far
// the background load has come ("Loading n / m"), until the menu flow moves
// on to the login screen or the hub.

#include "platform/ui/VBoxContainer.h"

namespace qel {

class Label;
class Preloader;

class SplashScreen : public VBoxContainer {
public:
    explicit SplashScreen(Preloader& preloader);
    // The progress line as shown.
    const std::string& progress_text() const { return _shown; }
    // Reads the load's progress (also once a frame).
    void refresh();
    // What the background load reads while the splash shows: the menu's pictures.
    static std::vector<std::string> preload_list();

protected:
    void on_process(double delta) override;

private:
    Preloader& _preloader;
    Label* _progress = nullptr;
    std::string _shown;
};

}  // namespace qel

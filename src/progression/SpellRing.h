#pragma once
// A round spell slot of the draft screen: empty, waiting for a flight
// (held), a hidden spell (unknown) or a spell in the colour of its book,
// with a short warm flash when a flight lands on it.

#include <string>

#include "platform/ui/Control.h"

namespace qel {

class SpellRing : public Control {
public:
    static constexpr double FLASH_SECONDS = 0.35;

    SpellRing() { set_process(true); }

    int spell_id = -1;
    std::string icon;
    bool unknown = false;
    bool held = false;
    double flash = 0.0;

    void land() {
        held = false;
        flash = 1.0;
        queue_redraw();
    }
    void set_spell(int id);

    struct Look {
        int spell_id = -1;
        std::string icon;
        bool unknown = false;
        bool held = false;
        double flash = 0.0;
    };
    // Draws a ring of this look filling the square `box`.
    static void paint(CanvasCommandList& canvas, Rect2 box, const Look& look, float alpha = 1.0f);

protected:
    void on_process(double delta) override;
    void _draw(CanvasCommandList& canvas) override;
};

}  // namespace qel

/*
 * Asks for a redraw on each process step and replaces the canvas commands with the wendrel's
 * recorded ones; without a wendrel the canvas stays as given.
 */
#include "presentation/WendrelMeter.h"

#include "units/Player.h"

namespace qel {

WendrelMeter::WendrelMeter(Player& wendrel) : Node2D("WendrelMeter"), _wendrel(&wendrel) {
    set_z_index(Z);
    set_z_as_relative(false);
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

void WendrelMeter::on_process(double) { queue_redraw(); }

void WendrelMeter::on_draw(CanvasCommandList& canvas) {
    if (const Player* p = _wendrel.get()) canvas = p->meter_overlay;
}

}  // namespace qel

/*
 * Builds a step's readable text for messages, choosing by kind which fields follow the verb.
 */
#include "platform/script/ScriptStep.h"

namespace qel {

std::string ScriptStep::describe() const {
    switch (kind) {
        case Kind::WAIT: return verb + " " + std::to_string(frames);
        case Kind::MOVE:
            // The casts cut the fraction toward zero, so a point at (12.9, -3.5) reads [12, -3].
            return verb + " [" + std::to_string(int(point.x)) + ", " + std::to_string(int(point.y)) + "]" +
                   (arena ? " in the arena" : "");
        case Kind::RESIZE: return verb + " [" + std::to_string(width) + ", " + std::to_string(height) + "]";
        case Kind::CHECK_LAYOUT:
        case Kind::QUIT: return verb;
        default: return verb + " \"" + target + "\"" + (hud ? " in the HUD" : "");
    }
}

}  // namespace qel

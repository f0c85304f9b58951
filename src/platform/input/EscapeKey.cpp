/*
 * Ignores the pressed state and modifiers, so releases and echoes match too.
 */
#include "platform/input/EscapeKey.h"

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace qel {

bool EscapeKey::is(const KeyInput& key) {
    return key.physical == Key::ESCAPE || key.key == Key::layout_special(Key::ESCAPE);
}

}  // namespace qel

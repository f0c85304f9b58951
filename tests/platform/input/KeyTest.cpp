#include <gtest/gtest.h>

#include <string>

#include "platform/input/EscapeKey.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace qel {
namespace {

// Escape by its physical key or, without one, by the layout's Escape; the
// physical code where a layout code belongs is no key at all.
TEST(EscapeKey, IsKnownByItsPhysicalKeyOrItsLayoutCode) {
    struct Case {
        int physical, layout;
        bool escape;
    };
    const Case cases[] = {
        {Key::ESCAPE, Key::layout_special(Key::ESCAPE), true}, {Key::ESCAPE, 0, true},
        {0, Key::layout_special(Key::ESCAPE), true},           {0, Key::ESCAPE, false},
        {Key::ENTER, Key::layout_special(Key::ENTER), false},  {0, 0, false},
    };
    for (const Case& c : cases) {
        KeyInput k;
        k.physical = c.physical;
        k.key = c.layout;
        EXPECT_EQ(EscapeKey::is(k), c.escape) << c.physical << " / " << c.layout;
    }
}

TEST(Key, CodeRangesAreDisjointAndNamed) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {Key::A, "A"},
        {Key::DIGIT_0, "0"},
        {Key::F11, "F11"},
        {Key::KP_5, "Kp 5"},
        {Key::KP_ENTER, "Kp Enter"},
        {Key::LEFT_SHIFT, "Shift"},
        {Key::ENTER, "Enter"},
        {Key::layout_char(U'z'), "Z"},
        {Key::layout_char(U'\u00e4'), "\xc3\xa4"},  // beyond ASCII the character stays as typed
        {Key::layout_char(U' '), "Space"},
        {Key::layout_special(Key::ENTER), "Enter"},
        {0, ""},
        {Key::LAYOUT_CHAR, ""},
        {-5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Key::name(c.code), c.name) << c.code;

    EXPECT_TRUE(Key::is_physical(Key::Z));
    EXPECT_FALSE(Key::is_layout(Key::Z));
    EXPECT_TRUE(Key::is_layout(Key::layout_char(U'z')));
    EXPECT_FALSE(Key::is_physical(Key::layout_char(U'z')));
    // Every code stays below the range callers keep for mouse buttons.
    EXPECT_LT(Key::layout_special(Key::PHYSICAL_LIMIT - 1), 1 << 28);
    EXPECT_LT(Key::layout_char(0x10FFFF), Key::LAYOUT_SPECIAL);
}

TEST(Key, LabelsFollowTheLayoutWhenOneIsKnown) {
    EXPECT_EQ(Key::label(Key::Z), "Z");  // no layout (headless): the code's name
    // A layout with Y and Z swapped.
    Key::set_layout_lookup([](int physical) {
        if (physical == Key::Z) return Key::layout_char(U'y');
        if (physical == Key::Q) return -1;  // garbage from the backend
        return 0;
    });
    EXPECT_EQ(Key::label(Key::Z), "Y");
    EXPECT_EQ(Key::label(Key::Q), "Q");
    EXPECT_EQ(Key::label(Key::X), "X");
    EXPECT_EQ(Key::label(Key::layout_char(U'q')), "Q");
    Key::set_layout_lookup(nullptr);
    EXPECT_EQ(Key::label(Key::Z), "Z");
}

TEST(InputBinding, ValidityAndMatching) {
    EXPECT_FALSE(InputBinding::key(0).is_valid());
    EXPECT_FALSE(InputBinding::key(Key::LAYOUT_CHAR).is_valid());
    EXPECT_FALSE(InputBinding::mouse_button(0).is_valid());
    EXPECT_FALSE(InputBinding::mouse_button(40).is_valid());
    EXPECT_FALSE(InputBinding::touch(-2).is_valid());
    EXPECT_TRUE(InputBinding::touch().is_valid());

    // A physical binding follows the place, a layout binding the meaning.
    const InputEvent z_place_y_meaning = InputEvent::key(Key::Z, true, Key::layout_char(U'y'));
    EXPECT_TRUE(InputBinding::key(Key::Z).matches(z_place_y_meaning));
    EXPECT_FALSE(InputBinding::key(Key::Y).matches(z_place_y_meaning));
    EXPECT_TRUE(InputBinding::key(Key::layout_char(U'y')).matches(z_place_y_meaning));
    EXPECT_FALSE(InputBinding::key(Key::Z).matches(InputEvent::key(0, true, Key::layout_char(U'z'))));

    EXPECT_TRUE(InputBinding::touch().matches(InputEvent::touch(3, true, {})));
    EXPECT_FALSE(InputBinding::touch(1).matches(InputEvent::touch(3, true, {})));
    EXPECT_FALSE(InputBinding::mouse_button(1).matches(InputEvent::touch(0, true, {})));
    EXPECT_FALSE(InputBinding::mouse_button(1).matches(InputEvent::mouse_motion({}, {}, 1)));
}

}  // namespace
}  // namespace qel

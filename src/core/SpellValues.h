#pragma once
// Small value kinds of spell records. Pictures, sounds and minion scenes are
// named by their content path; the record holds only that name, so a copy of a
// record shares the same asset and nothing in the record depends on whether the
// asset is present on this machine (a headless host has no art).

#include <string>

namespace qel {

// Red, green, blue, alpha from 0 to 1.
struct SpellColour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend constexpr bool operator==(const SpellColour&, const SpellColour&) = default;
};

// Two reals: an offset, a frame size or a (width, height) pair.
struct SpellVector {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr bool operator==(const SpellVector&, const SpellVector&) = default;
};

// Pixel rectangle: corner and size.
struct SpellRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    friend constexpr bool operator==(const SpellRect&, const SpellRect&) = default;
};

// A picture, sound or minion scene of the content, by its normalised content
// path ("Spells/Spell Texture/Mud Ball.png"); empty means none.
struct SpellAsset {
    std::string path;

    bool empty() const { return path.empty(); }
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const SpellAsset&, const SpellAsset&) = default;
};

// A behaviour kind named by content ("homing_bolt"); it is made through
// BehaviorRegistry when a projectile, minion, shield or aura needs one. Empty
// means none.
struct SpellBehaviorRef {
    std::string name;

    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const SpellBehaviorRef&, const SpellBehaviorRef&) = default;
};

}  // namespace qel

#pragma once
// What UiKit keeps for the process, shared by the files that implement it.

#include <optional>
#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class GlWindow;

struct UiKitCache {
    std::optional<double> text_scale;
    std::optional<double> chat_scale;
    std::optional<std::string> version;
    std::optional<std::string> theme_choice;
    std::optional<std::string> backdrop;
    FontHandle body;
    FontHandle bold;
    FontHandle display;
    GlWindow* window = nullptr;

    static UiKitCache& get();
};

}  // namespace qel

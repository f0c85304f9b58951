/*
 * Decides whether touch controls are used and how large the overlay and the camera zoom should be
 * for a window.
 */
#include "presentation/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/os/Device.h"
#include "platform/os/Env.h"

namespace qel {

double TouchControls::power_frac = 0.6;

bool TouchControls::wanted() {
    if (const std::string env = Env::get(ENV); !env.empty()) return env != "0";
    std::string mode = "auto";
    const auto path = UserPaths::user_path("settings.cfg");
    ConfigFile cfg;
    // A missing or unreadable file leaves "auto", which asks the device.
    if (!path.empty() && cfg.load(path)) mode = cfg.get_text("ui", "touch", "auto");
    if (mode == "on") return true;
    if (mode == "off") return false;
    return Device::is_mobile();
}

double TouchControls::hud_scale_for(Vector2 window) {
    // The negated comparisons also catch NaN.
    if (!(window.x > 0) || !(window.y > 0) || !std::isfinite(window.x) || !std::isfinite(window.y)) return 1.0;
    // The tighter side decides: 1280 by 720 gives min(2, 2.29) = 2.
    return std::clamp(std::min(window.y / 360.0, window.x / 560.0), 1.0, 4.0);
}

double TouchControls::zoom_for(Vector2 window) {
    if (!(window.y > 0) || !std::isfinite(window.y)) return 1.0;
    // Rounds to quarter steps: a height of 800 gives 1.75.
    return std::clamp(std::round(window.y / 480.0 * 4.0) / 4.0, 1.0, 4.0);
}

}  // namespace qel

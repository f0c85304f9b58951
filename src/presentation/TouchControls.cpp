#include "presentation/TouchControls.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/os/Device.h"

namespace qel {

bool TouchControls::wanted() {
    if (const char* env = std::getenv(ENV); env && *env) return std::string_view(env) != "0";
    std::string mode = "auto";
    const auto path = UserPaths::user_path("settings.cfg");
    ConfigFile cfg;
    if (!path.empty() && cfg.load(path)) mode = cfg.get_text("ui", "touch", "auto");
    if (mode == "on") return true;
    if (mode == "off") return false;
    return Device::is_mobile();
}

}  // namespace qel

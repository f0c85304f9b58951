#include "presentation/TouchControls.h"

#include <string>
#include <string_view>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/os/Device.h"
#include "platform/os/Env.h"

namespace qel {

bool TouchControls::wanted() {
    if (const std::string env = Env::get(ENV); !env.empty()) return env != "0";
    std::string mode = "auto";
    const auto path = UserPaths::user_path("settings.cfg");
    ConfigFile cfg;
    if (!path.empty() && cfg.load(path)) mode = cfg.get_text("ui", "touch", "auto");
    if (mode == "on") return true;
    if (mode == "off") return false;
    return Device::is_mobile();
}

}  // namespace qel

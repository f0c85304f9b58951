#include "platform/os/Desktop.h"

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/os/Process.h"

namespace qel {

bool Desktop::open_folder(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) {
        Log::warn("DESKTOP ", "cannot open '", path, "': not a folder");
        return false;
    }
    // Absolute, so the argument starts with '/' and can never read as an option.
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) {
        Log::warn("DESKTOP ", "cannot open '", path, "': ", ec.message());
        return false;
    }
    SpawnOptions options;
    options.detached = true;
    return Process::spawn("xdg-open", {full.string()}, options) > 0;
}

}  // namespace qel

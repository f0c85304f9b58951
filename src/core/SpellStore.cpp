#include "core/SpellStore.h"

#include <system_error>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"

namespace qel {

namespace fs = std::filesystem;

std::optional<std::string> SpellStore::read_file(const fs::path& path, size_t max_bytes) {
    // A file that is not there yet (a first run) is not worth a log line.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return Files::read(path, max_bytes);
}

bool SpellStore::write_file(const fs::path& path, std::string_view data) {
    return AtomicFile::write(path, data);
}

}  // namespace qel

#include "core/SpellStore.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "platform/log/Log.h"

namespace qel {

namespace fs = std::filesystem;

std::optional<std::string> SpellStore::read_file(const fs::path& path, size_t max_bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec || size > max_bytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    if (static_cast<size_t>(in.gcount()) != size) return std::nullopt;
    return data;
}

bool SpellStore::write_file(const fs::path& path, std::string_view data) {
    fs::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::warn("LOADOUT ", "cannot write ", path.string());
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        Log::warn("LOADOUT ", "cannot write ", path.string());
        return false;
    }
    return true;
}

}  // namespace qel

/*
 * Loads pictures from memory or disk and saves them as PNG or WebP. Loading checks the file size,
 * reads the whole file and lets the leading bytes, not the file extension, choose the codec.
 * Saving encodes fully in memory first and then replaces the target through a temporary file.
 */
#include "platform/image/ImageIO.h"

#include "platform/image/PngCodec.h"
#include "platform/image/WebpCodec.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace qel {

namespace {

Image decode_named(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string_view name) {
    // Input shorter than 12 bytes, or with any other start, goes to the PNG codec.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return WebpCodec::decode(bytes, limits, name);
    return PngCodec::decode(bytes, limits, name);
}

}  // namespace

Image ImageIO::decode(std::span<const uint8_t> bytes, const ImageLimits& limits) {
    return decode_named(bytes, limits, {});
}

Image ImageIO::load(const std::string& path, const ImageLimits& limits) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::warn("Image: cannot read ", path, ": ", ec.message());
        return {};
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > static_cast<uintmax_t>(MAX_FILE_BYTES)) {
        Log::warn("Image: ", path, " is too large (", size, " bytes)");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that shrank since its size was taken makes the read come up short and fails here.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::warn("Image: cannot read ", path);
        return {};
    }
    return decode_named(bytes, limits, path);
}

bool ImageIO::_write_atomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary sits beside the target, so the rename normally stays on one file system and
    // swaps the file in one step.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::warn("Image: cannot write ", tmp, ": ", std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the data, so the loop goes on from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so the final name is not given to bytes still waiting
    // to reach the disk.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    // Saved because close may overwrite errno.
    const int saved_errno = errno;
    ::close(fd);
    if (!written || std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::warn("Image: cannot write ", path, ": ", std::strerror(written ? errno : saved_errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool ImageIO::save_png(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = PngCodec::encode(image);
    // An empty encoding counts as failure and leaves an existing file untouched.
    return !bytes.empty() && _write_atomic(path, bytes);
}

bool ImageIO::save_webp(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = WebpCodec::encode(image);
    return !bytes.empty() && _write_atomic(path, bytes);
}

}  // namespace qel

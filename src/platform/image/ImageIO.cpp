#include "platform/image/ImageIO.h"

#include "platform/image/PngCodec.h"
#include "platform/image/WebpCodec.h"
#include "platform/log/Log.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"

#include <cstring>
#include <optional>

namespace qel {

namespace {

Image decode_named(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string_view name) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return WebpCodec::decode(bytes, limits, name);
    return PngCodec::decode(bytes, limits, name);
}

}  // namespace

Image ImageIO::decode(std::span<const uint8_t> bytes, const ImageLimits& limits) {
    return decode_named(bytes, limits, {});
}

Image ImageIO::load(const std::string& path, const ImageLimits& limits) {
    const std::optional<std::string> text = Files::read(path, static_cast<size_t>(MAX_FILE_BYTES));
    if (!text) return {};  // Files::read logged why
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text->data()), text->size());
    return decode_named(bytes, limits, path);
}

bool ImageIO::_write_atomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return AtomicFile::write(path, std::span<const uint8_t>(bytes));
}

bool ImageIO::save_png(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = PngCodec::encode(image);
    return !bytes.empty() && _write_atomic(path, bytes);
}

bool ImageIO::save_webp(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = WebpCodec::encode(image);
    return !bytes.empty() && _write_atomic(path, bytes);
}

}  // namespace qel

/*
 * Converts between WebP data in memory and RGBA8 pictures. Both encoders go through encode_with,
 * which sets up libwebp's config, picture and memory writer and copies the result out. decode goes
 * from signature to header to limits, and allocates pixels only once these have passed.
 */
#include "platform/image/WebpCodec.h"

#include "platform/log/Log.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace qel {

namespace {

// Lossless mode uses effort and ignores quality; lossy mode does the reverse.
std::vector<uint8_t> encode_with(const Image& image, bool lossless, float quality, int effort) {
    if (image.empty()) {
        Log::warn("WebP: cannot encode an empty picture");
        return {};
    }
    if (image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION) {
        Log::warn("WebP: ", image.width(), "x", image.height(), " is beyond the format's ", WEBP_MAX_DIMENSION,
                  " pixel limit");
        return {};
    }
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        Log::error("WebP: library version mismatch");
        return {};
    }
    config.lossless = lossless ? 1 : 0;
    // Without exact, libwebp may change the colour hidden under fully transparent pixels.
    config.exact = lossless ? 1 : 0;
    // In lossless mode libwebp reads quality as compression effort, not as fidelity. effort 50
    // gives quality 50 and method 50 / 17 = 2; effort 100 gives method 5.
    config.quality = lossless ? static_cast<float>(std::clamp(effort, 0, 100)) : std::clamp(quality, 0.0f, 100.0f);
    config.method = lossless ? std::clamp(effort / 17, 0, 6) : 4;
    // Has to be set before the import: with 0 the pixels are converted to YUV, which loses colour
    // precision.
    picture.use_argb = lossless ? 1 : 0;
    picture.width = image.width();
    picture.height = image.height();

    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;

    std::vector<uint8_t> out;
    if (!WebPPictureImportRGBA(&picture, image.data(), image.width() * 4)) {
        Log::warn("WebP: cannot import the picture (out of memory)");
    } else if (!WebPEncode(&config, &picture)) {
        Log::warn("WebP: encoding failed (error ", static_cast<int>(picture.error_code), ")");
    } else {
        // The bytes are copied because the writer owns its buffer, which is freed below.
        out.assign(writer.mem, writer.mem + writer.size);
    }
    // Both releases run whether the import, the encoding or neither failed.
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return out;
}

}  // namespace

// The length test comes first so that neither comparison reads past the data. Bytes 4 to 7, the
// RIFF size, are not checked.
bool WebpCodec::is_webp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

Image WebpCodec::decode(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string_view name) {
    const std::string src = name.empty() ? std::string("WebP") : "WebP " + std::string(name);
    if (!is_webp(bytes)) {
        Log::warn(src, ": not a WebP file (", bytes.size(), " bytes)");
        return {};
    }
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) {
        Log::warn(src, ": cannot read the header (status ", static_cast<int>(status), ")");
        return {};
    }
    if (features.has_animation) {
        Log::warn(src, ": animated pictures are not supported");
        return {};
    }
    // allows logs its own refusal, so no second line is written here.
    if (!limits.allows(features.width, features.height, src)) return {};

    const int w = features.width, h = features.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), w * 4)) {
        Log::warn(src, ": cannot decode (truncated or corrupt data)");
        return {};
    }
    return Image::from_rgba(w, h, std::move(pixels));
}

std::vector<uint8_t> WebpCodec::encode_lossless(const Image& image, int effort) {
    return encode_with(image, true, 0.0f, effort);
}

std::vector<uint8_t> WebpCodec::encode_lossy(const Image& image, float quality) {
    return encode_with(image, false, quality, 0);
}

}  // namespace qel

/*
 * Converts between PNG data in memory and RGBA8 pictures. decode and encode each set up a
 * PngContext and the libpng structs, pass them to run_decode or run_encode, then destroy the
 * structs and log any failure. The context is registered both as libpng's error pointer and as its
 * I/O pointer, so the callbacks find their buffers and message slot there. On an error on_error
 * stores the text and jumps back to the setjmp in the run function, which returns false.
 */
#include "platform/image/PngCodec.h"

#include "platform/log/Log.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

namespace qel {

namespace {

// Everything the libpng callbacks touch. It lives in the caller of the
// setjmp function, so a longjmp never skips its destructor.
struct PngContext {
    std::span<const uint8_t> input;
    size_t offset = 0;
    const ImageLimits* limits = nullptr;
    std::string_view label;
    int width = 0;
    int height = 0;
    bool refused = false;  // over the limits: already logged
    std::vector<uint8_t> pixels;
    // Row pointers for libpng: into pixels when decoding, into the caller's image when encoding.
    std::vector<png_bytep> rows;
    std::vector<uint8_t>* output = nullptr;
    char error[200] = {0};
};

PngContext& context_of(png_structp png) { return *static_cast<PngContext*>(png_get_io_ptr(png)); }

// Keeps the first message. libpng requires that an error handler does not return, hence the jump.
void on_error(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    if (ctx && ctx->error[0] == 0) std::snprintf(ctx->error, sizeof ctx->error, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // damaged ancillary chunks are skipped quietly

void read_bytes(png_structp png, png_bytep out, size_t length) {
    PngContext& ctx = context_of(png);
    // offset never exceeds the input size, so the subtraction cannot wrap. libpng expects exactly
    // length bytes, so a shorter remainder is an error and not a partial read.
    if (length > ctx.input.size() - ctx.offset) png_error(png, "file is truncated");
    std::memcpy(out, ctx.input.data() + ctx.offset, length);
    ctx.offset += length;
}

void write_bytes(png_structp png, png_bytep data, size_t length) {
    PngContext& ctx = context_of(png);
    ctx.output->insert(ctx.output->end(), data, data + length);
}

void flush_nothing(png_structp) {}

// All libpng calls that may longjmp happen in these two functions. They keep
// no C++ objects of their own (only trivially destructible locals), so the
// jump back to setjmp is well defined.
bool run_decode(png_structp png, png_infop info, PngContext& ctx) {
    // setjmp returns 0 when first called and non-zero when on_error jumps back here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &ctx, read_bytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (!ctx.limits->allows(w, h, ctx.label)) {
        ctx.refused = true;
        return false;
    }
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // The transforms below bring every colour type to four 8-bit channels. A 2-bit grey file
    // without tRNS, for example, is expanded to one byte per pixel, then to three for RGB, then to
    // four by the filler.
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The fourth byte comes from the file's alpha, from tRNS or from this opaque filler; adding it
    // to a picture that already gets alpha from tRNS would be wrong.
    if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Must follow the transform settings: it applies them to info, so that the row size tested
    // next is that of the output.
    png_read_update_info(png, info);
    // The rows are laid out w * 4 bytes apart, so a longer row would run past its place in pixels.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row layout");

    ctx.width = static_cast<int>(w);
    ctx.height = static_cast<int>(h);
    ctx.pixels.resize(static_cast<size_t>(w) * h * 4);
    ctx.rows.resize(h);
    // The pointers are taken after pixels has its final size, since a later resize could move the
    // buffer.
    for (png_uint_32 y = 0; y < h; ++y) ctx.rows[y] = ctx.pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, ctx.rows.data());
    return true;
}

// Expects ctx.rows to hold one entry per image row and level to be within 0..9; encode sees to
// both.
bool run_encode(png_structp png, png_infop info, const Image& image, int level, PngContext& ctx) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &ctx, write_bytes, flush_nothing);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The cast is needed because libpng's row type is not const; the pixels are only read.
    for (int y = 0; y < image.height(); ++y) ctx.rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.data()) + static_cast<size_t>(y) * image.width() * 4;
    png_write_image(png, ctx.rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool PngCodec::is_png(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof SIGNATURE && std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) == 0;
}

Image PngCodec::decode(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string_view name) {
    const std::string src = name.empty() ? std::string("PNG") : "PNG " + std::string(name);
    if (!is_png(bytes)) {
        Log::warn(src, ": not a PNG file (", bytes.size(), " bytes)");
        return {};
    }
    PngContext ctx;
    ctx.input = bytes;
    ctx.limits = &limits;
    // label is a view of src, which therefore has to outlive the decoding.
    ctx.label = src;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, on_error, on_warning);
    if (!png) {
        Log::error(src, ": cannot create a reader");
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        Log::error(src, ": cannot create a reader");
        return {};
    }
    // Our own limits are checked with a clear message; libpng's stay wide.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    const bool ok = run_decode(png, info, ctx);
    // Reached after success, refusal and error alike, so the structs are released in one place.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        if (!ctx.refused) Log::warn(src, ": cannot decode: ", ctx.error[0] ? ctx.error : "unknown error");
        return {};
    }
    return Image::from_rgba(ctx.width, ctx.height, std::move(ctx.pixels));
}

std::vector<uint8_t> PngCodec::encode(const Image& image, int compression_level) {
    if (image.empty()) {
        Log::warn("PNG: cannot encode an empty picture");
        return {};
    }
    std::vector<uint8_t> out;
    PngContext ctx;
    ctx.output = &out;
    // Sized here so that run_encode need not allocate the row table after its setjmp.
    ctx.rows.resize(static_cast<size_t>(image.height()));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, on_error, on_warning);
    if (!png) {
        Log::error("PNG: cannot create a writer");
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        Log::error("PNG: cannot create a writer");
        return {};
    }
    const bool ok = run_encode(png, info, image, std::clamp(compression_level, 0, 9), ctx);
    png_destroy_write_struct(&png, &info);
    // Bytes written before the error are dropped with out, so callers never receive a partial
    // file.
    if (!ok) {
        Log::warn("PNG: cannot encode: ", ctx.error[0] ? ctx.error : "unknown error");
        return {};
    }
    return out;
}

}  // namespace qel

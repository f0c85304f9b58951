/*
 * Turns a list of JSON records into one zstd frame of CBOR and back. Writing runs records through
 * the CBOR encoder, the compressor and an atomic file write. Reading in full undoes that: the
 * frame is expanded under a byte cap, parsed, and required to be an array. Reading the first
 * record takes a separate path that expands just the start of the file, steps over the array head
 * and parses one value. No state is kept between calls, and each failing step returns an empty
 * result that its caller passes on.
 */
#include "platform/io/RecordContainer.h"

#include <algorithm>
#include <memory>
#include <span>
#include <zstd.h>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Lets unique_ptr own the zstd stream, so the early returns on error release it too.
struct DStreamFree {
    void operator()(ZSTD_DStream* d) const { ZSTD_freeDStream(d); }
};

// Up to `cap` bytes of what the leading part of a frame unpacks to; the
// frame may go on past the bytes given.
std::optional<std::string> decompress_head(std::string_view frame, size_t cap) {
    std::unique_ptr<ZSTD_DStream, DStreamFree> ds(ZSTD_createDStream());
    if (!ds || ZSTD_isError(ZSTD_initDStream(ds.get()))) {
        Log::error("RECORDS ", "cannot start decompression");
        return std::nullopt;
    }
    // The buffer is the whole allowance: it never grows, so output stops at cap bytes however much
    // the frame holds.
    std::string out(cap, '\0');
    ZSTD_inBuffer in{frame.data(), frame.size(), 0};
    ZSTD_outBuffer dst{out.data(), out.size(), 0};
    while (dst.pos < dst.size) {
        const size_t before_in = in.pos, before_out = dst.pos;
        const size_t hint = ZSTD_decompressStream(ds.get(), &dst, &in);
        if (ZSTD_isError(hint)) {
            Log::warn("RECORDS ", "refused frame: ", ZSTD_getErrorName(hint));
            return std::nullopt;
        }
        // Hint 0 means the frame ended. No movement on either side means the input ran out, which
        // is normal here because the caller passes only the head of a file. What was unpacked so
        // far is kept, whereas decompress() treats the same state as truncation.
        if (hint == 0 || (before_in == in.pos && before_out == dst.pos)) break;
    }
    out.resize(dst.pos);
    return out;
}

// The bytes after a CBOR array's head, or nothing when they do not start
// with a non-empty array.
std::optional<std::span<const uint8_t>> after_array_head(std::span<const uint8_t> cbor) {
    // The top three bits of a CBOR head byte give the major type, and 4 is an array. For 0x83,
    // 0x83 >> 5 is 4 and the low five bits are 3: three items, with the first one starting at the
    // next byte.
    if (cbor.empty() || (cbor[0] >> 5) != 4) return std::nullopt;
    const uint8_t extra = cbor[0] & 0x1f;
    size_t head = 1;
    // Low bits 24 to 27 say that the item count follows in 1, 2, 4 or 8 bytes, so 0x98 makes a
    // 2-byte head. Values 1 to 23 are the count itself, and 31 is an array of indefinite length;
    // both keep the 1-byte head. The count is not read, since one record is wanted.
    if (extra == 24) head = 2;
    else if (extra == 25) head = 3;
    else if (extra == 26) head = 5;
    else if (extra == 27) head = 9;
    else if (extra == 0 || (extra > 27 && extra != 31)) return std::nullopt;
    // Nothing after the head means there is no first record to parse.
    if (cbor.size() <= head) return std::nullopt;
    return cbor.subspan(head);
}

}  // namespace

std::string RecordContainer::pack(const std::vector<nlohmann::json>& records, int level) {
    std::vector<uint8_t> cbor = Json::to_cbor(nlohmann::json(records));
    // An empty list still encodes to one byte, so no bytes at all means the encoding failed.
    if (cbor.empty()) return {};
    std::string out;
    // compressBound is the worst case for this input, so the compressor cannot run out of room;
    // the string is cut to the real size afterwards.
    out.resize(ZSTD_compressBound(cbor.size()));
    // The level is clamped, so 0 or a negative level becomes 1. This one-shot call also records
    // the content size in the frame header, which lets decompress() refuse an oversized frame
    // early.
    size_t n = ZSTD_compress(out.data(), out.size(), cbor.data(), cbor.size(),
                             std::clamp(level, 1, ZSTD_maxCLevel()));
    if (ZSTD_isError(n)) {
        Log::error("RECORDS ", "compression failed: ", ZSTD_getErrorName(n));
        return {};
    }
    out.resize(n);
    return out;
}

std::optional<std::string> RecordContainer::decompress(std::string_view frame, size_t max_bytes) {
    unsigned long long declared = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) {
        Log::warn("RECORDS ", "refused ", frame.size(), " bytes: not a zstd frame");
        return std::nullopt;
    }
    // The unknown marker is itself a huge number, so it must be ruled out before comparing, or
    // each frame without a declared size would be refused here.
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > max_bytes) {
        Log::warn("RECORDS ", "refused frame declaring ", declared, " bytes, limit ", max_bytes);
        return std::nullopt;
    }
    std::unique_ptr<ZSTD_DStream, DStreamFree> ds(ZSTD_createDStream());
    if (!ds || ZSTD_isError(ZSTD_initDStream(ds.get()))) {
        Log::error("RECORDS ", "cannot start decompression");
        return std::nullopt;
    }
    // Never trust the declared size beyond the check above: stream with a
    // hard cap, holding at most one byte more than the limit. A few bytes
    // may declare anything up to the cap, so the buffer starts at most at
    // FIRST_BUFFER and grows only as real output arrives.
    constexpr size_t FIRST_BUFFER = size_t(16) << 20;
    std::string out;
    size_t initial = declared != ZSTD_CONTENTSIZE_UNKNOWN ? static_cast<size_t>(declared) + 1
                                                          : ZSTD_DStreamOutSize();
    initial = std::min(initial, FIRST_BUFFER);
    out.resize(std::min(max_bytes + 1, std::max<size_t>(initial, 1)));
    ZSTD_inBuffer in{frame.data(), frame.size(), 0};
    ZSTD_outBuffer dst{out.data(), out.size(), 0};
    size_t hint = 1;
    for (;;) {
        // A full buffer is either proof of excess or a reason to grow. With max_bytes 100 the
        // buffer stops at 101 bytes, and filling that last byte shows the limit was passed.
        if (dst.pos == dst.size) {
            if (dst.pos > max_bytes) break;
            out.resize(std::min(max_bytes + 1, out.size() * 2));
            // Resizing may move the string's storage, so dst must point at the new block. dst.pos
            // is an offset and stays valid.
            dst.dst = out.data();
            dst.size = out.size();
        }
        size_t before_in = in.pos, before_out = dst.pos;
        hint = ZSTD_decompressStream(ds.get(), &dst, &in);
        if (ZSTD_isError(hint)) {
            Log::warn("RECORDS ", "refused frame: ", ZSTD_getErrorName(hint));
            return std::nullopt;
        }
        if (dst.pos > max_bytes) break;
        // Success needs both a finished frame and no input left. Leftover bytes are not ignored:
        // the loop goes on and hands them to zstd.
        if (hint == 0 && in.pos == in.size) {
            out.resize(dst.pos);
            return out;
        }
        // The buffer had room, so a call that moves neither side can only be waiting for input
        // that does not exist. Using up the input is not enough to decide this, as zstd may still
        // hold output to flush.
        if (in.pos == in.size && before_in == in.pos && before_out == dst.pos) {
            Log::warn("RECORDS ", "refused frame: truncated");
            return std::nullopt;
        }
    }
    Log::warn("RECORDS ", "refused frame: decompresses past the limit of ", max_bytes, " bytes");
    return std::nullopt;
}

std::optional<std::vector<nlohmann::json>> RecordContainer::unpack(std::string_view bytes, size_t max_bytes) {
    std::optional<std::string> cbor = decompress(bytes, max_bytes);
    if (!cbor) return std::nullopt;
    JsonLimits limits;
    // JsonLimits defaults to 32 MiB, below this class's 256 MiB default, so without this line
    // larger containers would unpack and then be refused by the parser. The limits on depth,
    // values and decoded memory keep their defaults.
    limits.max_bytes = max_bytes;
    std::optional<nlohmann::json> v = Json::from_cbor(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cbor->data()), cbor->size()), limits,
        "record container");
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        Log::warn("RECORDS ", "refused container: not a list of records");
        return std::nullopt;
    }
    std::vector<nlohmann::json> records;
    records.reserve(v->size());
    // Records are moved out of the parsed array, which is dropped on return, so large byte strings
    // are not copied.
    for (auto& r : *v) records.push_back(std::move(r));
    return records;
}

bool RecordContainer::write_file(const std::filesystem::path& path, const std::vector<nlohmann::json>& records,
                                 int level) {
    std::string bytes = pack(records, level);
    // A packed frame is never empty, not even for zero records, so this means failure, and the
    // file at path is left as it was.
    if (bytes.empty()) return false;
    return AtomicFile::write(path, bytes);
}

std::optional<std::vector<nlohmann::json>> RecordContainer::read_file(const std::filesystem::path& path,
                                                                      size_t max_bytes) {
    // A frame never holds more than the data it expands to plus small
    // overhead, so the compressed file is bounded by the same limit.
    std::optional<std::string> bytes = Files::read(path, max_bytes + (size_t(1) << 16));
    if (!bytes) return std::nullopt;
    return unpack(*bytes, max_bytes);
}

std::optional<nlohmann::json> RecordContainer::read_first(const std::filesystem::path& path, size_t head_bytes) {
    // The compressor's blocks are decoded whole, and one may be stored
    // uncompressed: the first head_bytes of records may need a block more.
    std::optional<std::string> bytes = Files::read_head(path, head_bytes + ZSTD_BLOCKSIZE_MAX + 4096);
    if (!bytes) return std::nullopt;
    // Only the error value matters here; a missing or large declared size is fine, because the
    // output is capped at head_bytes anyway.
    if (ZSTD_getFrameContentSize(bytes->data(), bytes->size()) == ZSTD_CONTENTSIZE_ERROR) {
        Log::warn("RECORDS ", "refused ", path.string(), ": not a zstd frame");
        return std::nullopt;
    }
    std::optional<std::string> cbor = decompress_head(*bytes, head_bytes);
    if (!cbor) return std::nullopt;
    const auto records =
        after_array_head(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cbor->data()), cbor->size()));
    if (!records) {
        Log::warn("RECORDS ", "refused ", path.string(), ": not a list of records");
        return std::nullopt;
    }
    JsonLimits limits;
    limits.max_bytes = head_bytes;
    // The unpacked bytes may stop in the middle of a later record, so only the leading value is
    // parsed. From 0x82 0xa0 0xa0, an array of two empty maps, the head is skipped, the first 0xa0
    // is returned and the second is not read. A first record longer than head_bytes is cut short
    // and refused.
    return Json::from_cbor_leading(*records, limits, "first record of " + path.string());
}

}  // namespace qel

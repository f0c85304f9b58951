#include "platform/io/RecordContainer.h"

#include <algorithm>
#include <memory>
#include <zstd.h>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

struct DStreamFree {
    void operator()(ZSTD_DStream* d) const { ZSTD_freeDStream(d); }
};

}  // namespace

std::string RecordContainer::pack(const std::vector<nlohmann::json>& records, int level) {
    std::vector<uint8_t> cbor = Json::to_cbor(nlohmann::json(records));
    if (cbor.empty()) return {};
    std::string out;
    out.resize(ZSTD_compressBound(cbor.size()));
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
        if (dst.pos == dst.size) {
            if (dst.pos > max_bytes) break;
            out.resize(std::min(max_bytes + 1, out.size() * 2));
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
        if (hint == 0 && in.pos == in.size) {
            out.resize(dst.pos);
            return out;
        }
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
    for (auto& r : *v) records.push_back(std::move(r));
    return records;
}

bool RecordContainer::write_file(const std::filesystem::path& path, const std::vector<nlohmann::json>& records,
                                 int level) {
    std::string bytes = pack(records, level);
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

}  // namespace qel

/*
 * Runs zlib's streaming calls over whole buffers in memory, feeding input and draining output in
 * pieces. Both directions grow their output string as needed and set the output pointer again on
 * each turn, since a resize may move the buffer. Compression finishes when zlib reports the end of
 * the stream; decompression must also tell a finished stream from a cut, damaged or oversized one,
 * and collects the reason in `fault` so that a single exit frees the state and logs.
 */
#include "platform/io/Gzip.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

#include "platform/log/Log.h"

namespace qel {

namespace {

// zlib counts in uInt; feed and drain it in pieces that always fit.
constexpr size_t CHUNK = size_t(1) << 20;
// Adding 16 to the window bits makes zlib write and require the gzip header and trailer instead of
// its own.
constexpr int GZIP_WINDOW = 15 + 16;  // 32 KiB window, gzip wrapper

}  // namespace

std::string Gzip::compress(std::string_view data, int level) {
    z_stream z{};
    if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, GZIP_WINDOW, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Log::error("GZIP ", "cannot start compression");
        return {};
    }
    std::string out;
    // deflateBound estimates the worst case for the whole input, so the doubling inside the loop
    // is only a fallback.
    out.resize(deflateBound(&z, static_cast<uLong>(std::min<size_t>(data.size(), ULONG_MAX))) + 64);
    size_t in_pos = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0 && in_pos < data.size()) {
            size_t n = std::min(CHUNK, data.size() - in_pos);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + in_pos));
            z.avail_in = static_cast<uInt>(n);
            in_pos += n;
        }
        if (z.total_out == out.size()) out.resize(out.size() * 2);
        size_t done = z.total_out;
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = static_cast<uInt>(std::min(CHUNK, out.size() - done));
        // Z_FINISH is given only once all input has been handed over and consumed. Empty data gets
        // it on the first turn and yields a valid gzip stream with no content. Z_BUF_ERROR only
        // means no progress was possible this turn, so it is not a failure.
        rc = deflate(&z, in_pos == data.size() && z.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            deflateEnd(&z);
            Log::error("GZIP ", "compression failed: ", rc);
            return {};
        }
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::optional<std::string> Gzip::decompress(std::string_view data, size_t max_bytes) {
    z_stream z{};
    if (inflateInit2(&z, GZIP_WINDOW) != Z_OK) {
        Log::error("GZIP ", "cannot start decompression");
        return std::nullopt;
    }
    std::string out;
    size_t in_pos = 0;
    // Counted here because inflateReset sets zlib's own total back to zero, while the limit
    // applies to all members together.
    size_t produced = 0;
    const char* fault = nullptr;
    for (;;) {
        if (z.avail_in == 0 && in_pos < data.size()) {
            size_t n = std::min(CHUNK, data.size() - in_pos);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + in_pos));
            z.avail_in = static_cast<uInt>(n);
            in_pos += n;
        }
        // Room for at most one byte past the bound: producing it proves the
        // stream is too large without ever holding more than the bound.
        if (produced == out.size()) {
            if (produced > max_bytes) {
                fault = "larger than the limit";
                break;
            }
            // With max_bytes 100 the buffer becomes min(101, 16384) = 101 bytes, so a stream of
            // exactly 100 bytes passes and the 101st byte triggers the refusal.
            out.resize(std::min(max_bytes + 1, std::max<size_t>(out.size() * 2, 16384)));
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(std::min(CHUNK, out.size() - produced));
        uInt before_out = z.avail_out;
        uInt before_in = z.avail_in;
        int rc = inflate(&z, Z_NO_FLUSH);
        produced += before_out - z.avail_out;
        if (produced > max_bytes) {
            fault = "larger than the limit";
            break;
        }
        if (rc == Z_STREAM_END) {
            // Input left after a member is read as the start of another one; bytes without a gzip
            // header then fail as malformed in the next inflate call.
            if (z.avail_in == 0 && in_pos == data.size()) break;
            // Another gzip member may follow; anything else is garbage.
            if (inflateReset(&z) != Z_OK) {
                fault = "malformed";
                break;
            }
            continue;
        }
        if (rc == Z_BUF_ERROR && before_in == z.avail_in && before_out == z.avail_out) {
            // Empty input ends here as truncated: nothing is consumed or produced and nothing is
            // left to feed.
            if (z.avail_in == 0 && in_pos == data.size()) {
                fault = "truncated";
                break;
            }
            continue;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            fault = rc == Z_MEM_ERROR ? "out of memory" : "malformed";
            break;
        }
        // Spare output room shows that inflate stopped for lack of input. With a full output
        // buffer it may still hold bytes back, so the loop takes another turn.
        if (rc == Z_OK && z.avail_in == 0 && in_pos == data.size() && z.avail_out != 0) {
            fault = "truncated";
            break;
        }
    }
    inflateEnd(&z);
    if (fault) {
        Log::warn("GZIP ", "refused stream of ", data.size(), " bytes: ", fault, " (limit ", max_bytes, " bytes)");
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

}  // namespace qel

/*
 * Converts sprite sets to and from the QELMAPRES byte layout. Reading goes through one Reader
 * whose first failure sticks, so the helpers can stop early and read checks a single state at the
 * end. The write helpers emit fields in the same order as the read helpers take them, and a change
 * to one side needs the same change on the other.
 */
#include "world/MapResFile.h"

#include <cstring>

#include "platform/log/Log.h"

namespace qel {

namespace {

// Reads forward through the bytes; any short read or broken cap marks the
// whole read failed with its reason.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : _b(b) {}
    bool ok() const { return _why.empty(); }
    const std::string& why() const { return _why; }
    size_t left() const { return _b.size() - _pos; }

    // Keeps the first reason, since later failures are only its consequences. The false result
    // lets callers fail and return in one statement.
    bool fail(std::string why) {
        if (_why.empty()) _why = std::move(why);
        return false;
    }
    // Gives 0 on a short read, which is also a valid value, so callers check ok() before relying
    // on it. Bytes 00 00 01 02 give 258.
    uint32_t u32() {
        if (!ok() || left() < 4) {
            fail("file ends inside a number");
            return 0;
        }
        const uint8_t* p = _b.data() + _pos;
        _pos += 4;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }
    int32_t s32() {
        const uint32_t u = u32();
        // Undoes two's complement in 64 bits: 0xFFFFFFFE is 4294967294, less 4294967296 gives -2.
        return static_cast<int32_t>(static_cast<int64_t>(u) - (u >= 0x80000000u ? (int64_t(1) << 32) : 0));
    }
    uint8_t u8() {
        if (!ok() || left() < 1) {
            fail("file ends inside a sprite");
            return 0;
        }
        return _b[_pos++];
    }
    bool bytes(size_t n, std::vector<uint8_t>& out) {
        if (!ok()) return false;
        // Comparing with the bytes left, not adding n to _pos, keeps a huge length from wrapping
        // round.
        if (left() < n) return fail("a length runs past the end of the file");
        out.assign(_b.begin() + static_cast<std::ptrdiff_t>(_pos), _b.begin() + static_cast<std::ptrdiff_t>(_pos + n));
        _pos += n;
        return true;
    }

private:
    std::span<const uint8_t> _b;
    size_t _pos = 0;
    std::string _why;
};

bool read_pic(Reader& r, Pic& pic) {
    pic.width = r.s32();
    pic.height = r.s32();
    pic.drawn_w = r.s32();
    pic.drawn_h = r.s32();
    pic.off_x = r.s32();
    pic.off_y = r.s32();
    if (!r.ok()) return false;
    // Negative sides are refused before the cast to unsigned. The cap also bounds the area product
    // checked at the end.
    for (int32_t side : {pic.width, pic.height, pic.drawn_w, pic.drawn_h}) {
        if (side < 0 || uint32_t(side) > MapResFile::MAX_SIDE) return r.fail("a sprite side is out of range");
    }
    const int32_t lim = int32_t(MapResFile::MAX_SIDE);
    if (pic.off_x < -lim || pic.off_x > lim || pic.off_y < -lim || pic.off_y > lim) {
        return r.fail("a sprite offset is out of range");
    }
    const uint32_t pal = r.u32();
    if (!r.ok()) return false;
    if (pal > MapResFile::MAX_PALETTE) return r.fail("a palette is too long");
    // Each colour takes four bytes, so 100 colours need 400 still unread. Testing this before the
    // resize stops a false count from allocating memory.
    if (size_t(pal) * 4 > r.left()) return r.fail("a palette runs past the end of the file");
    pic.palette.resize(pal);
    // The top byte is dropped, leaving a 24-bit colour; write_array masks the same way.
    for (uint32_t i = 0; i < pal; ++i) pic.palette[i] = r.u32() & 0xFFFFFFu;
    const uint32_t len = r.u32();
    if (!r.ok()) return false;
    if (len > MapResFile::MAX_INDEX_BYTES) return r.fail("an index block is too long");
    if (!r.bytes(len, pic.idx)) return false;
    // The block is read as drawn_w per row; a length that disagrees would
    // send every later lookup out of step, so it is refused here.
    if (uint64_t(pic.drawn_w) * uint64_t(pic.drawn_h) != len) {
        return r.fail("an index block does not match its sprite's size");
    }
    return true;
}

bool read_array(Reader& r, std::vector<std::optional<Pic>>& out) {
    const uint32_t n = r.u32();
    if (!r.ok()) return false;
    if (n > MapResFile::MAX_SPRITES) return r.fail("too many sprites");
    // Every slot takes at least its one-byte presence mark, so a count above the bytes left cannot
    // be true. This also limits the reserve below.
    if (n > r.left()) return r.fail("a sprite count runs past the end of the file");
    out.clear();
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (r.u8() == 0) {
            // A zero is either an empty slot or a failed read, and only ok() tells which.
            if (!r.ok()) return false;
            // Empty slots are kept so that later sprites hold their index.
            out.emplace_back();
            continue;
        }
        Pic pic;
        if (!read_pic(r, pic)) return false;
        out.emplace_back(std::move(pic));
    }
    return r.ok();
}

bool read_flags(Reader& r, std::vector<uint8_t>& out) {
    const uint32_t n = r.u32();
    if (!r.ok()) return false;
    if (n > MapResFile::MAX_FLAGS) return r.fail("a flag array is too long");
    return r.bytes(n, out);
}

class Writer {
public:
    void u32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        out.insert(out.end(), b, b + 4);
    }
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    std::vector<uint8_t> out;
};

// Writes the count, then a presence byte for each slot, with the sprite's fields after it when the
// byte is 1. An empty slot is a single 0.
void write_array(Writer& w, const std::vector<std::optional<Pic>>& arr) {
    w.u32(static_cast<uint32_t>(arr.size()));
    for (const auto& p : arr) {
        w.out.push_back(p ? 1 : 0);
        if (!p) continue;
        w.s32(p->width);
        w.s32(p->height);
        w.s32(p->drawn_w);
        w.s32(p->drawn_h);
        w.s32(p->off_x);
        w.s32(p->off_y);
        w.u32(static_cast<uint32_t>(p->palette.size()));
        for (uint32_t c : p->palette) w.u32(c & 0xFFFFFFu);
        w.u32(static_cast<uint32_t>(p->idx.size()));
        w.out.insert(w.out.end(), p->idx.begin(), p->idx.end());
    }
}

}  // namespace

MapResSet MapResFile::read(std::span<const uint8_t> bytes) {
    // The size test comes first so that neither memcmp nor the look at the tenth byte reads past
    // the end.
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "QELMAPRES", 9) != 0) {
        Log::error("OriginalMap: not a map_resources.bin");
        return {};
    }
    const bool two = bytes[9] == '1';
    Reader r(bytes.subspan(10));
    MapResSet set;
    // The chain stops at the first part that fails. Its value is not used, because the Reader
    // holds the outcome.
    read_array(r, set.textures) && read_array(r, set.doodads) && (two || read_array(r, set.bank16)) &&
        read_flags(r, set.slope_limited) && read_flags(r, set.tilts);
    if (!r.ok()) {
        Log::error("OriginalMap: damaged art file (", r.why(), ")");
        // The partly filled set is dropped, so callers do not see half an art file.
        return {};
    }
    return set;
}

// Without with_bank16 that array is left out, and reading the bytes back gives an empty bank16.
std::vector<uint8_t> MapResFile::write(const MapResSet& set, bool with_bank16) {
    Writer w;
    const char* magic = with_bank16 ? "QELMAPRES2" : "QELMAPRES1";
    w.out.insert(w.out.end(), magic, magic + 10);
    write_array(w, set.textures);
    write_array(w, set.doodads);
    if (with_bank16) write_array(w, set.bank16);
    for (const auto* flags : {&set.slope_limited, &set.tilts}) {
        w.u32(static_cast<uint32_t>(flags->size()));
        w.out.insert(w.out.end(), flags->begin(), flags->end());
    }
    return w.out;
}

}  // namespace qel

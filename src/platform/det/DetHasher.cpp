/*
 * Turns integers, byte strings and nested lists into a tagged byte stream and hashes it with
 * XXH64. Small items collect in a fixed buffer that is flushed into the hash state when the next
 * one does not fit; a byte string too big for the remaining room goes straight to the state, after
 * a flush that keeps the stream in order. Finishing closes the stream, takes the digest and resets
 * everything for the next value.
 */
#include "platform/det/DetHasher.h"

#include "platform/det/DetValue.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"

#define XXH_STATIC_LINKING_ONLY  // the state layout, to hold it inline
#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace qel {

namespace {
// The header reserves plain bytes without knowing the library's type, so a state that outgrows
// them must stop the build rather than overrun the buffer stored behind them.
static_assert(sizeof(XXH64_state_t) <= 96 && alignof(XXH64_state_t) <= 8, "grow DetHasher::_state");
XXH64_state_t* state_of(unsigned char* p) { return reinterpret_cast<XXH64_state_t*>(p); }

// XXH64's lane round and primes, as the library defines them.
constexpr uint64_t PRIME64_1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t PRIME64_2 = 0xC2B2AE3D27D4EB4Full;

// The copy allows p to have any alignment, and the swap gives big-endian hosts the same lane
// values.
uint64_t read_le64(const uint8_t* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

void lane_round(uint64_t& acc, const uint8_t* p) {
    acc += read_le64(p) * PRIME64_2;
    acc = std::rotl(acc, 31);
    acc *= PRIME64_1;
}

// XXH64_update for a long run of bytes, leaving the state exactly as the
// library's would: the library's streaming update keeps its four lanes in
// the state's memory through the loop, this keeps them in registers, two
// stripes a pass (the terrain picture every turn's state hash reads is
// megabytes long). The library fills and empties the partial stripe.
void update_long(XXH64_state_t* st, const uint8_t* p, size_t n) {
    // Whole stripes may only be processed once the partial one is empty. With 9 bytes held and 100
    // arriving, 23 complete the stripe, 77 remain, two stripes run below and 13 bytes are left for
    // the final update. If the input is too short to complete it, n drops to 0 and nothing below
    // changes the state.
    if (st->memsize != 0) {
        const size_t fill = std::min<size_t>(32 - st->memsize, n);
        XXH64_update(st, p, fill);
        p += fill;
        n -= fill;
    }
    const size_t stripes = n / 32;
    uint64_t v1 = st->v[0], v2 = st->v[1], v3 = st->v[2], v4 = st->v[3];
    const uint8_t* const end = p + stripes * 32;
    // Taking an odd stripe first leaves a multiple of 64 bytes, so the paired loop stops exactly
    // at end: five stripes run as one, then two pairs.
    if (stripes % 2 == 1) {
        lane_round(v1, p);
        lane_round(v2, p + 8);
        lane_round(v3, p + 16);
        lane_round(v4, p + 24);
        p += 32;
    }
    for (; p < end; p += 64) {
        lane_round(v1, p);
        lane_round(v2, p + 8);
        lane_round(v3, p + 16);
        lane_round(v4, p + 24);
        lane_round(v1, p + 32);
        lane_round(v2, p + 40);
        lane_round(v3, p + 48);
        lane_round(v4, p + 56);
    }
    st->v[0] = v1;
    st->v[1] = v2;
    st->v[2] = v3;
    st->v[3] = v4;
    // The digest depends on the total length, and the library counts only bytes passed to its own
    // update, so the stripes consumed here are added by hand.
    st->total_len += stripes * 32;
    XXH64_update(st, p, n % 32);
}

}  // namespace

DetHasher::DetHasher() { _reset(); }

DetHasher::~DetHasher() = default;

void DetHasher::_reset() {
    XXH64_reset(state_of(_state), 0);
    _used = 0;
    _depth = 0;
}

void DetHasher::_flush() {
    if (_used > 0) {
        XXH64_update(state_of(_state), _buffer, _used);
        _used = 0;
    }
}

void DetHasher::_put(uint8_t byte) {
    // The buffer may stay completely full between calls; it is emptied only when another byte
    // needs room.
    if (_used == BUFFER_SIZE) _flush();
    _buffer[_used++] = byte;
}

void DetHasher::_put_u64(uint64_t value) {
    if (_used + 8 > BUFFER_SIZE) _flush();
    _write_u64(value);
}

void DetHasher::_write_u64(uint64_t value) {
    // Little-endian whatever the host's order.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(_buffer + _used, &value, sizeof value);
        _used += sizeof value;
    } else {
        // The lowest byte goes first: 0x0102 is written as 02 01 and six zero bytes.
        for (int i = 0; i < 8; ++i) _buffer[_used++] = static_cast<uint8_t>(value >> (8 * i));
    }
}

DetHasher& DetHasher::add_int(int64_t value) {
    // Where the streamed bytes are cut between updates does not change the hash.
    if (_used + 9 > BUFFER_SIZE) _flush();
    // The one check covers the tag and its eight value bytes: with 247 bytes used they fill the
    // buffer exactly, with 248 it is flushed first.
    _buffer[_used++] = TAG_INT;
    _write_u64(static_cast<uint64_t>(value));
    return *this;
}

DetHasher& DetHasher::add_bytes(std::span<const uint8_t> bytes) {
    _put(TAG_BYTES);
    _put_u64(bytes.size());
    // _used never exceeds BUFFER_SIZE, so the subtraction cannot wrap, whereas adding a huge size
    // to _used could.
    if (bytes.size() <= BUFFER_SIZE - _used) {
        if (!bytes.empty()) std::memcpy(_buffer + _used, bytes.data(), bytes.size());
        _used += bytes.size();
    } else {
        // The tag and length just buffered must reach the state before the bytes they describe.
        _flush();
        update_long(state_of(_state), bytes.data(), bytes.size());
    }
    return *this;
}

DetHasher& DetHasher::add_bytes(std::string_view text) {
    return add_bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

DetHasher& DetHasher::add(const DetValue& value) {
    switch (value.kind()) {
    case DetValue::Kind::INT:
        add_int(value.as_int());
        break;
    case DetValue::Kind::BYTES:
        add_bytes(std::span<const uint8_t>(value.as_bytes()));
        break;
    case DetValue::Kind::LIST:
        begin_list();
        // Recursion follows the nesting of the value, so stack use grows with its depth.
        for (const DetValue& item : value.items()) add(item);
        end_list();
        break;
    }
    return *this;
}

DetHasher& DetHasher::begin_list() {
    _put(TAG_LIST_BEGIN);
    ++_depth;
    return *this;
}

DetHasher& DetHasher::end_list() {
    // The check comes before the tag is written, so an ignored call leaves the stream and depth
    // unchanged.
    if (!QEL_ASSERT(_depth > 0, "DetHasher: end_list without an open list ignored")) return *this;
    _put(TAG_LIST_END);
    --_depth;
    return *this;
}

int64_t DetHasher::finish() {
    if (!QEL_ASSERT(_depth == 0, "DetHasher: ", _depth, " list(s) still open at finish, closed")) {
        while (_depth > 0) end_list();
    }
    // The digest sees only what has reached the state, so buffered bytes must go in first.
    _flush();
    const uint64_t digest = XXH64_digest(state_of(_state));
    _reset();
    return static_cast<int64_t>(digest);
}

int64_t DetHasher::hash_bytes(std::span<const uint8_t> bytes) {
    DetHasher hasher;
    hasher.add_bytes(bytes);
    return hasher.finish();
}

int64_t DetHasher::hash_ints(std::span<const int64_t> values) {
    DetHasher hasher;
    // The list tags are part of the hash, so a single integer hashed here differs from the same
    // integer added alone.
    hasher.begin_list();
    for (int64_t v : values) hasher.add_int(v);
    hasher.end_list();
    return hasher.finish();
}

int64_t DetHasher::hash_ints(std::initializer_list<int64_t> values) {
    return hash_ints(std::span<const int64_t>(values.begin(), values.size()));
}

}  // namespace qel

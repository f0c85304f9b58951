#pragma once
// The deterministic hash: one 64-bit value over a nested list of 64-bit
// integers and byte strings, identical on every machine, compiler and
// optimisation level. It seeds the shared random sequence and forms the state
// and land hashes that peers compare, so the encoding below is frozen: any
// change to it is a change of build identity.
//
// Canonical encoding (every multi-byte number little-endian):
//   integer      0x01, then the value as 8 bytes, two's complement
//   byte string  0x02, then the length as 8 bytes (unsigned), then the bytes
//   list         0x03, then each element's encoding in order, then 0x04
// Lists carry an end tag rather than a count so that a list can be streamed
// without knowing its length in advance; nesting is unambiguous because byte
// strings are length-prefixed. Text is hashed as its UTF-8 bytes.
//
// The hash is XXH64 (seed 0) of the concatenated encodings of the top-level
// values, reinterpreted as a signed 64-bit integer. Normally one top-level
// value is added: hashing [seed, tick] is begin_list, add_int(seed),
// add_int(tick), end_list, finish.
//
// DetHasher streams the encoding straight into XXH64 without building a
// tree: small items are gathered in a local buffer, large byte strings are fed
// directly, so hashing a full terrain picture costs about as much as reading
// it once. DetValue (DetValue.h) gives the same result for a value tree.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace qel {

class DetValue;

class DetHasher {
public:
    static constexpr uint8_t TAG_INT = 0x01;
    static constexpr uint8_t TAG_BYTES = 0x02;
    static constexpr uint8_t TAG_LIST_BEGIN = 0x03;
    static constexpr uint8_t TAG_LIST_END = 0x04;

    DetHasher();
    ~DetHasher();
    DetHasher(const DetHasher&) = delete;
    DetHasher& operator=(const DetHasher&) = delete;

    DetHasher& add_int(int64_t value);
    DetHasher& add_bytes(std::span<const uint8_t> bytes);
    DetHasher& add_bytes(std::string_view text);
    DetHasher& add(const DetValue& value);
    DetHasher& begin_list();
    // An end_list without a matching begin_list breaks the contract
    // (QEL_ASSERT); outside checked builds it is ignored.
    DetHasher& end_list();

    // The hash of everything added so far. Lists still open break the
    // contract (QEL_ASSERT); outside checked builds they are closed first. The hasher is then reset and can
    // be reused for a new value.
    int64_t finish();

    // Open lists (0 when balanced).
    int depth() const { return _depth; }

    // Shortcuts: the hash of one byte string (the land hash of a picture) and
    // of a flat list of integers ([seed, tick]).
    static int64_t hash_bytes(std::span<const uint8_t> bytes);
    static int64_t hash_ints(std::span<const int64_t> values);
    static int64_t hash_ints(std::initializer_list<int64_t> values);

private:
    void _reset();
    void _put(uint8_t byte);
    void _put_u64(uint64_t value);
    // Writes 8 bytes where the caller made room.
    void _write_u64(uint64_t value);
    void _flush();

    static constexpr size_t BUFFER_SIZE = 256;
    // Room for an XXH64_state_t (checked where it is used), held inline so a
    // hasher costs no allocation: the shared sequence is reseeded every tick.
    alignas(8) unsigned char _state[96];
    uint8_t _buffer[BUFFER_SIZE];
    size_t _used = 0;
    int _depth = 0;
};

}  // namespace qel

#include "platform/det/DetHasher.h"

#include "platform/det/DetValue.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"

#define XXH_STATIC_LINKING_ONLY  // the state layout, to hold it inline
#include <xxhash.h>

#include <cstring>

namespace qel {

namespace {
static_assert(sizeof(XXH64_state_t) <= 96 && alignof(XXH64_state_t) <= 8, "grow DetHasher::_state");
XXH64_state_t* state_of(unsigned char* p) { return reinterpret_cast<XXH64_state_t*>(p); }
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
    if (_used == BUFFER_SIZE) _flush();
    _buffer[_used++] = byte;
}

void DetHasher::_put_u64(uint64_t value) {
    if (_used + 8 > BUFFER_SIZE) _flush();
    // Written byte by byte: little-endian whatever the host's order.
    for (int i = 0; i < 8; ++i) _buffer[_used++] = static_cast<uint8_t>(value >> (8 * i));
}

DetHasher& DetHasher::add_int(int64_t value) {
    _put(TAG_INT);
    _put_u64(static_cast<uint64_t>(value));
    return *this;
}

DetHasher& DetHasher::add_bytes(std::span<const uint8_t> bytes) {
    _put(TAG_BYTES);
    _put_u64(bytes.size());
    if (bytes.size() <= BUFFER_SIZE - _used) {
        if (!bytes.empty()) std::memcpy(_buffer + _used, bytes.data(), bytes.size());
        _used += bytes.size();
    } else {
        _flush();
        XXH64_update(state_of(_state), bytes.data(), bytes.size());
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
    if (!QEL_ASSERT(_depth > 0, "DetHasher: end_list without an open list ignored")) return *this;
    _put(TAG_LIST_END);
    --_depth;
    return *this;
}

int64_t DetHasher::finish() {
    if (!QEL_ASSERT(_depth == 0, "DetHasher: ", _depth, " list(s) still open at finish, closed")) {
        while (_depth > 0) end_list();
    }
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
    hasher.begin_list();
    for (int64_t v : values) hasher.add_int(v);
    hasher.end_list();
    return hasher.finish();
}

int64_t DetHasher::hash_ints(std::initializer_list<int64_t> values) {
    return hash_ints(std::span<const int64_t>(values.begin(), values.size()));
}

}  // namespace qel

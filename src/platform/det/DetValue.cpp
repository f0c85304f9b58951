/*
 * Builds, compares and hashes values whose _kind tells which one of the three stored payloads
 * counts; hash() walks the value through a fresh DetHasher on each call, so nothing is cached.
 */
#include "platform/det/DetValue.h"

#include "platform/det/DetHasher.h"

namespace qel {

DetValue::DetValue(std::string_view text)
    : _kind(Kind::BYTES), _bytes(text.begin(), text.end()) {}

DetValue DetValue::bytes(std::span<const uint8_t> bytes) {
    return DetValue::bytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

DetValue DetValue::bytes(std::vector<uint8_t> bytes) {
    DetValue v;
    v._kind = Kind::BYTES;
    v._bytes = std::move(bytes);
    return v;
}

DetValue DetValue::list(std::vector<DetValue> items) {
    DetValue v;
    v._kind = Kind::LIST;
    v._items = std::move(items);
    return v;
}

DetValue& DetValue::push_back(DetValue item) {
    // Turning into a list drops the old payload: 5 becomes [item], not [5, item]. As item is a
    // by-value copy, this reset cannot touch it.
    if (_kind != Kind::LIST) {
        *this = list();
    }
    _items.push_back(std::move(item));
    return *this;
}

int64_t DetValue::hash() const {
    DetHasher hasher;
    hasher.add(*this);
    return hasher.finish();
}

bool DetValue::operator==(const DetValue& other) const {
    if (_kind != other._kind) return false;
    switch (_kind) {
    case Kind::INT: return _int == other._int;
    case Kind::BYTES: return _bytes == other._bytes;
    case Kind::LIST: return _items == other._items;
    }
    return false;
}

}  // namespace qel

#pragma once
// A value tree for the deterministic hash: a 64-bit integer, a byte string or
// a list of values. Its hash is that of DetHasher fed the same items in the
// same order (the encoding is documented in DetHasher.h).
//
//   int64_t h = DetValue::list({sim_seed, turn, seat, "pace"}).hash();
//
// Integers of any integral type and text (UTF-8 bytes) convert implicitly so
// that such lists read naturally. There is deliberately no initializer-list
// constructor: DetValue{5} is the integer 5, never a one-element list.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qel {

class DetValue {
public:
    enum class Kind { INT, BYTES, LIST };

    DetValue() = default;  // the integer 0
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    DetValue(T value) : _kind(Kind::INT), _int(static_cast<int64_t>(value)) {}
    DetValue(std::string_view text);
    DetValue(const char* text) : DetValue(std::string_view(text)) {}
    DetValue(const std::string& text) : DetValue(std::string_view(text)) {}

    static DetValue bytes(std::span<const uint8_t> bytes);
    static DetValue bytes(std::vector<uint8_t> bytes);
    static DetValue list(std::vector<DetValue> items = {});

    Kind kind() const { return _kind; }
    bool is_int() const { return _kind == Kind::INT; }
    bool is_bytes() const { return _kind == Kind::BYTES; }
    bool is_list() const { return _kind == Kind::LIST; }

    // Accessors of the other kinds give 0 or empty.
    int64_t as_int() const { return _kind == Kind::INT ? _int : 0; }
    const std::vector<uint8_t>& as_bytes() const { return _bytes; }
    const std::vector<DetValue>& items() const { return _items; }

    // Appends to a list; a value of another kind becomes an empty list first.
    DetValue& push_back(DetValue item);

    int64_t hash() const;

    bool operator==(const DetValue& other) const;

private:
    Kind _kind = Kind::INT;
    int64_t _int = 0;
    std::vector<uint8_t> _bytes;
    std::vector<DetValue> _items;
};

}  // namespace qel

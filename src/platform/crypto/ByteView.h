#pragma once
// A read-only view of bytes that accepts the shapes callers hold: text
// (std::string, literals) and binary buffers (std::vector<uint8_t>, spans).
// Lets every crypto operation take one parameter type per input instead of a
// family of overloads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class ByteView {
public:
    constexpr ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    ByteView(std::span<const uint8_t> bytes) : _data(bytes.data()), _size(bytes.size()) {}
    ByteView(const std::vector<uint8_t>& bytes) : _data(bytes.data()), _size(bytes.size()) {}
    ByteView(std::string_view text)
        : _data(reinterpret_cast<const uint8_t*>(text.data())), _size(text.size()) {}
    ByteView(const std::string& text) : ByteView(std::string_view(text)) {}
    ByteView(const char* text) : ByteView(std::string_view(text)) {}

    const uint8_t* data() const { return _data; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

    // OpenSSL rejects null pointers even for zero lengths in places (an
    // empty HMAC key, an empty PBKDF2 password); this never returns null.
    const uint8_t* non_null_data() const {
        static const uint8_t NOTHING = 0;
        return _data ? _data : &NOTHING;
    }

private:
    const uint8_t* _data = nullptr;
    size_t _size = 0;
};

}  // namespace qel

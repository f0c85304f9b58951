/*
 * Turns JSON values into CBOR and back. Decoding reads the bytes twice: a first pass only counts,
 * through BoundSax, and a second builds the value once the counts are known to fit.
 */
#include "platform/net/BoundedCbor.h"

#include <string>

namespace qel {

namespace {

// Counts nesting and values without keeping anything; stops at a limit.
class BoundSax {
public:
    explicit BoundSax(const CborLimits& l) : _l(l) {}
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return value(); }
    bool string(std::string&) { return value(); }
    bool binary(nlohmann::json::binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(); }
    bool key(std::string&) { return value(); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // A false from a callback makes the parser stop at once, so an oversized input is not read to
    // its end.
    bool value() { return ++_entries <= _l.max_entries; }
    // A container is an entry as well as a level, and keys count too: {"a":[1]} makes four entries
    // at depth 2.
    bool open() { return value() && ++_depth <= _l.max_depth; }
    bool close() {
        --_depth;
        return true;
    }
    const CborLimits& _l;
    size_t _entries = 0;
    int _depth = 0;
};

}  // namespace

std::vector<uint8_t> BoundedCbor::encode(const nlohmann::json& value) { return nlohmann::json::to_cbor(value); }

std::optional<nlohmann::json> BoundedCbor::decode(std::span<const uint8_t> bytes, const CborLimits& limits) {
    if (bytes.empty() || bytes.size() > limits.max_bytes) return std::nullopt;
    BoundSax sax(limits);
    // The strict flag also refuses bytes left over after the first value.
    if (!nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &sax, nlohmann::json::input_format_t::cbor, true, true))
        return std::nullopt;
    // With exceptions turned off, a failure comes back as a discarded value.
    nlohmann::json out = nlohmann::json::from_cbor(bytes.begin(), bytes.end(), true, false);
    if (out.is_discarded()) return std::nullopt;
    return out;
}

}  // namespace qel

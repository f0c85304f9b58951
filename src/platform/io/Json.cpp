/*
 * Reads JSON text and CBOR into nlohmann documents under limits on size, depth, value count and
 * decoded memory, and writes them back out. Input size is checked first; then parse_bounded drives
 * the library's SAX parser through BoundedSax, which charges each event before passing it to the
 * DOM builder. Returning false from an event stops the parser, and parse_bounded turns the
 * recorded cause into one line of text. Whether that line is logged or handed back depends on the
 * entry point used.
 */
#include "platform/io/Json.h"

#include <cstdio>
#include <new>

#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

using nlohmann::json;

// Builds the document through nlohmann's own DOM builder, but stops the
// parser as soon as the nesting passes the limit (the CBOR reader recurses
// once per level, so the check has to happen before it descends), or the
// values read, or the memory they take, pass theirs.
class BoundedSax {
public:
    // The false turns off exceptions for parse errors in the builder, which then reports them by
    // returning false.
    BoundedSax(json& result, const JsonLimits& limits) : _dom(result, false), _limits(limits) {}

    bool null() { return take(VALUE) && _dom.null(); }
    bool boolean(bool v) { return take(VALUE) && _dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return take(VALUE) && _dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return take(VALUE) && _dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return take(VALUE) && _dom.number_float(v, s);
    }
    bool string(json::string_t& v) { return take(VALUE + TEXT + v.size()) && _dom.string(v); }
    bool binary(json::binary_t& v) { return take(VALUE + BYTES + v.size()) && _dom.binary(v); }
    bool key(json::string_t& v) { return take(MEMBER + v.size()) && _dom.key(v); }
    // The count `n` comes from the input and is not charged; members are charged as they arrive,
    // so a large declared count costs nothing by itself.
    bool start_object(std::size_t n) { return enter() && take(VALUE + OBJECT) && _dom.start_object(n); }
    bool start_array(std::size_t n) { return enter() && take(VALUE + ARRAY) && _dom.start_array(n); }
    bool end_object() {
        --_depth;
        return _dom.end_object();
    }
    bool end_array() {
        --_depth;
        return _dom.end_array();
    }
    // Keeps the parser's message, since the builder with exceptions off only returns false.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        _error = ex.what();
        return _dom.parse_error(position, token, ex);
    }

    // Records which limit stopped the parse; without it a refusal by limit would look like
    // malformed input.
    enum class Over { NONE, DEPTH, VALUES, BYTES };
    Over over() const { return _over; }
    const std::string& error() const { return _error; }

private:
    // What a value costs once built, in bytes: its slot (with the slack of a
    // growing list), and what a text, byte string, object, member or array
    // adds on the heap, each allocation with the allocator's own overhead.
    static constexpr size_t HEAP = 16;
    // Example: where json takes 16 bytes and std::string 32, the text "abc" is charged 2 * 16 +
    // (32 + 16) + 3 = 83 bytes.
    static constexpr size_t VALUE = 2 * sizeof(json);
    static constexpr size_t TEXT = sizeof(json::string_t) + HEAP;
    static constexpr size_t BYTES = sizeof(json::binary_t) + HEAP;
    static constexpr size_t OBJECT = sizeof(json::object_t) + HEAP;
    static constexpr size_t MEMBER = 32 + sizeof(json::string_t) + sizeof(json) + HEAP;  // a map node with its key
    static constexpr size_t ARRAY = sizeof(json::array_t) + HEAP;

    // Counts before checking: with max_depth 2, "[[1]]" passes and the third bracket of "[[[1]]]"
    // is refused. The depth is not restored on refusal, as the parse ends there.
    bool enter() {
        if (++_depth > _limits.max_depth) {
            _over = Over::DEPTH;
            return false;
        }
        return true;
    }
    // Keys count towards max_values like values do: {"a":1} uses three, for the object, the key
    // and the number. The totals only rise, so closing an object or array gives nothing back.
    bool take(size_t bytes) {
        if (++_values > _limits.max_values) {
            _over = Over::VALUES;
            return false;
        }
        _bytes += bytes;
        if (_bytes > _limits.max_decoded_bytes) {
            _over = Over::BYTES;
            return false;
        }
        return true;
    }

    // Belongs to the library's internal detail namespace, so its interface may change with a
    // library update.
    nlohmann::detail::json_sax_dom_parser<json> _dom;
    // Held by reference: the limits must outlive this object, as they do in parse_bounded.
    const JsonLimits& _limits;
    int _depth = 0;
    size_t _values = 0;
    size_t _bytes = 0;
    Over _over = Over::NONE;
    std::string _error;
};

// The reason a parse failed, as one line; empty when it did not.
using Why = std::string;

// Returns the document, or nothing with the reason in `why`, which is left untouched on success.
// With `whole` false, input after the first complete value is not an error.
template <class Iterator>
std::optional<json> parse_bounded(Iterator first, Iterator last, nlohmann::json::input_format_t format,
                                  const JsonLimits& limits, std::string_view what, Why& why, bool whole = true) {
    json result;
    BoundedSax sax(result, limits);
    bool ok = false;
    // The failure path allocates nothing until the partial document is gone:
    // out of memory, the message could not be built.
    bool out_of_memory = false;
    // A fixed buffer on the stack needs no heap; messages longer than 159 characters are cut.
    char failure[160] = {0};
    try {
        ok = json::sax_parse(first, last, &sax, format, whole);
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    } catch (const std::exception& e) {
        std::snprintf(failure, sizeof failure, "%s", e.what());
    }
    if (out_of_memory || failure[0] != '\0') {
        // Frees the partial document first, so that memory is available for building the message.
        result = json();
        why = Log::join("refused ", what, ": ", out_of_memory ? "out of memory" : failure);
        return std::nullopt;
    }
    // Must come before the test of `ok`, which is also false after a limit stop; the message would
    // otherwise say only "malformed".
    switch (sax.over()) {
        case BoundedSax::Over::DEPTH:
            why = Log::join("refused ", what, ": nested deeper than ", limits.max_depth);
            return std::nullopt;
        case BoundedSax::Over::VALUES:
            why = Log::join("refused ", what, ": more than ", limits.max_values, " values");
            return std::nullopt;
        case BoundedSax::Over::BYTES:
            why =
                Log::join("refused ", what, ": would take more than ", limits.max_decoded_bytes >> 20, " MiB decoded");
            return std::nullopt;
        case BoundedSax::Over::NONE: break;
    }
    if (!ok || result.is_discarded()) {
        why = Log::join("refused ", what, ": ", sax.error().empty() ? "malformed" : sax.error());
        return std::nullopt;
    }
    return result;
}

template <class Iterator>
std::optional<json> parse_logged(Iterator first, Iterator last, nlohmann::json::input_format_t format,
                                 const JsonLimits& limits, std::string_view what, bool whole = true) {
    Why why;
    std::optional<json> out = parse_bounded(first, last, format, limits, what, why, whole);
    if (!out) Log::warn("JSON ", why);
    return out;
}

}  // namespace

std::optional<nlohmann::json> Json::parse(std::string_view text, const JsonLimits& limits,
                                          std::string_view what) {
    std::string why;
    std::optional<nlohmann::json> out = parse(text, limits, what, why);
    if (!out) Log::warn("JSON ", why);
    return out;
}

std::optional<nlohmann::json> Json::parse(std::string_view text, const JsonLimits& limits, std::string_view what,
                                          std::string& why) {
    // Measured in bytes of text, before the parser sees any of it.
    if (text.size() > limits.max_bytes) {
        why = Log::join("refused ", what, ": ", text.size(), " bytes, limit ", limits.max_bytes);
        return std::nullopt;
    }
    return parse_bounded(text.begin(), text.end(), json::input_format_t::json, limits, what, why);
}

std::string Json::dump(const nlohmann::json& value, bool compact) {
    // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the library's default
    // would throw instead. Indent -1 gives a single line, while the other form uses one tab per
    // level. Characters beyond ASCII are written as they are.
    if (compact) return value.dump(-1, ' ', false, json::error_handler_t::replace);
    return value.dump(1, '\t', false, json::error_handler_t::replace);
}

std::optional<nlohmann::json> Json::read_file(const std::filesystem::path& path, const JsonLimits& limits) {
    // The same limit stops an oversized file before it is loaded. Files::read and parse each log
    // their own refusal, so a failure leaves one line.
    std::optional<std::string> text = Files::read(path, limits.max_bytes);
    if (!text) return std::nullopt;
    return parse(*text, limits, path.string());
}

bool Json::write_file(const std::filesystem::path& path, const nlohmann::json& value, int mode) {
    // The whole text is built before the file is touched.
    std::string text = dump(value);
    text += '\n';
    return AtomicFile::write(path, text, mode);
}

std::vector<uint8_t> Json::to_cbor(const nlohmann::json& value) {
    try {
        return json::to_cbor(value);
    } catch (const std::exception& e) {
        // Only values that cannot exist in a parsed document (discarded) get here.
        Log::error("JSON ", "cannot encode CBOR: ", e.what());
        // Any encoded value takes at least one byte, so an empty result can only mean failure.
        return {};
    }
}

std::optional<nlohmann::json> Json::from_cbor(std::span<const uint8_t> bytes, const JsonLimits& limits,
                                              std::string_view what) {
    if (bytes.size() > limits.max_bytes) {
        Log::warn("JSON ", "refused ", what, ": ", bytes.size(), " bytes, limit ", limits.max_bytes);
        return std::nullopt;
    }
    return parse_logged(bytes.begin(), bytes.end(), json::input_format_t::cbor, limits, what);
}

std::optional<nlohmann::json> Json::from_cbor_leading(std::span<const uint8_t> bytes, const JsonLimits& limits,
                                                      std::string_view what) {
    if (bytes.size() > limits.max_bytes) {
        Log::warn("JSON ", "refused ", what, ": ", bytes.size(), " bytes, limit ", limits.max_bytes);
        return std::nullopt;
    }
    // Passing false accepts trailing bytes: for the bytes 01 FF this returns 1, where from_cbor
    // refuses them. The size limit still covers the entire span, and the caller is not told where
    // the value ended.
    return parse_logged(bytes.begin(), bytes.end(), json::input_format_t::cbor, limits, what, false);
}

}  // namespace qel

#include "platform/io/Json.h"

#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

using nlohmann::json;

// Builds the document through nlohmann's own DOM builder, but stops the
// parser as soon as the nesting passes the limit: the CBOR reader recurses
// once per level, so the check has to happen before it descends.
class BoundedSax {
public:
    BoundedSax(json& result, int max_depth) : _dom(result, false), _max_depth(max_depth) {}

    bool null() { return _dom.null(); }
    bool boolean(bool v) { return _dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return _dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return _dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return _dom.number_float(v, s); }
    bool string(json::string_t& v) { return _dom.string(v); }
    bool binary(json::binary_t& v) { return _dom.binary(v); }
    bool key(json::string_t& v) { return _dom.key(v); }
    bool start_object(std::size_t n) { return enter() && _dom.start_object(n); }
    bool start_array(std::size_t n) { return enter() && _dom.start_array(n); }
    bool end_object() {
        --_depth;
        return _dom.end_object();
    }
    bool end_array() {
        --_depth;
        return _dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        _error = ex.what();
        return _dom.parse_error(position, token, ex);
    }

    bool too_deep() const { return _too_deep; }
    const std::string& error() const { return _error; }

private:
    bool enter() {
        if (++_depth > _max_depth) {
            _too_deep = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> _dom;
    int _max_depth;
    int _depth = 0;
    bool _too_deep = false;
    std::string _error;
};

template <class Iterator>
std::optional<json> parse_bounded(Iterator first, Iterator last, nlohmann::json::input_format_t format,
                                  const JsonLimits& limits, std::string_view what) {
    json result;
    BoundedSax sax(result, limits.max_depth);
    bool ok = false;
    try {
        ok = json::sax_parse(first, last, &sax, format, true);
    } catch (const std::exception& e) {
        Log::warn("JSON ", "refused ", what, ": ", e.what());
        return std::nullopt;
    }
    if (sax.too_deep()) {
        Log::warn("JSON ", "refused ", what, ": nested deeper than ", limits.max_depth);
        return std::nullopt;
    }
    if (!ok || result.is_discarded()) {
        Log::warn("JSON ", "refused ", what, ": ", sax.error().empty() ? "malformed" : sax.error());
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<nlohmann::json> Json::parse(std::string_view text, const JsonLimits& limits,
                                          std::string_view what) {
    if (text.size() > limits.max_bytes) {
        Log::warn("JSON ", "refused ", what, ": ", text.size(), " bytes, limit ", limits.max_bytes);
        return std::nullopt;
    }
    return parse_bounded(text.begin(), text.end(), json::input_format_t::json, limits, what);
}

std::string Json::dump(const nlohmann::json& value, bool compact) {
    if (compact) return value.dump(-1, ' ', false, json::error_handler_t::replace);
    return value.dump(1, '\t', false, json::error_handler_t::replace);
}

std::optional<nlohmann::json> Json::read_file(const std::filesystem::path& path, const JsonLimits& limits) {
    std::optional<std::string> text = Files::read(path, limits.max_bytes);
    if (!text) return std::nullopt;
    return parse(*text, limits, path.string());
}

bool Json::write_file(const std::filesystem::path& path, const nlohmann::json& value, int mode) {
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
        return {};
    }
}

std::optional<nlohmann::json> Json::from_cbor(std::span<const uint8_t> bytes, const JsonLimits& limits,
                                              std::string_view what) {
    if (bytes.size() > limits.max_bytes) {
        Log::warn("JSON ", "refused ", what, ": ", bytes.size(), " bytes, limit ", limits.max_bytes);
        return std::nullopt;
    }
    return parse_bounded(bytes.begin(), bytes.end(), json::input_format_t::cbor, limits, what);
}

}  // namespace qel

/*
 * Reads the scheme and host out of a lobby address and answers from them what the address allows.
 * The certificate and password questions both go through host_of(), so an address it refuses with
 * "" never counts as local.
 */
#include "online/LobbyUrl.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // Only the text is lower-cased, so the prefix must be given in lower case.
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

bool LobbyUrl::is_secure(std::string_view url) { return starts_with(url, "wss://"); }

std::string LobbyUrl::host_of(std::string_view url) {
    size_t start;
    if (starts_with(url, "wss://")) start = 6;
    else if (starts_with(url, "ws://")) start = 5;
    else return "";
    std::string_view rest = url.substr(start);
    size_t end = rest.find_first_of("/?#");
    // With no "/", "?" or "#", end is npos and the whole rest is taken.
    std::string_view authority = rest.substr(0, end);
    // Credentials before the host would let "localhost@evil" pass as local.
    if (authority.find('@') != std::string_view::npos) return "";
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return "";
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return "";
        return lower(authority.substr(1, close - 1));
    }
    size_t colon = authority.find(':');
    std::string host = lower(authority.substr(0, colon));
    if (host.find_first_of(" \t\r\n") != std::string::npos) return "";
    return host;
}

bool LobbyUrl::is_local_host(std::string_view host) {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

bool LobbyUrl::skips_certificate_check(std::string_view url) { return is_secure(url) && is_local_host(host_of(url)); }

bool LobbyUrl::may_carry_passwords(std::string_view url) {
    std::string host = host_of(url);
    if (host.empty()) return false;
    return is_secure(url) || is_local_host(host);
}

}  // namespace qel

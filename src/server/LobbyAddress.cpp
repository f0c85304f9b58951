/*
 * Tells whether an address is loopback, link-local or private, and passes limit keys on to
 * AddressKey.
 */
#include "server/LobbyAddress.h"

#include "platform/net/AddressKey.h"

namespace qel {

static bool is_private_v4(std::string_view ip) {
    auto starts = [&](std::string_view prefix) { return ip.substr(0, prefix.size()) == prefix; };
    if (starts("127.") || starts("10.") || starts("192.168.")) return true;
    if (starts("172.")) {
        std::string_view rest = ip.substr(4);
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot > 3) return false;
        int second = 0;
        for (char ch : rest.substr(0, dot)) {
            if (ch < '0' || ch > '9') return false;
            second = second * 10 + (ch - '0');
        }
        return second >= 16 && second <= 31;
    }
    return false;
}

bool LobbyAddress::is_local(std::string_view ip) {
    if (ip == "::1") return true;
    if (ip.substr(0, 5) == "fe80:") return true;
    if (ip.substr(0, 7) == "::ffff:") ip = ip.substr(7);
    return is_private_v4(ip);
}

std::string LobbyAddress::key(std::string_view ip) { return AddressKey::of(ip); }

}  // namespace qel

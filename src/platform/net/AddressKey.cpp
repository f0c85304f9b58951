/*
 * Tries the text as IPv4, then as IPv6, and rebuilds the key from the parsed bytes, so different
 * spellings of one address share a key.
 */
#include "platform/net/AddressKey.h"

#include <arpa/inet.h>

#include <cstdio>

namespace qel {

std::string AddressKey::of(std::string_view ip) {
    std::string text(ip);
    // A zone ("fe80::1%eth0") names an interface, not a different host.
    std::string bare = text.substr(0, text.find('%'));
    in_addr v4{};
    if (inet_pton(AF_INET, bare.c_str(), &v4) == 1) {
        char out[INET_ADDRSTRLEN];
        return inet_ntop(AF_INET, &v4, out, sizeof out) ? std::string(out) : text;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, bare.c_str(), &v6) != 1) return text;
    const unsigned char* b = v6.s6_addr;
    bool mapped = true;
    for (int i = 0; i < 10; ++i) mapped = mapped && b[i] == 0;
    mapped = mapped && b[10] == 0xFF && b[11] == 0xFF;
    if (mapped) {
        char out[INET_ADDRSTRLEN];
        return inet_ntop(AF_INET, b + 12, out, sizeof out) ? std::string(out) : text;
    }
    // Only the first eight bytes count: "2001:db8:1:2:3:4:5:6" gives "2001:db8:1:2::/64".
    char out[48];
    std::snprintf(out, sizeof out, "%x:%x:%x:%x::/64", (b[0] << 8) | b[1], (b[2] << 8) | b[3], (b[4] << 8) | b[5],
                  (b[6] << 8) | b[7]);
    return out;
}

}  // namespace qel

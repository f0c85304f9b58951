#pragma once
// The key under which per-address rules count a peer. An IPv4 address (also
// written behind "::ffff:") is its own key; an IPv6 address counts by its
// /64 prefix, since one subscriber is commonly handed a whole /64 and could
// otherwise take a fresh address for every try. Text that is not an address
// is its own key.

#include <string>
#include <string_view>

namespace qel {

class AddressKey {
public:
    static std::string of(std::string_view ip);
};

}  // namespace qel

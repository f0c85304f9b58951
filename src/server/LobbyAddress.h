#pragma once
// Remote addresses as the lobby server judges them: which count as local
// (plain mode serves only those), and the key under which per-address limits
// count a connection.

#include <string>
#include <string_view>

namespace qel {

class LobbyAddress {
public:
    // "::1", 127/8, 10/8, 192.168/16, 172.16/12, fe80: and the IPv4 forms
    // behind "::ffff:".
    static bool is_local(std::string_view ip);
    // What every per-address limit counts under (failures, password tries,
    // registrations, connections, log reports): IPv4 addresses as they are,
    // IPv6 grouped by their /64.
    static std::string key(std::string_view ip);
};

}  // namespace qel

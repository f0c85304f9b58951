#pragma once
// What a lobby address allows. A certificate check is skipped only for a
// server on this machine (the exact hosts 127.0.0.1, ::1 and localhost, so a
// look-alike such as "localhost.example.net" is checked like any other), and
// passwords travel over plain ws:// only to this machine.

#include <string>
#include <string_view>

namespace qel {

class LobbyUrl {
public:
    // The host of "ws://host:port/path" or "wss://[v6]:port", lower-cased;
    // "" when the address cannot be read.
    static std::string host_of(std::string_view url);
    static bool is_secure(std::string_view url);
    static bool is_local_host(std::string_view host);
    // A wss:// address of this machine: connected without checking the certificate.
    static bool skips_certificate_check(std::string_view url);
    // "login", "register" and "change_password" go only over wss:// or to this machine.
    static bool may_carry_passwords(std::string_view url);
};

}  // namespace qel

#pragma once
// The lobby server process: the data folder, the one-shot administration
// commands and the start of the server itself.

#include <istream>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "server/LobbyConfig.h"

namespace qel {

class LobbyCommands {
public:
    // Runs the whole process for these arguments; returns its exit code.
    static int main(const std::vector<std::string>& args, std::istream& in);

    // Creates the data folder with its parents; a folder made here is 0700.
    static bool prepare_data_dir(const LobbyConfig& config);

    static int set_role(const LobbyConfig& config, const std::string& account, const std::string& role);
    // A password of "-" is read as one line from in, so it never shows in the
    // process list.
    static int reset_password(const LobbyConfig& config, const std::string& account, std::string password,
                              std::istream& in);
    static int make_cert(const LobbyConfig& config, const std::string& host);
    // What the lobby's self-signed certificate holds: the host, fixed subject
    // fields and a validity from 2026-01-01 to 2036-01-01 (UTC), which
    // clients that saved the certificate go on trusting.
    static CertRequest cert_request(const std::string& host);
};

}  // namespace qel

#pragma once
// Update offers: a client whose build is behind is told of the signed update
// pack this server keeps for its platform and base build, and is sent the
// pack in chunks; a client that cannot update itself is told to download the
// new version. The manifest and its signature are the client's business; the
// server only picks and sends files from its "patches" folder.
//
// A connection gets its next chunk only once the one before has left its
// output, so a client cannot pile up packs in the server's memory; a request
// made while one is waiting is answered when it has gone.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class PatchOffers {
public:
    static constexpr size_t PATCH_CHUNK = 160000;
    static constexpr size_t MANIFEST_MAX_BYTES = 1 << 16;
    static constexpr const char* TOO_OLD =
        "Your copy of Qel is too old to update itself. Download the new version of Qel to play online.";

    explicit PatchOffers(LobbyServer& server);

    void offer(Client& c);
    void on_get(Client& c, const nlohmann::json& msg);
    // Once per pass: requests that waited for an earlier chunk.
    void retry();
    void forget(uint64_t conn);

    // Keeps a-z, A-Z, 0-9, ".", "_" and "-".
    static std::string patch_name(const std::string& text);

private:
    std::filesystem::path _folder() const;
    // The manifest for a client, or null.
    nlohmann::json _manifest(const Client& c) const;
    void _send_chunk(Client& c, const nlohmann::json& msg);

    LobbyServer& _server;
    std::map<uint64_t, std::weak_ptr<const std::string>> _in_flight;  // the last chunk sent
    std::map<uint64_t, nlohmann::json> _waiting;                      // a request behind it
};

}  // namespace qel

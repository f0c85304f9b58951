/*
 * Picks the update manifest for a client's platform and base build, offers it, and sends the pack
 * piece by piece as the client asks. The manifest is read from disk for every offer and chunk, so
 * a changed folder takes effect at once. _in_flight and _waiting, both keyed by connection, hold
 * back a request until the chunk before it is gone.
 */
#include "server/PatchOffers.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "server/Client.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/MatchProcesses.h"

namespace qel {

using nlohmann::json;
namespace fs = std::filesystem;

PatchOffers::PatchOffers(LobbyServer& server) : _server(server) {}

std::string PatchOffers::patch_name(const std::string& text) {
    std::string out;
    for (char ch : text) {
        bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                    ch == '_' || ch == '-';
        if (keep) out += ch;
    }
    return out;
}

fs::path PatchOffers::_folder() const { return _server.config().data_dir / "patches"; }

json PatchOffers::_manifest(const Client& c) const {
    if (c.base.empty() || c.platform.empty()) return nullptr;
    // Both parts go through patch_name, so no slash from them can lead the path out of the folder.
    fs::path path = _folder() / (patch_name(c.platform) + "_" + patch_name(c.base) + ".json");
    if (!Files::exists(path)) return nullptr;
    auto text = Files::read(path, MANIFEST_MAX_BYTES);
    if (!text) return nullptr;
    json manifest = LobbyJson::parse(*text);
    if (!manifest.is_object()) {
        Log::warn("LOBBY ", "update manifest ", path.string(), " is not a JSON object");
        return nullptr;
    }
    return manifest;
}

void PatchOffers::offer(Client& c) {
    const MatchProcesses& procs = _server.processes();
    json manifest = _manifest(c);
    std::string target = manifest.is_object() ? LobbyJson::text_of(manifest, "target") : "";
    // Stranded means the client differs from the build the matches run and no manifest leads to
    // that build. If matches run build B, a client on A with a manifest to B gets the offer, but
    // one without a manifest, or with one to C, gets the error. A "dev" build is exempt.
    bool stranded = procs.on() && !procs.build().empty() && c.build != "dev" && c.build != procs.build() &&
                    (!manifest.is_object() || target != procs.build());
    if (stranded) {
        _server.error(c, TOO_OLD);
        Log::info("told a ", LogText::clean(c.platform), " game of ", LogText::clean(c.base), " (it runs ",
                  LogText::clean(c.build), ") to download the new version");
        return;
    }
    if (!manifest.is_object() || target == c.build) return;
    // The manifest itself is the message, with only its type added.
    manifest["t"] = "patch_offer";
    _server.send(c, manifest);
    Log::info("offered update ", LogText::clean(target), " to a ", LogText::clean(c.platform), " game of ",
              LogText::clean(c.base), " (it runs ", LogText::clean(c.build), ")");
}

void PatchOffers::on_get(Client& c, const json& msg) {
    if (auto it = _in_flight.find(c.id); it != _in_flight.end()) {
        // The weak pointer expires when the last holder of the chunk's bytes lets go. Until then
        // only the newest request is kept, replacing an earlier one.
        if (!it->second.expired()) {
            _waiting[c.id] = msg;
            return;
        }
        _in_flight.erase(it);
    }
    _send_chunk(c, msg);
}

void PatchOffers::retry() {
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        auto flight = _in_flight.find(it->first);
        if (flight != _in_flight.end() && !flight->second.expired()) {
            ++it;
            continue;
        }
        Client* c = _server.find_client(it->first);
        json msg = std::move(it->second);
        // Erased before sending, and dropped without an answer when the client is gone.
        it = _waiting.erase(it);
        if (c) _send_chunk(*c, msg);
    }
}

void PatchOffers::forget(uint64_t conn) {
    _in_flight.erase(conn);
    _waiting.erase(conn);
}

void PatchOffers::_send_chunk(Client& c, const json& msg) {
    auto gone = [&] { _server.send(c, {{"t", "patch_gone"}}); };
    json manifest = _manifest(c);
    if (!manifest.is_object()) return gone();
    std::string target = LobbyJson::text_of(manifest, "target");
    // If the manifest has changed during a download, the client is told so instead of getting
    // pieces of two packs.
    if (LobbyJson::text_of(msg, "target") != target) return gone();
    std::string file = patch_name(LobbyJson::text_of(manifest, "file"));
    // "." alone, ".." and hidden files are no pack names.
    if (file.empty() || file[0] == '.') return gone();
    std::ifstream in(_folder() / file, std::ios::binary);
    if (!in) return gone();
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    if (length < 0) return gone();
    auto offset = msg.find("offset");
    // A missing offset means the start, and one past the end is pulled back to the length.
    int64_t at = offset == msg.end() ? 0 : LobbyJson::clamp_number(*offset, 0, 0, length);
    // A pack of 400000 bytes goes out as 160000, 160000 and 80000. A request at offset 400000 gets
    // an empty chunk.
    std::vector<char> bytes(static_cast<size_t>(std::min<int64_t>(length - at, static_cast<int64_t>(PATCH_CHUNK))));
    in.seekg(at);
    if (!bytes.empty() && !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return gone();
    LobbyServer::Bytes wire =
        LobbyServer::wire({{"t", "patch_chunk"},
                           {"target", target},
                           {"offset", at},
                           {"data", Base64::encode(std::string_view(bytes.data(), bytes.size()))}});
    // Only a weak reference, so this record does not itself keep the chunk alive and block the
    // next one.
    _in_flight[c.id] = wire;
    _server.put(c, wire, false);
}

}  // namespace qel

#pragma once
// Fetches a signed update pack that the lobby offers and makes it the
// override pack at the next start. The offer is checked before anything is
// asked for (base and platform ours, target not ours, every field well
// formed, the signature valid under the built-in key); the pack then comes
// in "patch_get" chunks at contiguous offsets up to "size", and only a pack
// of the announced size and SHA-256 is written, atomically, into "patches/"
// with "active.json" naming it. A gap, an oversize, a wrong hash or
// "patch_gone" ends the fetch with nothing written. "file" names a file
// inside "patches/", never a path.
//
// At start, activate() checks the active pack again (signature, size,
// hash), unpacks its content files into a fresh folder and returns it as
// the override pack; a pack that fails is logged and the shipped files stay.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "online/PatchManifest.h"
#include "platform/scene/Signal.h"

namespace qel {

class LobbyClient;

class PatchLoader {
public:
    enum class State { IDLE, FETCHING, READY, FAILED };
    static constexpr const char* FOLDER = "patches";
    static constexpr const char* ACTIVE = "active.json";
    static constexpr size_t ACTIVE_MAX_BYTES = 8192;
    static constexpr size_t PACK_FILES_MAX = 20000;

    // The public key updates are signed with, built into the program.
    static const char* release_key();

    PatchLoader(LobbyClient& lobby, std::filesystem::path patches_dir, std::string public_key_pem, std::string base,
                std::string build, std::string platform);
    ~PatchLoader();
    PatchLoader(const PatchLoader&) = delete;
    PatchLoader& operator=(const PatchLoader&) = delete;

    // The lobby's update messages ("patch_offer", "patch_chunk", "patch_gone").
    void on_message(const std::string& type, const nlohmann::json& msg);

    State state() const { return _state; }
    const std::string& failure() const { return _failure; }
    int64_t received() const { return int64_t(_bytes.size()); }
    // A new pack waits for the next start.
    Signal<const std::string&> ready;

    // The override pack folder of the verified active pack, or nothing.
    static std::optional<std::filesystem::path> activate(const std::filesystem::path& patches_dir,
                                                         std::string_view public_key_pem, const std::string& base,
                                                         const std::string& platform);

private:
    void _fail(const std::string& why);
    void _ask();
    void _finish();

    LobbyClient& _lobby;
    std::filesystem::path _dir;
    std::string _key;
    std::string _base;
    std::string _build;
    std::string _platform;
    State _state = State::IDLE;
    std::string _failure;
    std::optional<PatchManifest> _offer;
    std::string _bytes;
    uint64_t _slot = 0;
};

}  // namespace qel

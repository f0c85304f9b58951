#pragma once
// The remembered lobby session, "session.dat" in the user data folder: the
// account name and its login token, nothing else, sealed (secretbox) under a
// key derived from this machine's id and a random salt made once per install
// and kept in the file. A copy taken to another machine opens nothing. The
// file is written with owner-only permissions; its contents are never logged.

#include <filesystem>
#include <optional>
#include <string>

namespace qel {

struct SavedSession {
    std::string user;
    std::string token;
};

class SessionStore {
public:
    static constexpr const char* FILE_NAME = "session.dat";
    static constexpr size_t MAX_FILE_BYTES = 4096;
    static constexpr size_t USER_MAX = 64;
    static constexpr size_t TOKEN_MAX = 512;

    // `device_id` is the machine's stable id (Device::device_id).
    SessionStore(std::filesystem::path file, std::string device_id);

    // Nothing when there is no file or it does not open (other machine,
    // damaged, tampered); a damaged file is logged, never shown.
    std::optional<SavedSession> load() const;
    bool save(const SavedSession& session) const;
    void forget() const;
    const std::filesystem::path& file() const { return _file; }

private:
    std::filesystem::path _file;
    std::string _device_id;
};

}  // namespace qel

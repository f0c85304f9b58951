#pragma once
// An exclusive lock on the lobby server's data folder, held by the running
// server for its whole life and by each one-shot administration command for
// its work, so a command never edits account files under a running server
// (which would keep the old record in memory and write it back).
//
// The lock is an flock on "lobby.lock" in the folder: the kernel drops it
// when the holder ends, however it ends, so a crash leaves nothing stale.

#include <filesystem>

namespace qel {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "lobby.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting; false (one logged line when the file
    // cannot be opened) when another holder has it.
    bool acquire(const std::filesystem::path& data_dir);
    void release();
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace qel

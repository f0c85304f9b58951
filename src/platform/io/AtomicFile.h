#pragma once
// Crash-safe file replacement: readers see either the whole old file or the
// whole new one, never a torn mix. The bytes go to "<name>.tmp" in the same
// folder (a rename is atomic only within one file system), are flushed and
// fsynced, and the temporary file is then renamed over the target.
//
// The temporary is always created afresh (whatever squats on its name is
// removed first, and a link there is never followed), so the bytes of a key
// file cannot be steered into another file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace qel {

class AtomicFile {
public:
    // Mode for files that everyone may read (the process umask still applies).
    static constexpr int DEFAULT_MODE = -1;
    // Mode for secrets (key files, the saved session): owner read/write only,
    // applied exactly, whatever the umask.
    static constexpr int PRIVATE_MODE = 0600;

    // One file of write_all.
    struct Entry {
        std::filesystem::path path;
        std::string_view bytes;
        int mode = DEFAULT_MODE;  // another value is applied exactly
    };

    // Returns false (one logged line) when any step fails; the old file is
    // then untouched and the temporary file removed. The folder must exist.
    static bool write(const std::filesystem::path& path, std::string_view bytes,
                      int mode = DEFAULT_MODE);
    static bool write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      int mode = DEFAULT_MODE);

    // Files that belong together (a key and its certificate): every one is
    // complete on disk before the first replaces its old file, so a failure
    // while writing (one logged line) leaves all the old files as they were.
    // Only a rename failing after others succeeded (a folder vanishing under
    // us) can leave the set mixed; that is logged too. Paths must differ.
    static bool write_all(std::span<const Entry> files);

    // The temporary file that write() uses for path.
    static std::filesystem::path temp_path(const std::filesystem::path& path);
};

}  // namespace qel

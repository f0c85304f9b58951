/*
 * Answers questions about the machine from Linux system calls, cgroup files and machine id files.
 * Nothing is cached, so each call asks the system again. The device id comes from the first usable
 * machine id, else from an id kept in the fallback folder, else from fresh random bytes that are
 * then stored there. The file helpers turn a missing, oversized or malformed file into an empty
 * string or 0, which the callers take as a cue to try the next source.
 */
#include "platform/os/Device.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/io/AtomicFile.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

constexpr const char* TAG = "DEVICE ";
constexpr const char* ID_SALT = "qel-device-id-v1|";
constexpr const char* ID_FILE = "device_id";
constexpr size_t SMALL_FILE_MAX = 4096;

std::string read_small_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // One byte more than the limit is asked for, so an oversized file can be told from one that
    // just fits: 4096 bytes are returned, 4097 give an empty string.
    std::string text(SMALL_FILE_MAX + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > SMALL_FILE_MAX) return {};
    return text;
}

std::string trimmed(std::string text) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && space(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

bool all_hex(const std::string& text, size_t size) {
    if (text.size() != size) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// A machine id is 32 hex characters; "uninitialized" and all zeros mean the
// system has none yet.
std::string usable_machine_id(const std::string& path) {
    // Trimmed first: the newline that usually ends the file would make 33 characters and fail the
    // length check.
    std::string id = trimmed(read_small_file(path));
    if (!all_hex(id, 32) || id == std::string(32, '0')) return {};
    // Case is folded before the id is hashed, as the same id in capitals would otherwise give
    // another device id.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

int64_t cgroup_memory_limit() {
    // cgroup v2 first, then v1; "max" or a huge v1 value means no limit.
    for (const char* path : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        std::string text = trimmed(read_small_file(path));
        int64_t value = 0;
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number. "max" fails at its first character and the next path is
        // tried; a huge v1 value that fits in 64 bits is returned, and memory_size drops it for
        // exceeding physical memory.
        if (err == std::errc() && end == text.data() + text.size() && value > 0) return value;
    }
    return 0;
}

}  // namespace

int Device::processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Fails when the kernel's mask is larger than cpu_set_t; the count of online processors then
    // stands in.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

int64_t Device::memory_size() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGE_SIZE);
    int64_t physical = pages > 0 && page_size > 0 ? static_cast<int64_t>(pages) * page_size : 0;
    int64_t limit = cgroup_memory_limit();
    // With 16 GiB of memory and a 2 GiB limit the answer is 2 GiB.
    if (limit > 0 && (physical == 0 || limit < physical)) return limit;
    return physical;
}

std::string Device::device_id(const std::string& fallback_folder, const std::string& machine_id_path) {
    std::vector<std::string> sources;
    if (machine_id_path.empty()) {
        sources = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    } else {
        sources = {machine_id_path};
    }
    for (const std::string& source : sources) {
        std::string machine = usable_machine_id(source);
        // The salt is part of the result: changing it gives every machine a new id.
        if (!machine.empty()) return Crypto::sha256_hex(std::string(ID_SALT) + machine);
    }

    if (fallback_folder.empty()) {
        Log::warn(TAG, "no machine id and no folder to keep a device id in");
        return {};
    }
    std::filesystem::path file = std::filesystem::path(fallback_folder) / ID_FILE;
    std::string kept = trimmed(read_small_file(file.string()));
    // 64 characters is the form of both a SHA-256 and 32 random bytes in hex.
    if (all_hex(kept, 64)) {
        std::transform(kept.begin(), kept.end(), kept.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return kept;
    }
    std::error_code ec;
    // A missing file is the normal first run, so only an existing one is logged.
    if (std::filesystem::exists(file, ec)) Log::warn(TAG, "replacing unreadable device id in ", file.string());
    std::vector<uint8_t> random = Crypto::random_bytes(32);
    if (random.empty()) return {};
    std::string id = Crypto::hex_encode(random);
    // Still usable for this run when it cannot be kept.
    std::filesystem::create_directories(file.parent_path(), ec);
    AtomicFile::write(file, id + "\n", AtomicFile::PRIVATE_MODE);
    return id;
}

bool Device::is_developer_build() { return Env::DEVELOPER; }

}  // namespace qel

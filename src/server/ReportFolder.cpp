/*
 * Reads the sender out of a report's file name and prunes the folder by it. Pruning lists the
 * folder once, sorts the names, groups the files by sender and then deletes from the front of the
 * largest group until both bounds hold. The loop works on the counts taken from that one listing
 * and does not look at the folder again.
 */
#include "server/ReportFolder.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr size_t STAMP_CHARS = 15;  // "20260101T120000"

struct Share {
    std::vector<std::pair<std::string, uint64_t>> files;  // oldest first
    size_t next = 0;                                      // the oldest not removed yet
    uint64_t bytes = 0;
    size_t count() const { return files.size() - next; }
};

}  // namespace

std::string ReportFolder::sender_of(const std::string& name) {
    // <stamp>_<sender>_<sequence>.txt
    if (name.size() < STAMP_CHARS + 7 || name[STAMP_CHARS] != '_') return "";
    if (name.compare(name.size() - 4, 4, ".txt") != 0) return "";
    // Searching from the end lets a sender contain underscores: "20260101T120000_a_b_7.txt" gives
    // "a_b".
    size_t last = name.rfind('_', name.size() - 5);
    if (last == std::string::npos || last <= STAMP_CHARS + 1) return "";
    return name.substr(STAMP_CHARS + 1, last - STAMP_CHARS - 1);
}

void ReportFolder::prune(const fs::path& folder, size_t kept_files, uint64_t kept_bytes) {
    std::error_code ec;
    std::vector<std::pair<std::string, uint64_t>> files;
    // A folder that cannot be listed ends the loop, and pruning goes on with the files read so
    // far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec)) continue;
        uint64_t size = it->file_size(entry_ec);
        if (!entry_ec) files.push_back({it->path().filename().string(), size});
    }
    std::sort(files.begin(), files.end());
    std::map<std::string, Share> shares;
    size_t count = files.size();
    uint64_t total = 0;
    for (const auto& file : files) {
        // Files whose names do not parse share the empty sender, so they count and are removed
        // like a sender's reports.
        Share& share = shares[sender_of(file.first)];
        share.files.push_back(file);
        share.bytes += file.second;
        total += file.second;
    }
    // The byte bound leaves the last file alone, so a single report larger than kept_bytes stays.
    // The file bound has no such exception.
    while (count > kept_files || (total > kept_bytes && count > 1)) {
        // Bytes decide while that bound is exceeded, even if there are too many files as well.
        bool by_bytes = total > kept_bytes;
        Share* largest = nullptr;
        for (auto& [sender, share] : shares) {
            (void)sender;
            if (share.count() == 0) continue;
            if (!largest) {
                largest = &share;
                continue;
            }
            uint64_t mine = by_bytes ? share.bytes : share.count();
            uint64_t theirs = by_bytes ? largest->bytes : largest->count();
            // Ties: the share whose oldest report is older.
            if (mine > theirs ||
                (mine == theirs && share.files[share.next].first < largest->files[largest->next].first))
                largest = &share;
        }
        if (!largest) break;
        const auto& oldest = largest->files[largest->next++];
        std::error_code remove_ec;
        fs::remove(folder / oldest.first, remove_ec);
        // Deducted even when the removal failed, so a file that cannot be deleted does not keep
        // the loop running.
        largest->bytes -= oldest.second;
        total -= oldest.second;
        --count;
    }
}

}  // namespace qel

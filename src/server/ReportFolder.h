#pragma once
// The folder of kept log reports: one file per report, named by the UTC time,
// the sender (account name, or address) and a sequence number, so name order
// is age order.
//
// The folder is bounded in files and bytes. When it is over either bound the
// sender holding the largest share (of bytes, or of files) loses its oldest
// report first, so a burst from a few senders evicts its own reports before
// anybody else's and older reports of other senders stay.

#include <cstdint>
#include <filesystem>
#include <string>

namespace qel {

class ReportFolder {
public:
    // The sender part of a report file name ("" when the name is not one).
    static std::string sender_of(const std::string& file_name);
    // Removes reports until at most kept_files and kept_bytes remain, from
    // the largest share first.
    static void prune(const std::filesystem::path& folder, size_t kept_files, uint64_t kept_bytes);
};

}  // namespace qel

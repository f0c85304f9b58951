#pragma once
// The one folder the gallery writes to. It is made when missing; a path that
// runs through a symbolic link is refused, and every file is written by a
// plain name relative to the folder's own descriptor without following a
// link, so nothing lands outside it whatever the folder holds.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class OutputFolder {
public:
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // The folder at `path` (made with its missing parents); none and `error`
    // when a part of the path is a symbolic link or not a folder.
    static std::unique_ptr<OutputFolder> open(const std::filesystem::path& path, std::string& error);

    // A plain file name: no separator, no dot steps, nothing hidden or empty.
    static bool plain_name(std::string_view name);

    // Writes the file (replacing one of that name); false and `error` when
    // the name is not plain, the name is a link, or the write fails.
    bool write(std::string_view name, const std::vector<uint8_t>& bytes, std::string& error) const;
    bool write(std::string_view name, std::string_view text, std::string& error) const;

    const std::filesystem::path& path() const { return _path; }

private:
    OutputFolder(std::filesystem::path path, int fd) : _path(std::move(path)), _fd(fd) {}

    std::filesystem::path _path;
    int _fd = -1;
};

}  // namespace qel

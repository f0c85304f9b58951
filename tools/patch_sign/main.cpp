// qel-patch-sign: makes an update pack from a content folder and writes its
// signed manifest, for lobby operators (the manifest and pack go into the
// server's "patches" folder) and tests.
//
//   qel-patch-sign --key release.pem --base B --target T --platform Linux
//                  --content folder --out patches/
//
// Writes "<target>.qelpack" and "<platform>_<base>.json" into the out folder.

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "online/BuildInfo.h"
#include "online/PatchManifest.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    // Takes the arguments as name and value pairs. The last value of a repeated name wins, and
    // names that are not in the list below are stored without being read.
    for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
    for (const char* need : {"--key", "--base", "--target", "--platform", "--content", "--out"}) {
        if (!opt.count(need)) {
            std::fprintf(stderr,
                         "usage: qel-patch-sign --key release.pem --base B --target T --platform P "
                         "--content folder --out folder\n");
            return 2;
        }
    }
    // These three values become parts of the output file names, so they are checked before any
    // path is built. The count above proves just that a name was given; an empty value is refused
    // here.
    for (const char* name : {"--base", "--target", "--platform"}) {
        if (!BuildInfo::plain_name(opt[name]) || opt[name].empty()) {
            std::fprintf(stderr, "%s must hold only A-Z a-z 0-9 . _ -\n", name);
            return 2;
        }
    }
    auto key = Files::read(opt["--key"], 64 << 10);
    if (!key) {
        std::fprintf(stderr, "cannot read the key\n");
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> files;
    fs::path root = opt["--content"];
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        auto bytes = Files::read(it->path(), size_t(PatchManifest::SIZE_MAX_BYTES));
        if (!bytes) return 1;
        // Paths are stored relative to the content folder and with forward slashes, so the pack
        // does not depend on where the folder lies or on the system's separator.
        files.push_back({fs::relative(it->path(), root).generic_string(), *bytes});
    }
    // A directory walk has no fixed order. Sorting by path makes the same content give the same
    // list to make_pack.
    std::sort(files.begin(), files.end());
    std::string pack = PatchManifest::make_pack(files);
    std::string file = opt["--target"] + ".qelpack";
    auto m = PatchManifest::sign(pack, opt["--base"], opt["--target"], opt["--platform"], file, *key);
    // Both checks come before the out folder is touched, so a refused pack leaves no files behind.
    if (!m || int64_t(pack.size()) > PatchManifest::SIZE_MAX_BYTES) {
        std::fprintf(stderr, "cannot sign the pack\n");
        return 1;
    }
    fs::path out = opt["--out"];
    fs::create_directories(out, ec);
    std::string manifest = m->to_json().dump(1);
    // The pack goes first and the || stops at a failure, so a manifest is not written for a pack
    // that could not be stored.
    if (!AtomicFile::write(out / file, std::string_view(pack)) ||
        !AtomicFile::write(out / (opt["--platform"] + "_" + opt["--base"] + ".json"), std::string_view(manifest))) {
        return 1;
    }
    std::printf("%zu files, %zu bytes, sha256 %s\n", files.size(), pack.size(), m->sha256.c_str());
    return 0;
}

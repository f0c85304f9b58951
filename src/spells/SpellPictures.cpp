/*
 * Turns a content path into a decoded picture and remembers the outcome, failures included, so
 * that later requests for the path neither read nor decode again.
 */
#include "spells/SpellPictures.h"

#include <map>
#include <span>
#include <string>

#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

// 4 shifted left by 20 bits is 4,194,304 bytes, the limit handed to the content read.
constexpr size_t MAX_BYTES = 4u << 20;

std::map<std::string, std::shared_ptr<const Image>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const Image>, std::less<>> c;
    return c;
}

}  // namespace

std::shared_ptr<const Image> SpellPictures::get(std::string_view path, int max_side) {
    if (path.empty()) return nullptr;
    auto& c = cache();
    // A cached answer is returned before max_side is looked at, so the first call for a path
    // decides: a picture refused at 512 stays null for a later call that allows 1024.
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::shared_ptr<const Image> out;
    const ContentDir* content = SpellLoader::content();
    const auto bytes = content ? content->read(std::string(path), MAX_BYTES) : std::nullopt;
    if (!bytes) {
        Log::warn("SPELLS ", "picture ", path, " missing; none is used");
    } else {
        auto img = std::make_shared<Image>(
            ImageIO::decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())));
        if (img->empty()) Log::warn("SPELLS ", "picture ", path, " unreadable; none is used");
        else if (img->width() > max_side || img->height() > max_side)
            Log::warn("SPELLS ", "picture ", path, " is larger than ", max_side, " px a side; refused");
        else out = img;
    }
    // Null is stored too, which keeps the warning to one line per path.
    c.emplace(std::string(path), out);
    return out;
}

// Pictures that callers still hold survive, as ownership is shared.
void SpellPictures::clear() { cache().clear(); }

}  // namespace qel

/*
 * Holds a picture copy and encodes it at most once until keep or clear resets the state.
 */
#include "platform/image/LazyPng.h"

#include "platform/image/PngCodec.h"

namespace qel {

void LazyPng::keep(const Image& picture) {
    _picture = picture;
    _png.clear();
    _encoded = false;
}

void LazyPng::clear() {
    _picture = Image{};
    _png.clear();
    _encoded = false;
}

const std::vector<uint8_t>& LazyPng::bytes() const {
    if (!_encoded) {
        // Set before encoding, so a failure is not retried.
        _encoded = true;
        if (!_picture.empty()) _png = PngCodec::encode(_picture);
    }
    return _png;
}

}  // namespace qel

#pragma once
// Pictures and file helpers shared by the image tests.

#include "platform/image/Image.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qel::test {

// Every pixel different and alpha varied (fully clear ones included), so a
// codec that drops or premultiplies anything shows.
inline Image pattern_image(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t a = static_cast<uint8_t>((x * 37 + y * 11) % 5 == 0 ? 0 : (x * 13 + y * 29) & 0xff);
            img.set_pixel(x, y, {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3),
                                 static_cast<uint8_t>((x ^ y) * 3), a});
        }
    }
    return img;
}

inline std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string fixture(const std::string& name) { return std::string(QEL_FIXTURES_DIR) + "/image/" + name; }

}  // namespace qel::test

#pragma once
// The resampling filters behind Image::resized; the conventions (pixel
// centres, rounding, edge handling) are documented there.

#include "platform/image/Image.h"

namespace qel {

class ImageResampler {
public:
    static Image resize(const Image& src, int width, int height, Interpolation interpolation);

    static constexpr int LANCZOS_A = 3;

private:
    static Image _nearest(const Image& src, int width, int height);
    static Image _bilinear(const Image& src, int width, int height);
    static Image _lanczos(const Image& src, int width, int height);
};

}  // namespace qel

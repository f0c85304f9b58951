#pragma once
// A pixel of a screenshot within a tolerance of the colour wanted, with the
// pixel's place and both colours in the failure message.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/image/Image.h"

namespace qel::test {

inline ::testing::AssertionResult near(const Image& img, int x, int y, Color8 want, int tol) {
    const Color8 p = img.get_pixel(x, y);
    if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << ", " << int(p.g)
                                         << ", " << int(p.b) << "; wanted " << int(want.r) << ", " << int(want.g)
                                         << ", " << int(want.b);
}

}  // namespace qel::test

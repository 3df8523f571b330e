// Comparing two frames of the same scene drawn two ways (with and without the compositor, with and
// without still layers): how many pixels differ beyond rounding, and by how much at worst.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/gfx/Image.h"

namespace rt {

struct Difference {
    long over = 0;  // pixels with a colour channel off by more than the tolerance
    int worst = 0;  // the largest channel difference seen
};

inline Difference compareFrames(const eng::Image& a, const eng::Image& b, int tolerance) {
    Difference d;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.worst = std::max(d.worst, worst);
        d.over += worst > tolerance;
    }
    return d;
}

/// A picture whose every texel differs from its neighbours, so a shifted or misplaced copy shows.
inline eng::Image gradientImage(int w, int h, uint8_t alpha) {
    eng::Image img = eng::Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = uint8_t(90 + (x ^ y) % 100);
            p[3] = alpha;
        }
    return img;
}

}  // namespace rt

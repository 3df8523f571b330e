// Picture helpers that need no back end.
#include "engine/gfx/Image.h"

#include <algorithm>
#include <atomic>

namespace eng {

Image Image::blank(int width, int height) {
    Image image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    return image;
}

Image Image::filled(int width, int height, Color4B color) {
    Image image = blank(width, height);
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        image.rgba[i] = color.r;
        image.rgba[i + 1] = color.g;
        image.rgba[i + 2] = color.b;
        image.rgba[i + 3] = color.a;
    }
    return image;
}

void Image::bleedTransparentEdges() {
    if (empty()) return;
    // In place, without a copy of the picture: only fully transparent pixels change, and only their
    // colour, while the neighbours read are the visible ones, which never change.
    auto at = [&](int x, int y) { return pixel(x, y); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y)[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const uint8_t* q = at(nx, ny);
                    if (q[3] == 0) continue;
                    sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
                    ++n;
                }
            }
            if (n == 0) continue;
            uint8_t* p = pixel(x, y);
            p[0] = uint8_t(sum[0] / n), p[1] = uint8_t(sum[1] / n), p[2] = uint8_t(sum[2] / n);
        }
    }
}

namespace image {
namespace {
std::atomic<int> g_maxSide{8192};
}

int maxSide() { return g_maxSide.load(std::memory_order_relaxed); }

void limitSide(int side) {
    if (side <= 0) return;
    int now = g_maxSide.load();
    while (side < now && !g_maxSide.compare_exchange_weak(now, side)) {
    }
}

bool fitsLimits(long long width, long long height, std::string* why) {
    const int side = maxSide();
    if (width > 0 && height > 0 && width <= side && height <= side && width * height <= kMaxPixels) return true;
    if (why) {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        if (width <= 0 || height <= 0)
            *why = "a picture of " + size + " pixels has nothing to show";
        else if (width > side || height > side)
            *why = "a picture of " + size + " pixels is larger than the " + std::to_string(side) + " x " +
                   std::to_string(side) + " a texture may be";
        else
            *why = "a picture of " + size + " pixels is more than the " + std::to_string(kMaxPixels) +
                   " pixels one picture may have";
    }
    return false;
}

}  // namespace image
}  // namespace eng

// The process-wide Mersenne Twister.
#include "engine/base/Random.h"

namespace eng::random {

std::mt19937& engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void seed(uint32_t value) { engine().seed(value); }

int intInRange(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine()); }

float floatInRange(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine()); }

}  // namespace eng::random

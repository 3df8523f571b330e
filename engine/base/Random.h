// The shared random generator: one mt19937 per process, seeded once from the random device unless
// a seed is given (--seed) for reproducible runs.
#pragma once

#include <cstdint>
#include <random>

namespace eng::random {

std::mt19937& engine();
/// Reseeds the shared generator (the runner's --seed, tests).
void seed(uint32_t value);
/// Uniform integer in [lo, hi], both included.
int intInRange(int lo, int hi);
/// Uniform float in [lo, hi).
float floatInRange(float lo, float hi);

}  // namespace eng::random

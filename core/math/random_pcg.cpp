// The process-wide default generator.
#include "core/math/random_pcg.h"

namespace {

// A function-local static, so that generators used during static initialisation of other files
// are already seeded.
RandomPCG &default_generator() {
	static RandomPCG generator(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);
	return generator;
}

} // namespace

namespace Math {

uint32_t rand() {
	return default_generator().rand();
}

void seed(uint64_t p_seed) {
	default_generator().seed(p_seed);
}

} // namespace Math

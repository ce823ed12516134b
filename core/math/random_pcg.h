// RandomPCG: a seeded PCG32 stream, and the process-wide default generator behind Math::rand.
#pragma once

#include "core/math/pcg32.h"

#include <cstdint>

class RandomPCG {
	Pcg32State pcg;
	uint64_t current_seed = 0;
	// Reused by every re-seeding, so the generator stays on one stream.
	uint64_t current_inc = 0;

public:
	static constexpr uint64_t DEFAULT_SEED = 12047754176567800795ull;
	static constexpr uint64_t DEFAULT_INC = Pcg32State::DEFAULT_INCREMENT;

	explicit RandomPCG(uint64_t p_seed = DEFAULT_SEED, uint64_t p_inc = DEFAULT_INC) : current_inc(p_inc) {
		seed(p_seed);
	}

	void seed(uint64_t p_seed) {
		current_seed = p_seed;
		pcg.seed(current_seed, current_inc);
	}
	uint64_t get_seed() const { return current_seed; }

	uint32_t rand() { return pcg.next(); }
};

namespace Math {

// The default generator's next 32-bit value. Without a call to seed, every run draws the same sequence.
uint32_t rand();
// Re-seeds the default generator on its own stream.
void seed(uint64_t p_seed);

} // namespace Math

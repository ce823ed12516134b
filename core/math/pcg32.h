// Pcg32State: the PCG32 generator (64-bit state, XSH RR output permutation).
#pragma once

#include <cstdint>

struct Pcg32State {
	static constexpr uint64_t MULTIPLIER = 6364136223846793005ull;
	static constexpr uint64_t DEFAULT_INCREMENT = 1442695040888963407ull;

	uint64_t state = 0;
	// The stream selector; odd once seeded.
	uint64_t inc = 0;

	uint32_t next() {
		const uint64_t old = state;
		state = old * MULTIPLIER + (inc | 1);
		const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
		const uint32_t rot = static_cast<uint32_t>(old >> 59u);
		return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
	}

	// Two warm-up draws mix the initial state into the stream before the first real output.
	void seed(uint64_t p_initial_state, uint64_t p_sequence) {
		inc = (p_sequence << 1u) | 1u;
		state = 0;
		next();
		state += p_initial_state;
		next();
	}

	// Uniform in [0, bound): draws below (2^32 - bound) mod bound are rejected, so that the
	// remaining range is a whole multiple of the bound. The bound is at least 1.
	uint32_t bounded(uint32_t p_bound) {
		const uint32_t threshold = (0u - p_bound) % p_bound;
		for (;;) {
			const uint32_t value = next();
			if (value >= threshold) {
				return value % p_bound;
			}
		}
	}
};

// RandomPCG: a seeded PCG32 stream with the engine's draws, and the process-wide default generator.
#pragma once

#include "core/math/pcg32.h"
#include "core/variant/packed_arrays.h"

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
	uint64_t get_increment() const { return current_inc; }

	// The state word alone: a stream saved with get_state resumes with set_state on the same generator.
	void set_state(uint64_t p_state) { pcg.state = p_state; }
	uint64_t get_state() const { return pcg.state; }

	// Re-seeds from the wall clock and the monotonic clock, mixed with the current state.
	void randomize();

	uint32_t rand() { return pcg.next(); }
	uint32_t rand(uint32_t p_bound) { return pcg.bounded(p_bound); }

	// Reals in [0, 1], both ends included.
	float randf();
	double rand_double();

	float random(float p_from, float p_to) { return randf() * (p_to - p_from) + p_from; }
	double random(double p_from, double p_to) { return rand_double() * (p_to - p_from) + p_from; }
	// Either bound may be the larger; the whole 32-bit range uses the raw output.
	int32_t random(int32_t p_from, int32_t p_to);

	// Normal distribution by Box-Muller, in 32-bit floats where the engine's scripts expect them.
	float randfn(float p_mean, float p_deviation);
	// An index drawn with probability proportional to its weight, or -1 when no weight is positive.
	int64_t rand_weighted(const PackedFloat32Array &p_weights);
};

namespace Math {

// The default generator. Without randomize or seed, every run draws the same sequence.
void randomize();
uint32_t rand();
double random(double p_from, double p_to);
int32_t random(int32_t p_from, int32_t p_to);
double randfn(double p_mean, double p_deviation);
// Re-seeds the default generator on its own stream.
void seed(uint64_t p_seed);
// One value from a fresh generator seeded with *p_seed; the same seed always gives the same value.
uint32_t rand_from_seed(uint64_t *p_seed);

} // namespace Math

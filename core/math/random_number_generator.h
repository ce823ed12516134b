// RandomNumberGenerator: a script-visible, seedable random stream over its own RandomPCG.
#pragma once

#include "core/math/random_pcg.h"
#include "core/object/ref_counted.h"

#include <cstdint>

class RandomNumberGenerator : public RefCounted {
	ZMCLASS(RandomNumberGenerator, RefCounted);

	RandomPCG randbase;

protected:
	static void _bind_methods();

public:
	// Seeded from the clock, so generators made at different times draw different streams.
	RandomNumberGenerator() { randbase.randomize(); }

	void set_seed(uint64_t p_seed) { randbase.seed(p_seed); }
	uint64_t get_seed() { return randbase.get_seed(); }
	void set_state(uint64_t p_state) { randbase.set_state(p_state); }
	uint64_t get_state() const { return randbase.get_state(); }
	void randomize() { randbase.randomize(); }

	uint32_t randi() { return randbase.rand(); }
	float randf() { return randbase.randf(); }
	float randf_range(float p_from, float p_to) { return randbase.random(p_from, p_to); }
	float randfn(float p_mean = 0.0f, float p_deviation = 1.0f) { return randbase.randfn(p_mean, p_deviation); }
	int32_t randi_range(int32_t p_from, int32_t p_to) { return randbase.random(p_from, p_to); }
	int64_t rand_weighted(const PackedFloat32Array &p_weights) { return randbase.rand_weighted(p_weights); }
};

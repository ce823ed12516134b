// Utility functions that draw random numbers from the engine's shared generator.
#include "core/variant/variant_utility.h"

#include "core/math/random_pcg.h"

namespace {

void utility_randomize() {
	Math::randomize();
}

int64_t utility_randi() {
	return int64_t(Math::rand());
}

// Single precision on purpose: the 128 largest outputs round up to exactly 1.0.
double utility_randf() {
	return double(float(Math::rand()) * 2.3283064e-10f);
}

// Bounds are 32-bit; wider values wrap.
int64_t utility_randi_range(int64_t p_from, int64_t p_to) {
	return Math::random(int32_t(p_from), int32_t(p_to));
}

double utility_randf_range(double p_from, double p_to) {
	return Math::random(p_from, p_to);
}

double utility_randfn(double p_mean, double p_deviation) {
	return Math::randfn(p_mean, p_deviation);
}

void utility_seed(int64_t p_base) {
	Math::seed(uint64_t(p_base));
}

PackedInt64Array utility_rand_from_seed(int64_t p_seed) {
	uint64_t seed = uint64_t(p_seed);
	PackedInt64Array result;
	result.resize(2);
	const uint32_t value = Math::rand_from_seed(&seed);
	result.write[0] = int64_t(value);
	result.write[1] = int64_t(seed);
	return result;
}

} // namespace

void register_utility_functions_random() {
	constexpr Variant::UtilityFunctionCategory RANDOM = Variant::CATEGORY_RANDOM;

	register_typed_utility<utility_randomize>("randomize", {}, RANDOM);
	register_typed_utility<utility_randi>("randi", {}, RANDOM);
	register_typed_utility<utility_randf>("randf", {}, RANDOM);
	register_typed_utility<utility_randi_range>("randi_range", { "from", "to" }, RANDOM);
	register_typed_utility<utility_randf_range>("randf_range", { "from", "to" }, RANDOM);
	register_typed_utility<utility_randfn>("randfn", { "mean", "deviation" }, RANDOM);
	register_typed_utility<utility_seed>("seed", { "base" }, RANDOM);
	register_typed_utility<utility_rand_from_seed>("rand_from_seed", { "seed" }, RANDOM);
}

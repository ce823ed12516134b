// Utility functions that draw random numbers from the engine's shared generator.
#include "core/variant/variant_utility.h"

#include "core/math/random_pcg.h"
#include "core/os/spin_lock.h"

#include <cmath>
#include <mutex>

namespace {

// The shared generator has no lock of its own, and scripts draw from worker threads: every draw
// made here holds this one, so concurrent draws each take whole steps and never repeat a value.
// A single thread sees the same sequence for a seed as without it.
SpinLock random_utility_lock;

using RandomUtilityGuard = std::lock_guard<SpinLock>;

void utility_randomize() {
	RandomUtilityGuard guard(random_utility_lock);
	Math::randomize();
}

int64_t utility_randi() {
	RandomUtilityGuard guard(random_utility_lock);
	return int64_t(Math::rand());
}

// Single precision on purpose: the 128 largest outputs round up to exactly 1.0.
double utility_randf() {
	uint32_t output;
	{
		RandomUtilityGuard guard(random_utility_lock);
		output = Math::rand();
	}
	return double(float(output) * 2.3283064e-10f);
}

// Bounds are 32-bit; wider values wrap.
int64_t utility_randi_range(int64_t p_from, int64_t p_to) {
	RandomUtilityGuard guard(random_utility_lock);
	return Math::random(int32_t(p_from), int32_t(p_to));
}

double utility_randf_range(double p_from, double p_to) {
	RandomUtilityGuard guard(random_utility_lock);
	return Math::random(p_from, p_to);
}

// The cosine branch of the Box-Muller transform, multiplied in this order so that a seed gives
// the same values bit for bit wherever the formula is written down. A range of 0 to 1 is the unit
// draw itself.
double utility_randfn(double p_mean, double p_deviation) {
	double first;
	double second;
	{
		RandomUtilityGuard guard(random_utility_lock);
		first = Math::random(0.0, 1.0);
		second = Math::random(0.0, 1.0);
	}
	const double radius_draw = first < 1e-05 ? first + 1e-05 : first;
	const double angle = second * 6.283185307179586;
	return std::sqrt(std::log(radius_draw) * -2.0) * std::cos(angle) * p_deviation + p_mean;
}

void utility_seed(int64_t p_base) {
	RandomUtilityGuard guard(random_utility_lock);
	Math::seed(uint64_t(p_base));
}

// A throw-away generator: no lock, and the shared one is left alone.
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

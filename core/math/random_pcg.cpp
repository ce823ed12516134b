// The engine's random draws over PCG32, and the process-wide default generator.
#include "core/math/random_pcg.h"

#include "core/os/error_macros.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

// Microseconds on the monotonic clock since the first call, standing in for the engine's tick counter.
uint64_t monotonic_usec() {
	static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	const auto elapsed = std::chrono::steady_clock::now() - start;
	return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

uint64_t unix_time_seconds() {
	const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
	return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
}

// A function-local static, so that generators used during static initialisation of other files
// are already seeded.
RandomPCG &default_generator() {
	static RandomPCG generator(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);
	return generator;
}

} // namespace

void RandomPCG::randomize() {
	const uint64_t clock_mix = unix_time_seconds() + monotonic_usec();
	seed(clock_mix * pcg.state + Pcg32State::DEFAULT_INCREMENT);
}

// The first draw picks the binary exponent (each leading zero halves the range), the second the
// mantissa; forcing its top and bottom bits keeps it normalised and the rounding unbiased.
float RandomPCG::randf() {
	const uint32_t exponent_draw = rand();
	if (exponent_draw == 0) {
		return 0.0f;
	}
	const uint32_t mantissa = rand() | 0x80000001u;
	return std::ldexp(static_cast<float>(mantissa), -32 - std::countl_zero(exponent_draw));
}

double RandomPCG::rand_double() {
	const uint32_t exponent_draw = rand();
	if (exponent_draw == 0) {
		return 0.0;
	}
	const uint64_t high = rand();
	const uint64_t low = rand();
	const uint64_t mantissa = (high << 32 | low) | 0x8000000000000001ull;
	return std::ldexp(static_cast<double>(mantissa), -64 - std::countl_zero(exponent_draw));
}

int32_t RandomPCG::random(int32_t p_from, int32_t p_to) {
	if (p_from == p_to) {
		return p_from;
	}
	const int32_t low = p_from < p_to ? p_from : p_to;
	const uint32_t span = static_cast<uint32_t>(std::llabs(static_cast<int64_t>(p_from) - p_to));
	const uint32_t offset = span == UINT32_MAX ? rand() : rand(span + 1);
	return static_cast<int32_t>(static_cast<uint32_t>(low) + offset);
}

float RandomPCG::randfn(float p_mean, float p_deviation) {
	float u1 = randf();
	if (static_cast<double>(u1) < 0.00001) {
		u1 = static_cast<float>(static_cast<double>(u1) + 0.00001);
	}
	const float u2 = randf();
	const float cosine = std::cos(u2 * 6.2831855f);
	const float log_u1 = std::log(u1);
	const double radius = std::sqrt(-2.0 * static_cast<double>(log_u1));
	return static_cast<float>(radius * cosine * p_deviation + p_mean);
}

int64_t RandomPCG::rand_weighted(const PackedFloat32Array &p_weights) {
	ERR_FAIL_COND_V_MSG(p_weights.is_empty(), -1, "Weights array is empty.");
	const int64_t count = p_weights.size();
	const float *weights = p_weights.ptr();
	float sum = 0.0f;
	for (int64_t i = 0; i < count; i++) {
		sum += weights[i];
	}
	float remaining = randf() * sum;
	for (int64_t i = 0; i < count; i++) {
		remaining -= weights[i];
		if (remaining < 0) {
			return i;
		}
	}
	// Rounding can leave a sliver: the last positive weight takes it.
	for (int64_t i = count - 1; i >= 0; i--) {
		if (weights[i] > 0) {
			return i;
		}
	}
	return -1;
}

namespace Math {

void randomize() {
	default_generator().randomize();
}

uint32_t rand() {
	return default_generator().rand();
}

double random(double p_from, double p_to) {
	return default_generator().random(p_from, p_to);
}

int32_t random(int32_t p_from, int32_t p_to) {
	return default_generator().random(p_from, p_to);
}

double randfn(double p_mean, double p_deviation) {
	RandomPCG &generator = default_generator();
	double u = generator.rand_double();
	if (u < 0.00001) {
		u += 0.00001;
	}
	const double angle = generator.rand_double() * 6.283185307179586;
	return p_mean + p_deviation * std::cos(angle) * std::sqrt(-2.0 * std::log(u));
}

void seed(uint64_t p_seed) {
	default_generator().seed(p_seed);
}

uint32_t rand_from_seed(uint64_t *p_seed) {
	RandomPCG generator(*p_seed, RandomPCG::DEFAULT_INC);
	const uint32_t value = generator.rand();
	*p_seed = generator.get_seed();
	return value;
}

} // namespace Math

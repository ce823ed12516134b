// The random utility functions against a PCG32 stream computed here from the generator's definition,
// through each entry point, and with draws from several threads at once.
#include "tests/core/variant/utility_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

// PCG32 (xorshift-high, random rotation) on the shared generator's stream.
class UtilityReferencePcg32 {
	static constexpr uint64_t MULTIPLIER = 6364136223846793005ull;
	uint64_t state = 0;
	uint64_t increment = 0;

public:
	explicit UtilityReferencePcg32(uint64_t p_seed, uint64_t p_stream = 1442695040888963407ull) {
		increment = p_stream * 2 + 1;
		state = (p_seed + increment) * MULTIPLIER + increment;
	}

	uint32_t next() {
		const uint64_t old = state;
		state = old * MULTIPLIER + (increment | 1);
		const uint32_t shifted = uint32_t(((old >> 18) ^ old) >> 27);
		const uint32_t rotation = uint32_t(old >> 59);
		return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
	}

	uint32_t below(uint32_t p_bound) {
		const uint32_t threshold = uint32_t((0x100000000ull - p_bound) % p_bound);
		while (true) {
			const uint32_t output = next();
			if (output >= threshold) {
				return output % p_bound;
			}
		}
	}

	// Closed range 0 to 1: the first draw picks the binary exponent, two more the mantissa.
	double unit() {
		const uint32_t exponent_draw = next();
		if (exponent_draw == 0) {
			return 0.0;
		}
		const uint64_t high = next();
		const uint64_t low = next();
		const uint64_t mantissa = ((high << 32) | low) | 0x8000000000000001ull;
		return std::ldexp(double(mantissa), -64 - std::countl_zero(exponent_draw));
	}

	double randf() { return double(float(next()) * 2.3283064e-10f); }

	int64_t randi_range(int32_t p_from, int32_t p_to) {
		if (p_from == p_to) {
			return p_from;
		}
		const uint32_t span = uint32_t(uint64_t(std::llabs(int64_t(p_from) - int64_t(p_to))));
		const uint32_t offset = span == UINT32_MAX ? next() : below(span + 1);
		return int32_t(uint32_t(std::min(p_from, p_to)) + offset);
	}

	double randfn(double p_mean, double p_deviation) {
		const double first = unit();
		const double angle = unit() * 6.283185307179586;
		const double radius_draw = first < 1e-05 ? first + 1e-05 : first;
		return std::sqrt(std::log(radius_draw) * -2.0) * std::cos(angle) * p_deviation + p_mean;
	}
};

// The raw stream agrees with values computed outside this program for the same seeds.
TEST(VariantUtilityRandomReference, ReferenceStreamMatchesKnownOutputs) {
	const struct {
		uint64_t seed;
		uint32_t outputs[4];
	} cases[] = {
		{ 0, { 881477183u, 1327520283u, 692503688u, 2153658078u } },
		{ 12345, { 1321476956u, 17539747u, 3348728241u, 2863338820u } },
		{ UINT64_MAX, { 3188254867u, 2145477612u, 307487198u, 1603862789u } },
	};
	for (const auto &c : cases) {
		UtilityReferencePcg32 reference(c.seed);
		for (uint32_t output : c.outputs) {
			EXPECT_EQ(reference.next(), output) << c.seed;
		}
	}
}

using UtilityRandomCaller = std::function<Variant(const char *, const std::vector<Variant> &)>;

struct UtilityRandomEntryPoint {
	const char *label;
	UtilityRandomCaller call;
};

std::vector<UtilityRandomEntryPoint> utility_random_entry_points() {
	return {
		{ "checked", [](const char *p_name, const std::vector<Variant> &p_args) { return utility(p_name, p_args); } },
		{ "validated", call_utility_validated },
		{ "pointer", call_utility_ptr },
	};
}

// After seed(s), each function's values follow the reference stream draw for draw.
TEST(VariantUtilityRandomReference, SeededSequencesFollowTheReferenceThroughEveryEntryPoint) {
	const int64_t seeds[] = { 0, 12345, -1, INT64_MIN, 987654321987654321 };
	for (const UtilityRandomEntryPoint &entry : utility_random_entry_points()) {
		for (const int64_t seed : seeds) {
			entry.call("seed", { seed });
			UtilityReferencePcg32 reference{ uint64_t(seed) };
			for (int i = 0; i < 50; i++) {
				EXPECT_SAME_VALUE(entry.call("randi", {}), Variant(int64_t(reference.next()))) << entry.label;
				EXPECT_SAME_VALUE(entry.call("randf", {}), Variant(reference.randf())) << entry.label;
				EXPECT_SAME_VALUE(entry.call("randi_range", { -5, 9 }), Variant(reference.randi_range(-5, 9)))
						<< entry.label;
				EXPECT_SAME_VALUE(entry.call("randi_range", { 1000, -3 }), Variant(reference.randi_range(1000, -3)))
						<< entry.label;
				EXPECT_SAME_VALUE(entry.call("randi_range", { INT32_MIN, INT32_MAX }),
						Variant(reference.randi_range(INT32_MIN, INT32_MAX)))
						<< entry.label;
				EXPECT_SAME_VALUE(entry.call("randf_range", { -2.0, 6.0 }), Variant(8.0 * reference.unit() + -2.0))
						<< entry.label;
				EXPECT_SAME_VALUE(entry.call("randfn", { 10.0, 2.5 }), Variant(reference.randfn(10.0, 2.5)))
						<< entry.label;
			}
		}
	}
}

TEST(VariantUtilityRandomReference, RandFromSeedIsTheFirstOutputOfAFreshGenerator) {
	for (const UtilityRandomEntryPoint &entry : utility_random_entry_points()) {
		for (const int64_t seed : { int64_t(0), int64_t(12345), int64_t(-1), INT64_MIN, INT64_MAX }) {
			PackedInt64Array expected;
			expected.push_back(int64_t(UtilityReferencePcg32(uint64_t(seed)).next()));
			expected.push_back(seed);
			EXPECT_SAME_VALUE(entry.call("rand_from_seed", { seed }), Variant(expected)) << entry.label << " " << seed;
		}
	}
}

// The arguments go through the value conversions: a String is read, a float truncated, and bounds
// beyond 32 bits keep their low 32 bits.
TEST(VariantUtilityRandomReference, ArgumentsAreConvertedBeforeDrawing) {
	utility("seed", { "77" });
	UtilityReferencePcg32 reference(77);
	EXPECT_SAME_VALUE(utility("randi", {}), Variant(int64_t(reference.next())));
	EXPECT_SAME_VALUE(utility("randi_range", { 2.9, int64_t(4294967306) }), Variant(reference.randi_range(2, 10)));
	EXPECT_SAME_VALUE(utility("randf_range", { true, "3" }), Variant(2.0 * reference.unit() + 1.0));
	EXPECT_SAME_VALUE(utility("randfn", { Array(), 1 }), Variant(reference.randfn(0.0, 1.0)));
}

// Draws from several threads at once take whole steps of the one generator: together they are
// exactly the values of the single-thread sequence, none lost or repeated.
TEST(VariantUtilityRandomReference, ConcurrentDrawsShareOneSequence) {
	constexpr int THREADS = 4;
	constexpr int DRAWS = 3000;
	utility("seed", { 2024 });
	std::vector<std::vector<int64_t>> drawn(THREADS);
	std::vector<std::thread> threads;
	const Variant::ValidatedUtilityFunction randi = Variant::get_validated_utility_function(StringName("randi"));
	ASSERT_NE(randi, nullptr);
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&drawn, randi, t]() {
			for (int i = 0; i < DRAWS; i++) {
				Variant value;
				randi(&value, nullptr, 0);
				drawn[t].push_back(int64_t(value));
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}

	std::vector<int64_t> all;
	for (const std::vector<int64_t> &values : drawn) {
		all.insert(all.end(), values.begin(), values.end());
	}
	UtilityReferencePcg32 reference(2024);
	std::vector<int64_t> expected;
	for (int i = 0; i < THREADS * DRAWS; i++) {
		expected.push_back(reference.next());
	}
	std::sort(all.begin(), all.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(all, expected);
	// The generator went on from where the threads left it.
	EXPECT_SAME_VALUE(utility("randi", {}), Variant(int64_t(reference.next())));
}

} // namespace

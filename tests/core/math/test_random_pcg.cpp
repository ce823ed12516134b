// The PCG32 generator, the engine's random draws and the process-wide default generator.
#include "core/math/random_pcg.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Pcg32State, SeedingFollowsThePublishedReferenceStream) {
	Pcg32State pcg;
	pcg.seed(42, 54);
	EXPECT_EQ(pcg.next(), 0xa15c02b7u);
	EXPECT_EQ(pcg.next(), 0x7b47f409u);
	EXPECT_EQ(pcg.next(), 0xba1d3330u);
}

TEST(Pcg32State, SeedMatchesItsClosedForm) {
	Pcg32State pcg;
	pcg.seed(42, 54);
	const uint64_t inc = 54 * 2 + 1;
	EXPECT_EQ(pcg.inc, inc);
	EXPECT_EQ(pcg.state, (inc + 42) * Pcg32State::MULTIPLIER + inc);
}

TEST(Pcg32State, BoundedRejectsOnlyTheBiasedLowDraws) {
	Pcg32State one;
	one.seed(1, 2);
	Pcg32State reference = one;
	EXPECT_EQ(one.bounded(1), 0u);
	reference.next();
	EXPECT_EQ(one.state, reference.state) << "a bound of 1 takes exactly one draw";

	// With a bound of 3 only the draw 0 is rejected, so an ordinary draw is used as it comes.
	Pcg32State three;
	three.seed(9, 9);
	Pcg32State raw = three;
	EXPECT_EQ(three.bounded(3), raw.next() % 3);
}

TEST(RandomPCG, KeepsItsSeedAcrossDrawsAndReplaysFromSavedState) {
	RandomPCG generator(1234);
	generator.rand();
	EXPECT_EQ(generator.get_seed(), 1234u);

	const uint64_t saved = generator.get_state();
	const uint32_t first = generator.rand();
	const uint32_t second = generator.rand();
	generator.set_state(saved);
	EXPECT_EQ(generator.rand(), first);
	EXPECT_EQ(generator.rand(), second);
	EXPECT_EQ(generator.get_seed(), 1234u);
}

// Expected values come from an independent reference model of the same draws.
TEST(RandomPCG, IntegerRangesMatchTheReferenceInEitherOrder) {
	const std::vector<int32_t> expected = { 3, 2, 4, 5, 1, 4, 6, 1 };
	RandomPCG forward(12345);
	RandomPCG backward(12345);
	for (size_t i = 0; i < expected.size(); i++) {
		EXPECT_EQ(forward.random(1, 6), expected[i]) << "draw " << i;
		EXPECT_EQ(backward.random(6, 1), expected[i]) << "draw " << i;
	}
}

TEST(RandomPCG, EqualBoundsDrawNothingAndTheFullRangeUsesRawOutput) {
	RandomPCG generator(5);
	const uint64_t before = generator.get_state();
	EXPECT_EQ(generator.random(5, 5), 5);
	EXPECT_EQ(generator.get_state(), before);

	// The raw draw is added to the lower bound, wrapping.
	RandomPCG raw(5);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(generator.random(INT32_MIN, INT32_MAX), static_cast<int32_t>(raw.rand() + 0x80000000u));
	}
}

TEST(RandomPCG, RealDrawsMatchTheReference) {
	RandomPCG single(7);
	for (const float expected : { 0.4315069615840912f, 0.707069993019104f, 0.900402843952179f }) {
		EXPECT_FLOAT_EQ(single.randf(), expected);
	}
	RandomPCG wide(7);
	for (const double expected : { 0.4315069552405638, 0.737468303972949, 0.6705742832245185 }) {
		EXPECT_DOUBLE_EQ(wide.rand_double(), expected);
	}
	RandomPCG normal(7);
	for (const float expected : { 9.309015274047852f, 9.561548233032227f, 10.047658920288086f }) {
		EXPECT_NEAR(normal.randfn(10.0f, 2.0f), expected, 1e-5);
	}
}

TEST(RandomPCG, RealDrawsTakeOneValueWhenTheExponentDrawIsZero) {
	RandomPCG generator(3);
	generator.set_state(0);
	// With a zero state word the next output is zero.
	EXPECT_EQ(RandomPCG(generator).rand(), 0u);
	EXPECT_EQ(generator.randf(), 0.0f);
	EXPECT_NE(generator.get_state(), 0u);
}

TEST(RandomPCG, WeightedChoice) {
	RandomPCG generator(99);
	const PackedFloat32Array weights = { 1.0f, 2.0f, 3.0f, 0.5f };
	for (const int64_t expected : { 3, 2, 1, 1, 2, 2, 1, 2, 1, 2 }) {
		EXPECT_EQ(generator.rand_weighted(weights), expected);
	}
	for (int i = 0; i < 16; i++) {
		EXPECT_EQ(generator.rand_weighted({ 0.0f, 0.0f, 1.0f }), 2);
	}

	ReportCapture capture;
	EXPECT_EQ(generator.rand_weighted({ 0.0f, 0.0f }), -1);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(generator.rand_weighted({}), -1);
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error, "Condition \"p_weights.is_empty()\" is true. Returning: -1");
	EXPECT_EQ(report.message, "Weights array is empty.");
	EXPECT_EQ(report.function, "rand_weighted");
	EXPECT_EQ(report.file, "core/math/random_pcg");
}

TEST(RandomPCG, RandomizeSeedsFromTheClock) {
	RandomPCG generator;
	generator.randomize();
	EXPECT_NE(generator.get_seed(), RandomPCG::DEFAULT_SEED);
	EXPECT_NE(generator.get_seed(), 0u);
}

TEST(MathRand, SeedSelectsTheSequenceOfAFreshGeneratorOnTheDefaultStream) {
	Math::seed(0xC0FFEE);
	RandomPCG reference(0xC0FFEE, RandomPCG::DEFAULT_INC);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(Math::rand(), reference.rand()) << "draw " << i;
	}
}

TEST(MathRand, RandFromSeedIsAPureFunctionOfTheSeed) {
	uint64_t seed = 5;
	const uint32_t first = Math::rand_from_seed(&seed);
	EXPECT_EQ(seed, 5u);
	EXPECT_EQ(Math::rand_from_seed(&seed), first);
	EXPECT_EQ(first, 3066015881u);
}

TEST(MathRand, NormalDrawsCentreOnTheMean) {
	Math::seed(1);
	double sum = 0.0;
	const int count = 4000;
	for (int i = 0; i < count; i++) {
		sum += Math::randfn(50.0, 3.0);
	}
	EXPECT_NEAR(sum / count, 50.0, 0.5);
}

} // namespace

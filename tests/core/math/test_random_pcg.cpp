// The PCG32 generator and the process-wide default generator behind Math::rand.
#include "core/math/random_pcg.h"

#include <gtest/gtest.h>

#include <cstdint>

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

TEST(RandomPCG, KeepsItsSeedAcrossDraws) {
	RandomPCG generator(1234);
	generator.rand();
	generator.rand();
	EXPECT_EQ(generator.get_seed(), 1234u);
}

TEST(RandomPCG, ReseedingReplaysTheStream) {
	RandomPCG generator(99);
	const uint32_t first = generator.rand();
	const uint32_t second = generator.rand();
	generator.seed(99);
	EXPECT_EQ(generator.rand(), first);
	EXPECT_EQ(generator.rand(), second);
}

TEST(MathRand, SeedSelectsTheSequenceOfAFreshGeneratorOnTheDefaultStream) {
	Math::seed(0xC0FFEE);
	RandomPCG reference(0xC0FFEE, RandomPCG::DEFAULT_INC);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(Math::rand(), reference.rand()) << "draw " << i;
	}
}

} // namespace

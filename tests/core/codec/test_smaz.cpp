// SmazDecoder: codebook entries, verbatim codes, output limits and input that ends inside a code.
#include "core/codec/smaz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SmazCase {
	const char *name;
	std::vector<unsigned char> input;
	std::string expected;
};

std::string expand(const std::vector<unsigned char> &p_input, int p_capacity, int *r_written = nullptr) {
	std::vector<char> output(p_capacity + 1, '#');
	const int written = SmazDecoder::decompress(reinterpret_cast<const char *>(p_input.data()), int(p_input.size()),
			output.data(), p_capacity);
	if (r_written) {
		*r_written = written;
	}
	EXPECT_EQ(output[p_capacity], '#') << "wrote past the capacity";
	return written <= p_capacity ? std::string(output.data(), written) : std::string();
}

TEST(SmazDecoder, ExpandsCodesAndVerbatimBytes) {
	const SmazCase cases[] = {
		{ "first entries", { 0, 1, 2, 3, 4, 5 }, " theetaof" },
		{ "the and a space", { 1, 0 }, "the " },
		{ "one verbatim byte", { 254, 'Z' }, "Z" },
		{ "verbatim byte 255", { 254, 255 }, "\xFF" },
		{ "verbatim run", { 255, 2, 'x', 'y', 'z' }, "xyz" },
		{ "mixed", { 255, 1, 'H', 'i', 0, 1, 254, '!' }, "Hi the!" },
		{ "empty", {}, "" },
	};
	for (const SmazCase &c : cases) {
		SCOPED_TRACE(c.name);
		int written = -1;
		EXPECT_EQ(expand(c.input, 64, &written), c.expected);
		EXPECT_EQ(written, int(c.expected.size()));
	}
}

TEST(SmazDecoder, EveryCodebookEntryIsShortText) {
	for (int code = 0; code < 254; code++) {
		int written = 0;
		expand({ static_cast<unsigned char>(code) }, 16, &written);
		EXPECT_GE(written, 1) << code;
		EXPECT_LE(written, 7) << code;
	}
}

TEST(SmazDecoder, OutputThatDoesNotFitAnswersCapacityPlusOne) {
	int written = 0;
	expand({ 1, 0 }, 3, &written);
	EXPECT_EQ(written, 4);
	expand({ 255, 4, 'a', 'b', 'c', 'd', 'e' }, 4, &written);
	EXPECT_EQ(written, 5);
	expand({ 254, 'a' }, 0, &written);
	EXPECT_EQ(written, 1);
}

TEST(SmazDecoder, InputEndingInsideAVerbatimCodeKeepsWhatCameBefore) {
	const SmazCase cases[] = {
		{ "lone byte escape", { 254 }, "" },
		{ "run without its length", { 1, 255 }, "the" },
		{ "run shorter than its length", { 1, 255, 5, 'a', 'b' }, "the" },
	};
	for (const SmazCase &c : cases) {
		SCOPED_TRACE(c.name);
		// An exact-size input buffer, so that reading past its end is caught by the address sanitizer.
		int written = -1;
		EXPECT_EQ(expand(c.input, 64, &written), c.expected);
		EXPECT_EQ(written, int(c.expected.size()));
	}
}

} // namespace

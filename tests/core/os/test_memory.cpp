// Memory: padded and unpadded blocks, the size header, reallocation rules and failure reports.
#include "core/os/memory.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One two-line report from a function of core/os/memory; the line number is not pinned.
void expect_memory_report(const std::string &p_output, const std::string &p_text, const std::string &p_function) {
	expect_single_report(p_output, p_text, p_function, "core/os/memory");
	EXPECT_TRUE(p_output.ends_with(")\n")) << p_output;
}

// Sizes far beyond any address space whose padded total would wrap 64 bits.
constexpr uint64_t WRAPPING_SIZES[] = { UINT64_MAX, UINT64_MAX - 15, UINT64_MAX - 8 };

struct CountedAllocation {
	static inline int constructed = 0;
	static inline int destroyed = 0;
	int payload = 7;
	CountedAllocation() { constructed++; }
	~CountedAllocation() { destroyed++; }
};

class MemoryCounting : public ::testing::Test {
protected:
	void SetUp() override {
		CountedAllocation::constructed = 0;
		CountedAllocation::destroyed = 0;
	}
};

} // namespace

TEST(Memory, PaddedBlockHoldsItsSizeInFrontOfTheCallersBytes) {
	for (const uint64_t bytes : { uint64_t(0), uint64_t(1), uint64_t(24), uint64_t(1000) }) {
		SCOPED_TRACE(bytes);
		uint8_t *memory = static_cast<uint8_t *>(Memory::alloc_static(bytes, true));
		ASSERT_NE(memory, nullptr);
		uint64_t *block = reinterpret_cast<uint64_t *>(memory - 16);
		EXPECT_EQ(block[0], bytes);
		// The system block spans the header and the caller's bytes (exactly, under the sanitizer).
		EXPECT_GE(malloc_usable_size(block), bytes + 16);
		std::memset(memory, 0xA5, bytes);
		block[1] = 42;
		Memory::free_static(memory, true);
	}
}

TEST(Memory, UnpaddedBlockIsTheSystemBlock) {
	void *memory = Memory::alloc_static(40);
	ASSERT_NE(memory, nullptr);
	// malloc_usable_size only accepts pointers the allocator handed out.
	EXPECT_GE(malloc_usable_size(memory), 40u);
	std::memset(memory, 1, 40);
	Memory::free_static(memory);
}

TEST(Memory, ZeroFillingFormClearsTheWholeBlock) {
	uint8_t *padded = static_cast<uint8_t *>(Memory::alloc_static_zeroed(64, true));
	ASSERT_NE(padded, nullptr);
	const uint64_t *header = reinterpret_cast<uint64_t *>(padded - 16);
	EXPECT_EQ(header[0], 64u);
	EXPECT_EQ(header[1], 0u);
	for (int i = 0; i < 64; i++) {
		ASSERT_EQ(padded[i], 0) << i;
	}
	Memory::free_static(padded, true);

	uint8_t *plain = static_cast<uint8_t *>(Memory::alloc_static_zeroed(33));
	ASSERT_NE(plain, nullptr);
	for (int i = 0; i < 33; i++) {
		ASSERT_EQ(plain[i], 0) << i;
	}
	Memory::free_static(plain);
}

TEST(Memory, PaddedReallocationKeepsContentsAndRecordsTheNewSize) {
	uint8_t *memory = static_cast<uint8_t *>(Memory::alloc_static(8, true));
	ASSERT_NE(memory, nullptr);
	std::memcpy(memory, "abcdefgh", 8);
	reinterpret_cast<uint64_t *>(memory - 16)[1] = 99;

	memory = static_cast<uint8_t *>(Memory::realloc_static(memory, 4096, true));
	ASSERT_NE(memory, nullptr);
	const uint64_t *header = reinterpret_cast<uint64_t *>(memory - 16);
	EXPECT_EQ(header[0], 4096u);
	EXPECT_EQ(header[1], 99u);
	EXPECT_EQ(std::memcmp(memory, "abcdefgh", 8), 0);
	memory[4095] = 1;

	memory = static_cast<uint8_t *>(Memory::realloc_static(memory, 3, true));
	ASSERT_NE(memory, nullptr);
	EXPECT_EQ(reinterpret_cast<uint64_t *>(memory - 16)[0], 3u);
	EXPECT_EQ(std::memcmp(memory, "abc", 3), 0);
	Memory::free_static(memory, true);
}

TEST(Memory, PaddedReallocationToZeroFreesSilently) {
	void *memory = Memory::alloc_static(100, true);
	ASSERT_NE(memory, nullptr);
	void *result = &memory;
	// Leak detection fails the run if the block is not freed.
	const std::string output = captured_stderr([&] { result = Memory::realloc_static(memory, 0, true); });
	EXPECT_EQ(result, nullptr);
	EXPECT_EQ(output, "");
}

TEST(Memory, ReallocatingNullAllocatesAFreshBlock) {
	uint8_t *padded = static_cast<uint8_t *>(Memory::realloc_static(nullptr, 12, true));
	ASSERT_NE(padded, nullptr);
	EXPECT_EQ(reinterpret_cast<uint64_t *>(padded - 16)[0], 12u);
	EXPECT_GE(malloc_usable_size(padded - 16), 28u);
	Memory::free_static(padded, true);

	void *plain = Memory::realloc_static(nullptr, 12);
	ASSERT_NE(plain, nullptr);
	EXPECT_GE(malloc_usable_size(plain), 12u);
	Memory::free_static(plain);
}

TEST(Memory, UnpaddedReallocationFollowsTheSystem) {
	char *memory = static_cast<char *>(Memory::alloc_static(4));
	ASSERT_NE(memory, nullptr);
	std::memcpy(memory, "xyz", 4);
	memory = static_cast<char *>(Memory::realloc_static(memory, 2000));
	ASSERT_NE(memory, nullptr);
	EXPECT_STREQ(memory, "xyz");

	void *result = nullptr;
	const std::string output = captured_stderr([&] { result = Memory::realloc_static(memory, 0); });
	EXPECT_EQ(output, "");
	if (result != nullptr) {
		Memory::free_static(result);
	}
}

TEST(Memory, FreeingNullReportsAndDoesNothingElse) {
	for (const bool pad : { false, true }) {
		SCOPED_TRACE(pad);
		const std::string output = captured_stderr([&] { Memory::free_static(nullptr, pad); });
		expect_memory_report(output, "Parameter \"p_ptr\" is null.", "free_static");
	}
}

TEST(Memory, PaddedAllocationThatCannotBeServedReportsUnderAllocStatic) {
	for (const uint64_t bytes : WRAPPING_SIZES) {
		SCOPED_TRACE(bytes);
		void *result = &result;
		std::string output = captured_stderr([&] { result = Memory::alloc_static(bytes, true); });
		EXPECT_EQ(result, nullptr);
		expect_memory_report(output, "Parameter \"mem\" is null.", "alloc_static");

		result = &result;
		output = captured_stderr([&] { result = Memory::alloc_static_zeroed(bytes, true); });
		EXPECT_EQ(result, nullptr);
		expect_memory_report(output, "Parameter \"mem\" is null.", "alloc_static");

		// Reallocating null is an allocation, failure report included.
		result = &result;
		output = captured_stderr([&] { result = Memory::realloc_static(nullptr, bytes, true); });
		EXPECT_EQ(result, nullptr);
		expect_memory_report(output, "Parameter \"mem\" is null.", "alloc_static");
	}
}

TEST(Memory, FailedPaddedReallocationLeavesTheOldBlockToTheCaller) {
	uint8_t *memory = static_cast<uint8_t *>(Memory::alloc_static(16, true));
	ASSERT_NE(memory, nullptr);
	std::memcpy(memory, "0123456789abcdef", 16);
	void *result = &result;
	const std::string output = captured_stderr([&] { result = Memory::realloc_static(memory, UINT64_MAX, true); });
	EXPECT_EQ(result, nullptr);
	expect_memory_report(output, "Parameter \"mem\" is null.", "realloc_static");
	// The requested size is already in the old header; the contents are untouched.
	EXPECT_EQ(reinterpret_cast<uint64_t *>(memory - 16)[0], UINT64_MAX);
	EXPECT_EQ(std::memcmp(memory, "0123456789abcdef", 16), 0);
	Memory::free_static(memory, true);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZEMLO_ALLOCATOR_ABORTS_ON_HUGE_REQUESTS 1
#else
#define ZEMLO_ALLOCATOR_ABORTS_ON_HUGE_REQUESTS 0
#endif

TEST(Memory, UnpaddedFailuresReportTheirChecks) {
	if (ZEMLO_ALLOCATOR_ABORTS_ON_HUGE_REQUESTS) {
		GTEST_SKIP() << "the sanitizer's allocator stops the program instead of returning null";
	}
	const uint64_t huge = UINT64_MAX / 2;
	void *result = &result;
	std::string output = captured_stderr([&] { result = Memory::alloc_static(huge); });
	EXPECT_EQ(result, nullptr);
	expect_memory_report(output, "Parameter \"mem\" is null.", "alloc_static");

	void *memory = Memory::alloc_static(8);
	ASSERT_NE(memory, nullptr);
	result = &result;
	output = captured_stderr([&] { result = Memory::realloc_static(memory, huge); });
	EXPECT_EQ(result, nullptr);
	expect_memory_report(output, "Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr",
			"realloc_static");
	Memory::free_static(memory);
}

TEST_F(MemoryCounting, ArraysKeepTheirCountInTheSecondHeaderWord) {
	CountedAllocation *elements = memnew_arr<CountedAllocation>(5);
	ASSERT_NE(elements, nullptr);
	const uint64_t *header = reinterpret_cast<const uint64_t *>(reinterpret_cast<uint8_t *>(elements) - 16);
	EXPECT_EQ(header[0], 5 * sizeof(CountedAllocation));
	EXPECT_EQ(header[1], 5u);
	EXPECT_EQ(memarr_len(elements), 5u);
	EXPECT_EQ(CountedAllocation::constructed, 5);
	EXPECT_EQ(elements[4].payload, 7);
	memdelete_arr(elements);
	EXPECT_EQ(CountedAllocation::destroyed, 5);
}

TEST_F(MemoryCounting, ObjectsAreUnpaddedAndDestroyedOnDelete) {
	CountedAllocation *object = memnew<CountedAllocation>();
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(CountedAllocation::constructed, 1);
	// An unpadded block starts at the object itself.
	EXPECT_GE(malloc_usable_size(object), sizeof(CountedAllocation));
	memdelete(object);
	EXPECT_EQ(CountedAllocation::destroyed, 1);
}

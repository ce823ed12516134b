// LocalVector: the fatal report of storage that cannot be allocated.
#include "core/templates/local_vector.h"

#include "core/core_globals.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Elements so large that room for the most a LocalVector can count (2^32 - 1 of them, 2 TiB) is
// more than any allocator hands out, with or without the address sanitizer.
struct HugePlain {
	char bytes[512];
};

struct HugeWithString {
	String text;
	char bytes[504];
};

// Shows the handler's view of a report (check text, message, function) on standard error, where
// the death test reads it.
void print_handled_report(void *, const char *p_function, const char *, int, const char *p_error, const char *p_message,
		bool, ErrorType) {
	std::fprintf(stderr, "handled: %s | %s | %s\n", p_function, p_error, p_message);
}

template <typename T>
void reserve_beyond_memory() {
	CoreGlobals::set_up = true;
	static ErrorHandlerRecord handler{ print_handled_report, nullptr, nullptr };
	add_error_handler(&handler);
	LocalVector<T> vector;
	vector.resize(1);
	vector.reserve(UINT32_MAX);
}

class LocalVectorDeathTest : public testing::Test {
protected:
	// The child process starts afresh, so the sanitizer reads these options: a request it cannot
	// serve then gives null, as the system allocator does, instead of stopping the program itself.
	void SetUp() override {
		GTEST_FLAG_SET(death_test_style, "threadsafe");
		const char *previous = std::getenv("ASAN_OPTIONS");
		had_options = previous != nullptr;
		saved_options = had_options ? previous : "";
		const std::string options = saved_options + (saved_options.empty() ? "" : ":") + "allocator_may_return_null=1";
		setenv("ASAN_OPTIONS", options.c_str(), 1);
	}
	void TearDown() override {
		if (had_options) {
			setenv("ASAN_OPTIONS", saved_options.c_str(), 1);
		} else {
			unsetenv("ASAN_OPTIONS");
		}
	}

private:
	bool had_options = false;
	std::string saved_options;
};

TEST_F(LocalVectorDeathTest, OutOfMemoryIsFatalAndNamesReserve) {
	const char *expected = "handled: reserve \\| FATAL: Condition \"!data\" is true\\. \\| Out of memory";
	EXPECT_DEATH(reserve_beyond_memory<HugePlain>(), expected);
	EXPECT_DEATH(reserve_beyond_memory<HugeWithString>(), expected);
}

} // namespace

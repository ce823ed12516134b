// FileAccess::store_var and get_var: a length-prefixed binary value, and damaged prefixes.
#include "core/io/file_access.h"

#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

namespace {

class FileAccessVarTest : public TestOSFixture {
protected:
	TempDir dir;
};

TEST_F(FileAccessVarTest, StoresAndReadsValues) {
	{
		Ref<FileAccess> file = FileAccess::open(dir.str("vars"), FileAccess::WRITE);
		ASSERT_TRUE(file.is_valid());
		EXPECT_TRUE(file->store_var(int64_t(7)));
		EXPECT_TRUE(file->store_var(Array{ "a", 1.5 }));
	}
	EXPECT_EQ(dir.read("vars").substr(0, 12), std::string("\x08\0\0\0\x02\0\0\0\x07\0\0\0", 12));
	Ref<FileAccess> file = FileAccess::open(dir.str("vars"), FileAccess::READ);
	EXPECT_EQ(int64_t(file->get_var()), 7);
	EXPECT_TRUE(file->get_var().hash_compare(Array{ "a", 1.5 }));
}

TEST_F(FileAccessVarTest, DamagedPrefixesGiveNull) {
	const struct {
		const char *name;
		std::string bytes;
	} cases[] = {
		{ "length past the end", std::string("\xFF\xFF\xFF\x7F\x02\0\0\0", 8) },
		{ "short encoding", std::string("\x08\0\0\0\x02\0\x01\0\x07\0\0\0", 12) },
		{ "truncated length", std::string("\x08\0", 2) },
	};
	for (const auto &c : cases) {
		dir.write("damaged", c.bytes);
		ReportCapture capture;
		Ref<FileAccess> file = FileAccess::open(dir.str("damaged"), FileAccess::READ);
		EXPECT_EQ(file->get_var().get_type(), Variant::NIL) << c.name;
		EXPECT_GE(capture.count(), 1u) << c.name;
	}
}

} // namespace

// DirAccess: the access type a path selects, root resolution, opening and the per-thread open error.
#include "core/io/dir_access.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Exposes the access type an object was created for.
class DirAccessProbe : public DirAccessUnix {
public:
	AccessType type() const { return get_access_type(); }
};

class DirAccessTest : public TestOSFixture {
protected:
	TempDir dir;

	void SetUp() override {
		TestOSFixture::SetUp();
		os->data_dir = dir.str();
		DirAccess::make_dir_recursive_absolute(os->get_user_data_dir());
		for (int type = 0; type < DirAccess::ACCESS_MAX; type++) {
			DirAccess::make_default<DirAccessProbe>(static_cast<DirAccess::AccessType>(type));
		}
	}
};

TEST_F(DirAccessTest, AccessTypeFollowsTheExactPrefix) {
	struct Case {
		const char *path;
		DirAccess::AccessType type;
	};
	const Case cases[] = {
		{ "res://", DirAccess::ACCESS_RESOURCES },
		{ "user://a", DirAccess::ACCESS_USERDATA },
		{ "RES://a", DirAccess::ACCESS_FILESYSTEM },
		{ "/tmp", DirAccess::ACCESS_FILESYSTEM },
	};
	for (const Case &c : cases) {
		Ref<DirAccessProbe> da = DirAccess::create_from_path(c.path);
		ASSERT_TRUE(da.is_valid()) << c.path;
		EXPECT_EQ(da->type(), c.type) << c.path;
	}
}

TEST_F(DirAccessTest, UserPathsResolveUnderTheUserDataDirectory) {
	Ref<DirAccess> user = DirAccess::create(DirAccess::ACCESS_USERDATA);
	EXPECT_EQ(user->get_root_path(), String("user://"));
	EXPECT_EQ(user->resolve_path("user://saves/a"), os->get_user_data_dir().path_join("saves/a"));
	EXPECT_EQ(user->resolve_path("res://x"), String("res://x"));
	Ref<DirAccess> plain = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(plain->get_root_path(), String());
	EXPECT_EQ(plain->resolve_path("user://saves/a"), String("user://saves/a"));
}

TEST_F(DirAccessTest, OpeningRecordsItsErrorPerThread) {
	Error err = OK;
	EXPECT_TRUE(DirAccess::open(dir.str("missing"), &err).is_null());
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_TRUE(DirAccess::can_enter(dir.str()));
	EXPECT_FALSE(DirAccess::can_enter(dir.str("missing")));

	EXPECT_TRUE(DirAccess::_open(dir.str("missing")).is_null());
	EXPECT_EQ(DirAccess::get_open_error(), ERR_INVALID_PARAMETER);
	Error other_thread_error = FAILED;
	std::thread([&] { other_thread_error = DirAccess::get_open_error(); }).join();
	EXPECT_EQ(other_thread_error, OK);
	EXPECT_TRUE(DirAccess::_open(dir.str()).is_valid());
	EXPECT_EQ(DirAccess::get_open_error(), OK);
}

} // namespace

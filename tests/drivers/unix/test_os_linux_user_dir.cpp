// OS_Linux: the user data directory that "user://" names, chosen from the project's settings.
#include "core/config/project_settings.h"
#include "drivers/unix/os_linux.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

namespace {

using OSLinuxUserDirTest = LinuxOSFixture;

} // namespace

TEST_F(OSLinuxUserDirTest, UserDataDirFollowsXdgAndTheProjectSettings) {
	ProjectSettings settings;
	settings.set_setting("application/config/name", "Demo Game");
	{
		ScopedEnvironment data("XDG_DATA_HOME", "/xdg/data");
		EXPECT_EQ(text_of(os->get_user_data_dir()), "/xdg/data/Zemlo/app_userdata/Demo Game");
		EXPECT_EQ(text_of(settings.globalize_path("user://save.dat")),
				"/xdg/data/Zemlo/app_userdata/Demo Game/save.dat");
	}
	{
		ScopedEnvironment data("XDG_DATA_HOME", nullptr);
		ScopedEnvironment home("HOME", "/home/me");
		EXPECT_EQ(text_of(os->get_user_data_dir()), "/home/me/.local/share/Zemlo/app_userdata/Demo Game");
		settings.set_setting("application/config/use_custom_user_dir", true);
		settings.set_setting("application/config/custom_user_dir_name", "studio/demo");
		EXPECT_EQ(text_of(os->get_user_data_dir()), "/home/me/.local/share/studio/demo");
	}
	{
		ScopedEnvironment data("XDG_DATA_HOME", "relative/data");
		ScopedEnvironment home("HOME", nullptr);
		EXPECT_EQ(text_of(os->get_user_data_dir()), "./studio/demo");
	}
}

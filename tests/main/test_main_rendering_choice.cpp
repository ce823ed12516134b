// The rendering method and driver choice: the command line's names checked against the display
// drivers and the method's drivers, and the project's defaults with the platform's overrides.
#include "core/config/project_settings.h"
#include "main/main_core_access.h"
#include "main/main_rendering_choice.h"
#include "tests/main/main_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MainRenderingChoiceTest : public MainStepFixture {
protected:
	ProjectSettings *settings = nullptr;

	void SetUp() override {
		MainStepFixture::SetUp();
		// The platform's feature tag, so that the ".macos" overrides apply.
		os->name = "macOS";
		main_test_register_display_driver();
		settings = memnew<ProjectSettings>();
	}

	void TearDown() override {
		memdelete(settings);
		MainStepFixture::TearDown();
	}
};

struct MainRenderingCase {
	const char *method;
	const char *driver;
	Error result;
	const char *chosen_method;
	const char *chosen_driver;
	int32_t source;
	bool method_from_project;
	const char *printed;
};

const MainRenderingCase main_rendering_cases[] = {
	{ "", "", OK, "forward_plus", "metal", 1, true, "" },
	{ "gl_compatibility", "", OK, "gl_compatibility", "opengl3", 1, false, "" },
	{ "mobile", "", OK, "mobile", "metal", 1, false, "" },
	{ "", "opengl3_angle", OK, "gl_compatibility", "opengl3_angle", 2, false, "" },
	{ "", "vulkan", OK, "forward_plus", "vulkan", 2, false, "" },
	{ "mobile", "vulkan", OK, "mobile", "vulkan", 2, false, "" },
	{ "", "dummy", OK, "dummy", "dummy", 2, false, "" },
	{ "dummy", "", OK, "dummy", "dummy", 0, false, "" },
	{ "gl_compatibility", "vulkan", ERR_INVALID_PARAMETER, "", "", 0, false,
			"Invalid renderer/driver combination 'gl_compatibility' and 'vulkan', aborting. gl_compatibility only "
			"supports the following drivers 'opengl3', 'opengl3_angle', 'opengl3_es', .\n" },
	{ "forward_plus", "opengl3", ERR_INVALID_PARAMETER, "", "", 0, false,
			"Invalid renderer/driver combination 'forward_plus' and 'opengl3', aborting. forward_plus only supports "
			"the following drivers 'vulkan', .\n" },
	{ "", "Vulkan", ERR_INVALID_PARAMETER, "", "", 0, false,
			"Unknown rendering driver 'Vulkan', aborting.\nValid options are 'vulkan', 'opengl3', 'opengl3_angle' "
			"and 'dummy'.\n" },
	{ "Forward_plus", "", ERR_INVALID_PARAMETER, "", "", 0, false,
			"Unknown rendering method 'Forward_plus', aborting.\nValid options are 'forward_plus', 'mobile', "
			"'gl_compatibility' and 'dummy'.\n" },
};

TEST_F(MainRenderingChoiceTest, CommandLineAndProjectChoices) {
	for (const MainRenderingCase &entry : main_rendering_cases) {
		SCOPED_TRACE(std::string(entry.method) + " / " + entry.driver);
		out.clear();
		Main::CoreAccess::set_rendering_choice(String(), 0, String(), false);
		const int32_t source = entry.driver[0] != '\0' ? 2 : 0;
		EXPECT_EQ(main_choose_rendering(entry.method, entry.driver, source), entry.result);
		EXPECT_EQ(out, entry.printed);
		EXPECT_EQ(os->get_current_rendering_method(), String(entry.chosen_method));
		EXPECT_EQ(os->get_current_rendering_driver_name(), String(entry.chosen_driver));
		EXPECT_EQ(os->get_rendering_driver_source(), entry.source);
		EXPECT_EQ(os->is_rendering_method_from_project(), entry.method_from_project);
	}
}

TEST_F(MainRenderingChoiceTest, ProjectDriverIsLoweredAndNotChecked) {
	settings->set_setting("rendering/rendering_device/driver.macos", "Vulkan");
	settings->set_setting("rendering/renderer/rendering_method", "mobile");
	EXPECT_EQ(main_choose_rendering("", "", 0), OK);
	EXPECT_EQ(os->get_current_rendering_method(), String("mobile"));
	EXPECT_EQ(os->get_current_rendering_driver_name(), String("vulkan"));

	settings->set_setting("rendering/rendering_device/driver.macos", "no_such_driver");
	EXPECT_EQ(main_choose_rendering("", "", 0), OK);
	EXPECT_EQ(os->get_current_rendering_driver_name(), String("no_such_driver"));
	EXPECT_TRUE(out.empty()) << out;
}

TEST_F(MainRenderingChoiceTest, PlatformOverrideBeatsTheBaseKey) {
	// A value given only to the key without suffix does not reach the platform that has an override.
	settings->set_setting("rendering/rendering_device/driver", "vulkan");
	EXPECT_EQ(main_choose_rendering("", "", 0), OK);
	EXPECT_EQ(os->get_current_rendering_driver_name(), String("metal"));
}

} // namespace

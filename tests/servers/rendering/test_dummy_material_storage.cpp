// Tests of the dummy material storage: shader modes, material links and the global shader parameters.
#include "servers/rendering/dummy/storage/material_storage.h"

#include "core/config/project_settings.h"
#include "core/variant/dictionary.h"
#include "servers/rendering/renderer_scene_cull.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/utilities.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace RenderingServerEnums;

class DummyMaterialStorageTest : public RenderingServerTestBase {
protected:
	RendererDummy::MaterialStorage *storage() { return RendererDummy::MaterialStorage::get_singleton(); }
};

INSTANTIATE_TEST_SUITE_P(Modes, DummyMaterialStorageTest, testing::Bool(), rendering_server_mode_name);

TEST_P(DummyMaterialStorageTest, ShaderCodeIsCheckedForItsType) {
	const struct {
		const char *code;
		const char *refused_type; // null when accepted
	} rows[] = {
		{ "shader_type canvas_item;\nvoid fragment() {}", nullptr },
		{ "// a comment first\n/* and another */ shader_type spatial;", nullptr },
		{ "shader_type texture_blit;", nullptr },
		{ "shader_type particles;", nullptr },
		{ "shader_type widgets;", "widgets" },
		{ "void fragment() {}", "" },
		{ "", nullptr }, // empty code changes nothing and reports nothing
	};
	const RID shader = server->shader_create();
	for (const auto &row : rows) {
		ReportCapture capture;
		server->shader_set_code(shader, String(row.code));
		server->sync();
		if (row.refused_type == nullptr) {
			EXPECT_EQ(capture.count(), 0u) << row.code;
			continue;
		}
		ASSERT_EQ(capture.count(), 1u) << row.code;
		EXPECT_EQ(capture.only().function, "shader_set_code");
		EXPECT_EQ(capture.only().error, "Method/function failed.");
		EXPECT_EQ(capture.only().message,
				std::string("Shader type ") + row.refused_type + " not supported in Dummy renderer.");
	}
	List<PropertyInfo> parameters;
	server->get_shader_parameter_list(shader, &parameters);
	EXPECT_TRUE(parameters.is_empty()); // no compiler yet: no uniforms are known
	server->shader_set_default_texture_parameter(shader, "albedo", RID::from_uint64(3));
	EXPECT_TRUE(server->shader_get_default_texture_parameter(shader, "albedo").is_null());
	EXPECT_EQ(server->shader_get_parameter_default(shader, "albedo").get_type(), Variant::NIL);

	// Debanding is a setting of the scene side and counts as a change.
	server->draw(false, 0);
	server->sync();
	server->material_set_use_debanding(true);
	EXPECT_TRUE(server->has_changed());
	server->sync();
	EXPECT_TRUE(static_cast<RendererSceneCull *>(RenderingServerGlobals::scene)->is_material_debanding());
	server->free_rid(shader);
	server->sync();
	ReportCapture capture;
	server->get_shader_parameter_list(shader, &parameters);
	EXPECT_EQ(capture.only().error, "Parameter \"shader\" is null.");
}

TEST_P(DummyMaterialStorageTest, GlobalParametersComeFromTheProjectSettings) {
	const auto global = [](const char *p_type, bool p_with_value) {
		Dictionary entry;
		entry["type"] = String(p_type);
		if (p_with_value) {
			entry["value"] = 1;
		}
		return entry;
	};
	settings->set_setting("shader_globals/tint", global("color", true));
	settings->set_setting("shader_globals/wind", global("vec3", true));
	settings->set_setting("shader_globals/broken", global("vec5", true));
	settings->set_setting("shader_globals/empty", global("float", false));
	Dictionary typeless;
	typeless["value"] = 2;
	settings->set_setting("shader_globals/typeless", typeless);

	ReportCapture capture;
	storage()->global_shader_parameters_load_settings(false);
	EXPECT_EQ(storage()->global_shader_parameter_get_type("tint"), GLOBAL_VAR_TYPE_COLOR);
	EXPECT_EQ(int(GLOBAL_VAR_TYPE_COLOR), 17);
	EXPECT_EQ(storage()->global_shader_parameter_get_type("wind"), GLOBAL_VAR_TYPE_VEC3);
	std::vector<std::string> reports;
	for (const ReportCapture::Report &report : capture.reports()) {
		reports.push_back(report.error);
	}
	std::sort(reports.begin(), reports.end());
	EXPECT_EQ(reports, (std::vector<std::string>{
							   "Condition \"!d.has(\"type\")\" is true. Continuing.",
							   "Condition \"!d.has(\"value\")\" is true. Continuing.",
							   "Condition \"gvtype == RenderingServerEnums::GLOBAL_VAR_TYPE_MAX\" is true. Continuing.",
					   }));
	capture.clear();

	// Loading again keeps what is registered; a direct second add is refused and keeps the first type.
	storage()->global_shader_parameters_load_settings(false);
	storage()->global_shader_parameter_add("tint", GLOBAL_VAR_TYPE_FLOAT, Variant());
	EXPECT_EQ(capture.reports().back().error, "Condition \"global_shader_variables.has(p_name)\" is true.");
	EXPECT_EQ(storage()->global_shader_parameter_get_type("tint"), GLOBAL_VAR_TYPE_COLOR);

	storage()->global_shader_parameter_add("alpha", GLOBAL_VAR_TYPE_FLOAT, Variant());
	const Vector<StringName> names = storage()->global_shader_parameter_get_list();
	ASSERT_EQ(names.size(), 3);
	EXPECT_EQ(String(names[0]), String("alpha"));
	EXPECT_EQ(String(names[1]), String("tint"));
	EXPECT_EQ(String(names[2]), String("wind"));

	storage()->global_shader_parameter_remove("wind");
	testing::internal::CaptureStdout();
	EXPECT_EQ(storage()->global_shader_parameter_get_type("wind"), GLOBAL_VAR_TYPE_MAX);
	EXPECT_NE(testing::internal::GetCapturedStdout().find("don't have name, sorry"), std::string::npos);
}

TEST_P(DummyMaterialStorageTest, MaterialsFollowNextPassesAndStopAtALoop) {
	const RID shader = server->shader_create_from_code("shader_type spatial;");
	const RID first = server->material_create_from_shader(RID(), 0, shader);
	const RID second = server->material_create();
	server->material_set_next_pass(first, second);
	server->material_set_next_pass(second, first); // a loop
	server->sync();

	List<RendererMaterialStorage::InstanceShaderParam> parameters;
	ReportCapture capture;
	storage()->material_get_instance_shader_parameters(first, &parameters);
	EXPECT_TRUE(parameters.is_empty());
	EXPECT_EQ(capture.count(), 0u);

	// Freeing the shader leaves the material; the generic free handles both kinds.
	EXPECT_TRUE(RenderingServerGlobals::utilities->free(shader));
	EXPECT_TRUE(RenderingServerGlobals::utilities->free(first));
	EXPECT_TRUE(RenderingServerGlobals::utilities->free(second));
	EXPECT_FALSE(RenderingServerGlobals::utilities->free(second));
	storage()->material_set_shader(second, shader);
	EXPECT_EQ(capture.only().error, "Parameter \"material\" is null.");
}

} // namespace

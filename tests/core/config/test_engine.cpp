// Tests of Engine: timing parameters, the singleton registry and the version information.
#include "core/config/engine.h"
#include "core/core_globals.h"
#include "core/object/object.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

TEST(EngineTiming, SettersClampAndRecomputeValuesInForce) {
	Engine engine;
	EXPECT_EQ(Engine::get_singleton(), &engine);
	{
		ReportCapture capture;
		engine.set_physics_ticks_per_second(0);
		EXPECT_EQ(capture.only().message, "Engine iterations per second must be greater than 0.");
		EXPECT_EQ(capture.only().error, "Condition \"p_ips <= 0\" is true.");
	}
	EXPECT_EQ(engine.get_physics_ticks_per_second(), 60);
	engine.set_physics_ticks_per_second(30);
	EXPECT_EQ(engine.get_physics_ticks_per_second(), 30);
	EXPECT_EQ(engine.get_physics_ticks_in_force(), 30);
	{
		ReportCapture capture;
		engine.set_max_physics_steps_per_frame(-1);
		EXPECT_EQ(capture.only().message, "Maximum number of physics steps per frame must be greater than 0.");
	}
	EXPECT_EQ(engine.get_max_physics_steps_in_force(), 8);
	engine.set_max_physics_steps_per_frame(3);
	EXPECT_EQ(engine.get_max_physics_steps_in_force(), 3);

	engine.set_max_fps(-5);
	EXPECT_EQ(engine.get_max_fps(), 0);
	engine.set_max_fps(144);
	EXPECT_EQ(engine.get_max_fps(), 144);

	const int32_t latencies[][2] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 40, 40 } };
	for (const auto &latency : latencies) {
		engine.set_audio_output_latency(latency[0]);
		EXPECT_EQ(engine.get_audio_output_latency(), latency[1]) << latency[0];
	}
	engine.set_physics_jitter_fix(-0.1);
	EXPECT_EQ(engine.get_physics_jitter_fix(), 0.0);
	engine.set_time_scale(-1);
	EXPECT_EQ(engine.get_time_scale(), -1.0);
	EXPECT_EQ(engine.get_time_scale_in_force(), -1.0);
}

TEST(EngineTiming, SingletonClearedOnlyByItsOwnDestruction) {
	Engine *first = new Engine;
	{
		Engine second;
		EXPECT_EQ(Engine::get_singleton(), &second);
	}
	EXPECT_EQ(Engine::get_singleton(), nullptr);
	delete first;
	EXPECT_EQ(Engine::get_singleton(), nullptr);
}

TEST(EngineTiming, HeaderPrintsOnlyWhenEnabled) {
	Engine engine;
	testing::internal::CaptureStdout();
	engine.print_header("Banner");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Banner\n");

	engine.set_print_to_stdout(false);
	EXPECT_FALSE(engine.is_printing_to_stdout());
	testing::internal::CaptureStdout();
	engine.print_header("Hidden");
	engine.print_header_rich("[b]Hidden[/b]");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	engine.set_print_to_stdout(true);
	EXPECT_TRUE(CoreGlobals::print_to_stdout);
}

TEST(EngineSingletons, RegistryKeepsOrderAndReportsMisuse) {
	Engine engine;
	Object first;
	Object second;
	Engine::Singleton user("User", &second);
	user.user_created = true;
	engine.add_singleton(Engine::Singleton("A", &first, "Object"));
	engine.add_singleton(user);
	engine.add_singleton(Engine::Singleton("Null"));
	{
		ReportCapture capture;
		engine.add_singleton(Engine::Singleton("A", &second));
		EXPECT_EQ(capture.only().message, "Can't register singleton 'A' because it already exists.");
		EXPECT_EQ(capture.only().error, "Condition \"singleton_ptrs.has(p_singleton.name)\" is true.");
	}
	EXPECT_EQ(engine.get_singleton_object("A"), &first);
	EXPECT_EQ(engine.get_singleton_object("Null"), nullptr);
	EXPECT_TRUE(engine.is_singleton_user_created("User"));
	EXPECT_FALSE(engine.is_singleton_user_created("A"));
	EXPECT_FALSE(engine.is_singleton_editor_only("User"));
	{
		ReportCapture capture;
		EXPECT_EQ(engine.get_singleton_object("Missing"), nullptr);
		EXPECT_EQ(capture.only().message, "Failed to retrieve non-existent singleton 'Missing'.");
		EXPECT_EQ(capture.only().error, "Condition \"!E\" is true. Returning: nullptr");
	}
	{
		ReportCapture capture;
		EXPECT_FALSE(engine.has_singleton("Missing"));
		EXPECT_EQ(capture.count(), 0u);
		EXPECT_FALSE(engine.is_singleton_user_created("Missing"));
		engine.remove_singleton("Missing");
		EXPECT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[1].error, "Condition \"!singleton_ptrs.has(p_name)\" is true.");
	}

	engine.remove_singleton("A");
	EXPECT_FALSE(engine.has_singleton("A"));
	engine.add_singleton(Engine::Singleton("A", &second));
	List<Engine::Singleton> listed;
	engine.get_singletons(&listed);
	Vector<String> names;
	for (const Engine::Singleton &E : listed) {
		names.push_back(E.name);
	}
	EXPECT_EQ(names, Vector<String>({ "User", "Null", "A" }));
	EXPECT_TRUE(listed.front()->get().user_created);
	EXPECT_EQ(listed.back()->get().object, &second);
}

TEST(EngineVersion, InfoAndCredits) {
	Engine engine;
	const Dictionary info = engine.get_version_info();
	EXPECT_EQ(String(info["string"]), "4.7-stable (custom_build)");
	EXPECT_EQ(int64_t(info["hex"]), 0x040700);
	EXPECT_EQ(int64_t(info["patch"]), 0);
	EXPECT_EQ(String(info["status"]), "stable");
	EXPECT_FALSE(String(info["hash"]).is_empty());
	EXPECT_GT(int64_t(info["timestamp"]), 0);
	const Array keys = info.keys();
	const char *const expected_keys[] = { "major", "minor", "patch", "hex", "status", "build", "hash", "timestamp",
		"string" };
	ASSERT_EQ(keys.size(), 9);
	for (int i = 0; i < 9; i++) {
		EXPECT_EQ(String(keys[i]), expected_keys[i]);
	}
	EXPECT_EQ(engine.get_architecture_name(), "x86_64");
	EXPECT_EQ(engine.get_donor_info().size(), 8);
	EXPECT_EQ(String(engine.get_author_info().keys()[3]), "developers");

	Array first = engine.get_copyright_info();
	const Array second = engine.get_copyright_info();
	ASSERT_GT(first.size(), 0);
	EXPECT_EQ(first.get_typed_builtin(), Variant::DICTIONARY);
	first.clear();
	EXPECT_GT(second.size(), 0);
	const Dictionary licenses = engine.get_license_info();
	const Dictionary component = second[0];
	const Dictionary part = Array(component["parts"])[0];
	EXPECT_TRUE(licenses.has(part["license"]));
}

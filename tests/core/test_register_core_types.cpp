// Core registration as the test environment ran it: the classes and their kinds, native structures,
// the shared names, the settings, the singleton list and a clean teardown.
#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_string_names.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/object/script_language.h"
#include "core/object/undo_redo.h"
#include "core/register_core_types.h"
#include "core/math/a_star.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum CoreClassKind {
	CORE_CONCRETE,
	CORE_VIRTUAL,
	CORE_ABSTRACT,
	CORE_CUSTOM,
};

struct CoreClassCase {
	const char *name;
	CoreClassKind kind;
};

const CoreClassCase core_class_cases[] = {
	{ "Object", CORE_CONCRETE }, { "RefCounted", CORE_CONCRETE }, { "WeakRef", CORE_CONCRETE },
	{ "Resource", CORE_CONCRETE }, { "Time", CORE_CONCRETE }, { "ResourceFormatLoader", CORE_CONCRETE },
	{ "ResourceFormatSaver", CORE_CONCRETE }, { "Script", CORE_ABSTRACT }, { "ScriptLanguage", CORE_ABSTRACT },
	{ "ScriptBacktrace", CORE_CONCRETE }, { "ScriptExtension", CORE_VIRTUAL }, { "ScriptLanguageExtension", CORE_VIRTUAL },
	{ "MissingResource", CORE_CONCRETE }, { "Image", CORE_CONCRETE }, { "Shortcut", CORE_CONCRETE },
	{ "InputEvent", CORE_ABSTRACT }, { "InputEventFromWindow", CORE_ABSTRACT }, { "InputEventWithModifiers", CORE_ABSTRACT },
	{ "InputEventKey", CORE_CONCRETE }, { "InputEventShortcut", CORE_CONCRETE }, { "InputEventMouse", CORE_ABSTRACT },
	{ "InputEventMouseButton", CORE_CONCRETE }, { "InputEventMouseMotion", CORE_CONCRETE },
	{ "InputEventJoypadButton", CORE_CONCRETE }, { "InputEventJoypadMotion", CORE_CONCRETE },
	{ "InputEventScreenDrag", CORE_CONCRETE }, { "InputEventScreenTouch", CORE_CONCRETE }, { "InputEventAction", CORE_CONCRETE },
	{ "InputEventGesture", CORE_ABSTRACT }, { "InputEventMagnifyGesture", CORE_CONCRETE },
	{ "InputEventPanGesture", CORE_CONCRETE }, { "InputEventMIDI", CORE_CONCRETE }, { "StreamPeer", CORE_ABSTRACT },
	{ "StreamPeerSocket", CORE_ABSTRACT }, { "SocketServer", CORE_ABSTRACT }, { "StreamPeerExtension", CORE_CONCRETE },
	{ "StreamPeerBuffer", CORE_CONCRETE }, { "StreamPeerGZIP", CORE_CONCRETE }, { "StreamPeerTCP", CORE_CONCRETE },
	{ "TCPServer", CORE_CONCRETE }, { "StreamPeerUDS", CORE_CONCRETE }, { "UDSServer", CORE_CONCRETE },
	{ "PacketPeer", CORE_ABSTRACT }, { "PacketPeerExtension", CORE_CONCRETE }, { "PacketPeerStream", CORE_CONCRETE },
	{ "PacketPeerUDP", CORE_CONCRETE }, { "UDPServer", CORE_CONCRETE }, { "WorkerThreadPool", CORE_ABSTRACT },
	{ "HTTPClient", CORE_CUSTOM }, { "HashingContext", CORE_CONCRETE }, { "AESContext", CORE_CONCRETE },
	{ "X509Certificate", CORE_CUSTOM }, { "CryptoKey", CORE_CUSTOM }, { "TLSOptions", CORE_ABSTRACT },
	{ "HMACContext", CORE_CUSTOM }, { "Crypto", CORE_CUSTOM }, { "StreamPeerTLS", CORE_CUSTOM },
	{ "PacketPeerDTLS", CORE_CUSTOM }, { "DTLSServer", CORE_CUSTOM }, { "MainLoop", CORE_CONCRETE },
	{ "Translation", CORE_CONCRETE }, { "TranslationDomain", CORE_CONCRETE }, { "OptimizedTranslation", CORE_CONCRETE },
	{ "UndoRedo", CORE_CONCRETE }, { "TriangleMesh", CORE_CONCRETE }, { "FileAccess", CORE_ABSTRACT },
	{ "DirAccess", CORE_ABSTRACT }, { "Thread", CORE_CONCRETE }, { "Mutex", CORE_CONCRETE }, { "Semaphore", CORE_CONCRETE },
	{ "Logger", CORE_VIRTUAL }, { "XMLParser", CORE_CONCRETE }, { "JSON", CORE_CONCRETE }, { "ConfigFile", CORE_CONCRETE },
	{ "PCKPacker", CORE_CONCRETE }, { "AStar3D", CORE_CONCRETE }, { "AStar2D", CORE_CONCRETE },
	{ "AStarGrid2D", CORE_CONCRETE }, { "EncodedObjectAsID", CORE_CONCRETE }, { "RandomNumberGenerator", CORE_CONCRETE },
	{ "PackedDataContainer", CORE_CONCRETE }, { "PackedDataContainerRef", CORE_ABSTRACT },
	{ "ImageFormatLoader", CORE_ABSTRACT }, { "ImageFormatLoaderExtension", CORE_CONCRETE },
	{ "ResourceImporter", CORE_ABSTRACT }, { "ZMExtension", CORE_CONCRETE }, { "ZemloInstance", CORE_ABSTRACT },
	{ "ZMExtensionManager", CORE_ABSTRACT }, { "ResourceUID", CORE_ABSTRACT }, { "EngineProfiler", CORE_CONCRETE },
	{ "IP", CORE_ABSTRACT }, { "Geometry2D", CORE_CONCRETE }, { "Geometry3D", CORE_CONCRETE },
	{ "ResourceLoader", CORE_CONCRETE }, { "ResourceSaver", CORE_CONCRETE }, { "OS", CORE_CONCRETE },
	{ "Engine", CORE_CONCRETE }, { "ClassDB", CORE_CONCRETE }, { "Marshalls", CORE_CONCRETE },
	{ "EngineDebugger", CORE_CONCRETE }, { "TranslationServer", CORE_CONCRETE }, { "Input", CORE_ABSTRACT },
	{ "InputMap", CORE_CONCRETE }, { "Expression", CORE_CONCRETE }, { "ProjectSettings", CORE_CONCRETE },
};

TEST(RegisterCoreTypes, EveryCoreClassIsExposedWithItsKind) {
	int counts[4] = {};
	for (const CoreClassCase &c : core_class_cases) {
		SCOPED_TRACE(c.name);
		counts[c.kind]++;
		ASSERT_TRUE(ClassDB::class_exists(c.name));
		EXPECT_TRUE(ClassDB::is_class_exposed(c.name));
		EXPECT_EQ(ClassDB::get_api_type(c.name), ClassDB::API_CORE);
		EXPECT_EQ(ClassDB::is_abstract(c.name), c.kind == CORE_ABSTRACT);
		EXPECT_EQ(ClassDB::is_virtual(c.name), c.kind == CORE_VIRTUAL);
		// A parent is always registered before its child.
		const StringName parent = ClassDB::get_parent_class(c.name);
		if (parent != StringName()) {
			EXPECT_TRUE(ClassDB::is_class_exposed(parent)) << String(parent).utf8().get_data();
		}
	}
	EXPECT_EQ(counts[CORE_CONCRETE], 71);
	EXPECT_EQ(counts[CORE_VIRTUAL], 3);
	EXPECT_EQ(counts[CORE_ABSTRACT], 23);
	EXPECT_EQ(counts[CORE_CUSTOM], 8);
}

TEST(RegisterCoreTypes, CustomInstanceClassesWaitForAnImplementation) {
	ReportCapture capture;
	for (const CoreClassCase &c : core_class_cases) {
		if (c.kind == CORE_CUSTOM) {
			EXPECT_TRUE(ClassDB::can_instantiate(c.name)) << c.name;
			EXPECT_EQ(ClassDB::instantiate(c.name), nullptr) << c.name;
		}
	}
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].message, "HMACContext is not available when the mbedtls module is disabled.");
	EXPECT_EQ(capture.reports()[1].message, "Crypto is not available when the mbedtls module is disabled.");
}

TEST(RegisterCoreTypes, RegisteringAgainChangesNothing) {
	ReportCapture capture;
	ClassDB::register_class<RefCounted>();
	ClassDB::register_abstract_class<Script>();
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(ClassDB::is_class_exposed("RefCounted"));
	EXPECT_TRUE(ClassDB::is_abstract("Script"));
	// Saved under its own extension and, as every resource, under "res"; each once.
	List<String> extensions;
	ClassDB::get_extensions_for_type("Translation", &extensions);
	std::vector<std::string> names;
	for (const String &extension : extensions) {
		names.push_back(extension.utf8().get_data());
	}
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{ "res", "translation" }));
}

TEST(RegisterCoreTypes, NativeStructuresAndSharedNames) {
	EXPECT_EQ(ClassDB::get_native_struct_size("ObjectID"), 8u);
	EXPECT_EQ(ClassDB::get_native_struct_size("AudioFrame"), 8u);
	EXPECT_EQ(ClassDB::get_native_struct_size("ScriptLanguageExtensionProfilingInfo"), 40u);
	const CoreStringNames *names = CoreStringNames::get_singleton();
	ASSERT_NE(names, nullptr);
	EXPECT_EQ(names->free, StringName("free"));
	EXPECT_EQ(names->_iter_init, StringName("_iter_init"));
	EXPECT_EQ(names->property_list_changed, StringName("property_list_changed"));
	// 37 names, laid out one after another in creation order.
	EXPECT_EQ(sizeof(CoreStringNames), 37 * sizeof(StringName));
}

TEST(RegisterCoreTypes, ConstructionDefaultsOfBuiltClasses) {
	UndoRedo *undo_redo = Object::cast_to<UndoRedo>(ClassDB::instantiate("UndoRedo"));
	ASSERT_NE(undo_redo, nullptr);
	EXPECT_EQ(undo_redo->get_version(), 1u);
	EXPECT_EQ(undo_redo->get_current_action(), -1);
	memdelete(undo_redo);

	Ref<AStar3D> astar = Ref<AStar3D>(Object::cast_to<AStar3D>(ClassDB::instantiate("AStar3D")));
	ASSERT_TRUE(astar.is_valid());
	EXPECT_EQ(astar->get_point_capacity(), 16);
	EXPECT_EQ(astar->get_available_point_id(), 0);
}

TEST(RegisterCoreTypes, CoreSettingsTakeTheirDefaults) {
	ProjectSettings settings;
	register_core_settings();
	EXPECT_EQ(settings.get_setting("network/limits/tcp/connect_timeout_seconds"), Variant(30));
	EXPECT_EQ(settings.get_setting("network/limits/unix/connect_timeout_seconds"), Variant(30));
	EXPECT_EQ(settings.get_setting("network/limits/packet_peer_stream/max_buffer_po2"), Variant(16));
	EXPECT_EQ(settings.get_setting("network/tls/certificate_bundle_override"), Variant(String()));
	EXPECT_EQ(settings.get_setting("threading/worker_pool/max_threads"), Variant(-1));
	EXPECT_EQ(settings.get_setting("threading/worker_pool/low_priority_thread_ratio"), Variant(0.3));
}

// The main queue takes its size from the project setting: one megabyte holds 256 pages.
TEST(MainMessageQueue, HoldsTheSettingsMegabytesInPages) {
	ProjectSettings settings;
	settings.set_setting("memory/limits/message_queue/max_size_mb", 1);
	Object target;
	ReportCapture capture;
	MessageQueue queue;
	uint32_t pushed = 0;
	while (queue.push_notification(&target, 1000) == OK && pushed < 1000000) {
		pushed++;
	}
	EXPECT_EQ(queue.get_allocated_bytes(), 256u * CallQueue::PAGE_SIZE_BYTES);
	EXPECT_GT(pushed, 0u);
	queue.clear();
	EXPECT_TRUE(settings.has_setting("memory/limits/message_queue/max_size_mb"));
}

TEST(RegisterCoreTypes, SingletonsAreListedEarlyFiveFirst) {
	Engine engine;
	ProjectSettings settings;
	register_early_core_singletons();
	register_core_singletons();
	List<Engine::Singleton> singletons;
	engine.get_singletons(&singletons);
	const char *const expected[] = { "Engine", "ProjectSettings", "OS", "Time", "ClassDB", "IP", "Geometry2D",
		"Geometry3D", "ResourceLoader", "ResourceSaver", "Marshalls", "TranslationServer", "Input", "InputMap",
		"EngineDebugger", "ZMExtensionManager", "ResourceUID", "WorkerThreadPool" };
	ASSERT_EQ(singletons.size(), 18);
	int index = 0;
	for (const Engine::Singleton &entry : singletons) {
		SCOPED_TRACE(expected[index]);
		EXPECT_EQ(entry.name, StringName(expected[index]));
		EXPECT_EQ(entry.class_name, StringName(index == 5 ? "IP" : ""));
		index++;
	}
	EXPECT_EQ(engine.get_singleton_object("ProjectSettings"), &settings);
	// The script-facing wrapper answers to the engine object's name.
	ASSERT_NE(engine.get_singleton_object("Engine"), nullptr);
	EXPECT_EQ(engine.get_singleton_object("Engine")->get_class_name(), StringName("Engine"));
	EXPECT_EQ(engine.get_singleton_object("IP"), nullptr);

	ReportCapture capture;
	register_early_core_singletons();
	EXPECT_EQ(capture.count(), 5u);
	EXPECT_EQ(capture.reports()[0].message, "Can't register singleton 'Engine' because it already exists.");
}

TEST(RegisterCoreTypes, ExtensionsStepsRunInEitherOrder) {
	ReportCapture capture;
	unregister_core_extensions();
	register_core_extensions();
	unregister_core_extensions();
	EXPECT_EQ(capture.count(), 0u);
}

// The teardown in a child process: it must report no leaked object or name.
TEST(RegisterCoreTypesDeathTest, TeardownLeavesNothingBehind) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				testing::internal::CaptureStderr();
				testing::internal::CaptureStdout();
				unregister_core_types();
				const std::string output = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
				if (CoreStringNames::get_singleton() != nullptr || ObjectDB::get_object_count() != 0 ||
						output.find("leaked") != std::string::npos) {
					std::fprintf(stderr, "teardown left: %s\n", output.c_str());
					std::_Exit(2);
				}
				std::fprintf(stderr, "clean\n");
				std::_Exit(0);
			},
			testing::ExitedWithCode(0), "clean");
}

} // namespace

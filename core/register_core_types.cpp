// Core registration: the classes in their fixed order, the built-in format handlers, the core
// objects and the teardown that undoes it all.
#include "core/register_core_types.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_bind_os.h"
#include "core/core_constants.h"
#include "core/core_stand_ins.h"
#include "core/core_string_names.h"
#include "core/input/input.h"
#include "core/io/config_file.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/json.h"
#include "core/io/json_resource_format.h"
#include "core/io/marshalls.h"
#include "core/io/missing_resource.h"
#include "core/io/packed_data_container.h"
#include "core/io/pck_packer.h"
#include "core/io/xml_parser.h"
#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"
#include "core/math/expression.h"
#include "core/math/random_number_generator.h"
#include "core/math/triangle_mesh.h"
#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/object/script_language_extension.h"
#include "core/object/undo_redo.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/os/time.h"
#include "core/string/translation_domain.h"
#include "core/string/translation_server.h"

namespace {

// The built-in format handlers, in their order of definition.
Ref<ResourceFormatSaverBinary> resource_saver_binary;
Ref<ResourceFormatLoaderBinary> resource_loader_binary;
Ref<ResourceFormatImporter> resource_format_importer;
Ref<ResourceFormatImporterSaver> resource_format_importer_saver;
Ref<ResourceFormatLoaderImage> resource_format_image;
Ref<TranslationLoaderPO> resource_format_po;
Ref<ResourceFormatSaverCrypto> resource_format_saver_crypto;
Ref<ResourceFormatLoaderCrypto> resource_format_loader_crypto;
Ref<ZMExtensionResourceLoader> resource_loader_zmextension;
Ref<ResourceFormatSaverJSON> resource_saver_json;
Ref<ResourceFormatLoaderJSON> resource_loader_json;

Time *core_time = nullptr;
CoreStandIn::ResourceUID *core_resource_uid = nullptr;
ZMExtensionManager *core_extension_manager = nullptr;
IP *core_ip = nullptr;
CoreBind::Geometry2D *core_bind_geometry_2d = nullptr;
CoreBind::Geometry3D *core_bind_geometry_3d = nullptr;
CoreBind::ResourceLoader *core_bind_resource_loader = nullptr;
CoreBind::ResourceSaver *core_bind_resource_saver = nullptr;
CoreBind::OS *core_bind_os = nullptr;
CoreBind::Engine *core_bind_engine = nullptr;
CoreBind::Special::ClassDB *core_bind_class_db = nullptr;
CoreBind::Marshalls *core_bind_marshalls = nullptr;
CoreBind::EngineDebugger *core_bind_engine_debugger = nullptr;
WorkerThreadPool *core_worker_thread_pool = nullptr;

bool core_extensions_initialized = false;

constexpr int32_t CORE_EXTENSION_LEVEL = 0;

// The OS's marks bracket each step; tests may run without an OS.
void core_begin_measure(const char *p_what) {
	if (OS::get_singleton() != nullptr) {
		OS::get_singleton()->benchmark_begin_measure("Core", p_what);
	}
}

void core_end_measure(const char *p_what) {
	if (OS::get_singleton() != nullptr) {
		OS::get_singleton()->benchmark_end_measure("Core", p_what);
	}
}

template <typename T>
void core_add_loader(Ref<T> &r_handle) {
	r_handle.instantiate();
	ResourceLoader::add_resource_format_loader(r_handle);
}

template <typename T>
void core_add_saver(Ref<T> &r_handle) {
	r_handle.instantiate();
	ResourceSaver::add_resource_format_saver(r_handle);
}

template <typename T>
void core_remove_loader(Ref<T> &r_handle) {
	ResourceLoader::remove_resource_format_loader(r_handle);
	r_handle.unref();
}

template <typename T>
void core_remove_saver(Ref<T> &r_handle) {
	ResourceSaver::remove_resource_format_saver(r_handle);
	r_handle.unref();
}

template <typename T>
void core_delete(T *&r_object) {
	if (r_object != nullptr) {
		memdelete(r_object);
		r_object = nullptr;
	}
}

} // namespace

void register_core_types() {
	core_begin_measure("Register Types");
	StringName::setup();
	register_global_constants();
	CoreStringNames::create();

	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<WeakRef>();
	ClassDB::register_class<Resource>();
	Resource::register_res_extension();
	ClassDB::register_class<Time>();
	core_time = memnew<Time>();

	Variant::register_types();

	ClassDB::register_class<ResourceFormatLoader>();
	ClassDB::register_class<ResourceFormatSaver>();

	core_add_loader(resource_format_po);
	core_add_saver(resource_saver_binary);
	core_add_loader(resource_loader_binary);
	core_add_loader(resource_format_importer);
	core_add_saver(resource_format_importer_saver);
	core_add_loader(resource_format_image);

	ClassDB::register_abstract_class<Script>();
	ClassDB::register_abstract_class<ScriptLanguage>();
	ClassDB::register_class<ScriptBacktrace>();
	ClassDB::register_class<ScriptExtension>(true);
	ClassDB::register_class<ScriptLanguageExtension>(true);
	ClassDB::register_class<MissingResource>();
	ClassDB::register_class<Image>();
	ClassDB::register_class<Shortcut>();
	ClassDB::register_abstract_class<InputEvent>();
	ClassDB::register_abstract_class<InputEventFromWindow>();
	ClassDB::register_abstract_class<InputEventWithModifiers>();
	ClassDB::register_class<InputEventKey>();
	ClassDB::register_class<InputEventShortcut>();
	ClassDB::register_abstract_class<InputEventMouse>();
	ClassDB::register_class<InputEventMouseButton>();
	ClassDB::register_class<InputEventMouseMotion>();
	ClassDB::register_class<InputEventJoypadButton>();
	ClassDB::register_class<InputEventJoypadMotion>();
	ClassDB::register_class<InputEventScreenDrag>();
	ClassDB::register_class<InputEventScreenTouch>();
	ClassDB::register_class<InputEventAction>();
	ClassDB::register_abstract_class<InputEventGesture>();
	ClassDB::register_class<InputEventMagnifyGesture>();
	ClassDB::register_class<InputEventPanGesture>();
	ClassDB::register_class<InputEventMIDI>();
	ClassDB::register_abstract_class<StreamPeer>();
	ClassDB::register_abstract_class<StreamPeerSocket>();
	ClassDB::register_abstract_class<SocketServer>();
	ClassDB::register_class<StreamPeerExtension>();
	ClassDB::register_class<StreamPeerBuffer>();
	ClassDB::register_class<StreamPeerGZIP>();
	ClassDB::register_class<StreamPeerTCP>();
	ClassDB::register_class<TCPServer>();
	ClassDB::register_class<StreamPeerUDS>();
	ClassDB::register_class<UDSServer>();
	ClassDB::register_abstract_class<PacketPeer>();
	ClassDB::register_class<PacketPeerExtension>();
	ClassDB::register_class<PacketPeerStream>();
	ClassDB::register_class<PacketPeerUDP>();
	ClassDB::register_class<UDPServer>();
	ClassDB::register_abstract_class<WorkerThreadPool>();
	ClassDB::register_custom_instance_class<HTTPClient>();
	ClassDB::register_class<HashingContext>();
	ClassDB::register_class<AESContext>();
	ClassDB::register_custom_instance_class<X509Certificate>();
	ClassDB::register_custom_instance_class<CryptoKey>();
	ClassDB::register_abstract_class<TLSOptions>();
	ClassDB::register_custom_instance_class<HMACContext>();
	ClassDB::register_custom_instance_class<Crypto>();
	ClassDB::register_custom_instance_class<StreamPeerTLS>();
	ClassDB::register_custom_instance_class<PacketPeerDTLS>();
	ClassDB::register_custom_instance_class<DTLSServer>();

	core_add_saver(resource_format_saver_crypto);
	core_add_loader(resource_format_loader_crypto);
	core_add_saver(resource_saver_json);
	core_add_loader(resource_loader_json);

	ClassDB::register_class<MainLoop>();
	ClassDB::register_class<Translation>();
	ClassDB::register_class<TranslationDomain>();
	ClassDB::register_class<OptimizedTranslation>();
	ClassDB::register_class<UndoRedo>();
	ClassDB::register_class<TriangleMesh>();
	ClassDB::register_abstract_class<FileAccess>();
	ClassDB::register_abstract_class<DirAccess>();
	ClassDB::register_class<CoreBind::Thread>();
	ClassDB::register_class<CoreBind::Mutex>();
	ClassDB::register_class<CoreBind::Semaphore>();
	ClassDB::register_class<CoreBind::Logger>(true);
	ClassDB::register_class<XMLParser>();
	ClassDB::register_class<JSON>();
	ClassDB::register_class<ConfigFile>();
	ClassDB::register_class<PCKPacker>();
	ClassDB::register_class<AStar3D>();
	ClassDB::register_class<AStar2D>();
	ClassDB::register_class<AStarGrid2D>();
	ClassDB::register_class<EncodedObjectAsID>();
	ClassDB::register_class<RandomNumberGenerator>();
	ClassDB::register_class<PackedDataContainer>();
	ClassDB::register_abstract_class<PackedDataContainerRef>();
	ClassDB::register_abstract_class<ImageFormatLoader>();
	ClassDB::register_class<ImageFormatLoaderExtension>();
	ClassDB::register_abstract_class<ResourceImporter>();
	ClassDB::register_class<ZMExtension>();
	ClassDB::register_abstract_class<ZemloInstance>();
	ClassDB::register_abstract_class<ZMExtensionManager>();
	ClassDB::register_abstract_class<CoreStandIn::ResourceUID>();
	ClassDB::register_class<EngineProfiler>();

	core_resource_uid = memnew<CoreStandIn::ResourceUID>();
	core_extension_manager = memnew<ZMExtensionManager>();
	core_add_loader(resource_loader_zmextension);

	ClassDB::register_abstract_class<IP>();
	ClassDB::register_class<CoreBind::Geometry2D>();
	ClassDB::register_class<CoreBind::Geometry3D>();
	ClassDB::register_class<CoreBind::ResourceLoader>();
	ClassDB::register_class<CoreBind::ResourceSaver>();
	ClassDB::register_class<CoreBind::OS>();
	ClassDB::register_class<CoreBind::Engine>();
	ClassDB::register_class<CoreBind::Special::ClassDB>();
	ClassDB::register_class<CoreBind::Marshalls>();
	ClassDB::register_class<CoreBind::EngineDebugger>();
	ClassDB::register_class<TranslationServer>();
	ClassDB::register_abstract_class<Input>();
	ClassDB::register_class<InputMap>();
	ClassDB::register_class<Expression>();
	ClassDB::register_class<ProjectSettings>();

	// Null when the platform installed no implementation; the singleton step publishes it so.
	core_ip = IP::create();

	core_bind_geometry_2d = memnew<CoreBind::Geometry2D>();
	core_bind_geometry_3d = memnew<CoreBind::Geometry3D>();
	core_bind_resource_loader = memnew<CoreBind::ResourceLoader>();
	core_bind_resource_saver = memnew<CoreBind::ResourceSaver>();
	core_bind_os = memnew<CoreBind::OS>();
	core_bind_engine = memnew<CoreBind::Engine>();
	core_bind_class_db = memnew<CoreBind::Special::ClassDB>();
	core_bind_marshalls = memnew<CoreBind::Marshalls>();
	core_bind_engine_debugger = memnew<CoreBind::EngineDebugger>();

	ClassDB::register_native_struct("ObjectID", "uint64_t id = 0", sizeof(ObjectID));
	ClassDB::register_native_struct("AudioFrame", "float left;float right", sizeof(float) * 2);
	ClassDB::register_native_struct("ScriptLanguageExtensionProfilingInfo",
			"StringName signature;uint64_t call_count;uint64_t total_time;uint64_t self_time",
			sizeof(ScriptLanguageExtensionProfilingInfo));

	core_worker_thread_pool = memnew<WorkerThreadPool>(true);
	core_end_measure("Register Types");
}

void register_core_settings() {
	ERR_FAIL_NULL(ProjectSettings::get_singleton());
	global_def_with_info(PropertyInfo(Variant::INT, "network/limits/tcp/connect_timeout_seconds",
										   PROPERTY_HINT_RANGE, "1,1800,1"),
			30);
	global_def_with_info(PropertyInfo(Variant::INT, "network/limits/unix/connect_timeout_seconds",
										   PROPERTY_HINT_RANGE, "1,1800,1"),
			30);
	global_def_with_info(PropertyInfo(Variant::INT, "network/limits/packet_peer_stream/max_buffer_po2",
										   PROPERTY_HINT_RANGE, "8,64,1,or_greater"),
			16, true);
	global_def_with_info(
			PropertyInfo(Variant::STRING, "network/tls/certificate_bundle_override", PROPERTY_HINT_FILE, "*.crt"), "");
	global_def("threading/worker_pool/max_threads", -1);
	global_def("threading/worker_pool/low_priority_thread_ratio", 0.3);
}

void register_early_core_singletons() {
	Engine *engine = Engine::get_singleton();
	ERR_FAIL_NULL(engine);
	engine->add_singleton(Engine::Singleton("Engine", CoreBind::Engine::get_singleton()));
	engine->add_singleton(Engine::Singleton("ProjectSettings", ProjectSettings::get_singleton()));
	engine->add_singleton(Engine::Singleton("OS", CoreBind::OS::get_singleton()));
	engine->add_singleton(Engine::Singleton("Time", Time::get_singleton()));
	engine->add_singleton(Engine::Singleton("ClassDB", core_bind_class_db));
}

void register_core_singletons() {
	Engine *engine = Engine::get_singleton();
	ERR_FAIL_NULL(engine);
	core_begin_measure("Register Singletons");
	engine->add_singleton(Engine::Singleton("IP", IP::get_singleton(), "IP"));
	engine->add_singleton(Engine::Singleton("Geometry2D", CoreBind::Geometry2D::get_singleton()));
	engine->add_singleton(Engine::Singleton("Geometry3D", CoreBind::Geometry3D::get_singleton()));
	engine->add_singleton(Engine::Singleton("ResourceLoader", CoreBind::ResourceLoader::get_singleton()));
	engine->add_singleton(Engine::Singleton("ResourceSaver", CoreBind::ResourceSaver::get_singleton()));
	engine->add_singleton(Engine::Singleton("Marshalls", CoreBind::Marshalls::get_singleton()));
	engine->add_singleton(Engine::Singleton("TranslationServer", TranslationServer::get_singleton()));
	engine->add_singleton(Engine::Singleton("Input", Input::get_singleton()));
	engine->add_singleton(Engine::Singleton("InputMap", InputMap::get_singleton()));
	engine->add_singleton(Engine::Singleton("EngineDebugger", CoreBind::EngineDebugger::get_singleton()));
	engine->add_singleton(Engine::Singleton("ZMExtensionManager", ZMExtensionManager::get_singleton()));
	engine->add_singleton(Engine::Singleton("ResourceUID", CoreStandIn::ResourceUID::get_singleton()));
	engine->add_singleton(Engine::Singleton("WorkerThreadPool", core_worker_thread_pool));
	core_end_measure("Register Singletons");
}

void register_core_extensions() {
	core_begin_measure("Register Extensions");
	core_extension_manager->load_extensions();
	core_extension_manager->initialize_extensions(CORE_EXTENSION_LEVEL);
	core_extensions_initialized = true;
	core_end_measure("Register Extensions");
}

void unregister_core_extensions() {
	core_begin_measure("Unregister Extensions");
	if (core_extensions_initialized && core_extension_manager != nullptr) {
		core_extension_manager->deinitialize_extensions(CORE_EXTENSION_LEVEL);
	}
	core_end_measure("Unregister Extensions");
}

void unregister_core_types() {
	core_begin_measure("Unregister Types");
	core_delete(core_worker_thread_pool);

	core_delete(core_bind_engine_debugger);
	core_delete(core_bind_marshalls);
	core_delete(core_bind_class_db);
	core_delete(core_bind_engine);
	core_delete(core_bind_os);
	core_delete(core_bind_resource_saver);
	core_delete(core_bind_resource_loader);
	core_delete(core_bind_geometry_3d);
	core_delete(core_bind_geometry_2d);

	core_delete(core_extension_manager);
	core_delete(core_resource_uid);
	core_delete(core_ip);

	core_remove_loader(resource_format_image);
	core_remove_saver(resource_saver_binary);
	core_remove_loader(resource_loader_binary);
	core_remove_loader(resource_format_importer);
	core_remove_saver(resource_format_importer_saver);
	core_remove_loader(resource_format_po);
	core_remove_saver(resource_format_saver_crypto);
	core_remove_loader(resource_format_loader_crypto);
	core_remove_saver(resource_saver_json);
	core_remove_loader(resource_loader_json);
	core_remove_loader(resource_loader_zmextension);

	ResourceLoader::shutdown_load_tasks();
	ResourceLoader::drop_translation_remaps();
	ResourcePathCache::clear();

	ClassDB::cleanup_defaults();
	core_delete(core_time);
	ObjectDB::cleanup();
	Variant::unregister_types();
	unregister_global_constants();
	ClassDB::cleanup();
	CoreStringNames::destroy();
	StringName::cleanup();
	FileAccessEncrypted::cleanup();
	core_end_measure("Unregister Types");
}

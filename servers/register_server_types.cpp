// Registers the server classes with the class database and publishes the live servers as engine singletons.
#include "servers/register_server_types.h"

#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "servers/camera/camera_server.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"
#include "servers/text/text_server_extension.h"
#include "servers/text/text_server_manager.h"

void register_server_types() {
	ClassDB::register_abstract_class<DisplayServer>();
	ClassDB::register_abstract_class<AccessibilityServer>();
	ClassDB::register_abstract_class<RenderingServer>();
	ClassDB::register_class<CameraServer>();
	ClassDB::register_class<TextServerManager>();
	ClassDB::register_abstract_class<TextServer>();
	ClassDB::register_abstract_class<TextServerExtension>();
}

void register_server_singletons() {
	Engine *engine = Engine::get_singleton();
	ERR_FAIL_NULL(engine);
	const auto publish = [engine](const char *p_name, Object *p_server) {
		if (p_server) {
			engine->add_singleton(Engine::Singleton(p_name, p_server, p_name));
		}
	};
	publish("DisplayServer", DisplayServer::get_singleton());
	publish("AccessibilityServer", AccessibilityServer::get_singleton());
	publish("RenderingServer", RenderingServer::get_singleton());
	publish("TextServerManager", TextServerManager::get_singleton());
	publish("CameraServer", CameraServer::get_singleton());
}

void unregister_server_types() {
	// The class records live until the core's registry is torn down; nothing registered here owns
	// memory of its own yet.
}

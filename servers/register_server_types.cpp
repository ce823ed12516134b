// Registration of the server classes; the PNG and WAV movie writer is created here.
#include "servers/register_server_types.h"

#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "servers/audio/audio_server.h"
#include "servers/camera/camera_server.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "servers/movie_writer/movie_writer_pngwav.h"
#include "servers/rendering/rendering_server.h"
#include "servers/text/text_server_extension.h"
#include "servers/text/text_server_manager.h"

static MovieWriterPNGWAV *writer_pngwav = nullptr;

void register_server_types() {
	ClassDB::register_abstract_class<DisplayServer>();
	ClassDB::register_abstract_class<AccessibilityServer>();
	ClassDB::register_abstract_class<RenderingServer>();
	ClassDB::register_class<CameraServer>();
	ClassDB::register_class<TextServerManager>();
	ClassDB::register_abstract_class<TextServer>();
	ClassDB::register_abstract_class<TextServerExtension>();
	ClassDB::register_abstract_class<AudioServer>();
	// Registering MovieWriter defines the movie settings, which the writer's constructor reads.
	ClassDB::register_class<MovieWriter>(true);
	ClassDB::register_class<MovieWriterPNGWAV>();
	writer_pngwav = memnew<MovieWriterPNGWAV>();
	MovieWriter::add_writer(writer_pngwav);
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
	publish("AudioServer", AudioServer::get_singleton());
	publish("TextServerManager", TextServerManager::get_singleton());
	publish("CameraServer", CameraServer::get_singleton());
}

void unregister_server_types() {
	if (writer_pngwav != nullptr) {
		memdelete(writer_pngwav);
		writer_pngwav = nullptr;
	}
}

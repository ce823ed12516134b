// Registration of the server classes; the PNG and WAV movie writer is created here.
#include "servers/register_server_types.h"

#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "servers/audio/audio_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "servers/movie_writer/movie_writer_pngwav.h"

static MovieWriterPNGWAV *writer_pngwav = nullptr;

void register_server_types() {
	ClassDB::register_abstract_class<AudioServer>();
	// Registering MovieWriter defines the movie settings, which the writer's constructor reads.
	ClassDB::register_class<MovieWriter>(true);
	ClassDB::register_class<MovieWriterPNGWAV>();
	writer_pngwav = memnew<MovieWriterPNGWAV>();
	MovieWriter::add_writer(writer_pngwav);
}

void unregister_server_types() {
	if (writer_pngwav != nullptr) {
		memdelete(writer_pngwav);
		writer_pngwav = nullptr;
	}
}

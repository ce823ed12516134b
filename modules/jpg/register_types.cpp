// The JPEG module: the JPEG encoder and, with the servers, the Motion-JPEG movie writer.
#include "modules/jpg/register_types.h"

#include "core/io/image.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "modules/jpg/image_saver_turbojpeg.h"
#include "modules/jpg/movie_writer_mjpeg.h"

static MovieWriterMJPEG *writer_mjpeg = nullptr;

void initialize_jpg_module(ModuleInitializationLevel p_level) {
	if (p_level != MODULE_INITIALIZATION_LEVEL_SERVERS) {
		return;
	}
	Image::save_jpg_buffer_func = jpg_save_image_to_buffer;
	ClassDB::register_class<MovieWriterMJPEG>();
	// Registered after the PNG and WAV writer, so it is asked first.
	writer_mjpeg = memnew<MovieWriterMJPEG>();
	MovieWriter::add_writer(writer_mjpeg);
}

void uninitialize_jpg_module(ModuleInitializationLevel p_level) {
	if (p_level != MODULE_INITIALIZATION_LEVEL_SERVERS) {
		return;
	}
	if (writer_mjpeg != nullptr) {
		memdelete(writer_mjpeg);
		writer_mjpeg = nullptr;
	}
	Image::save_jpg_buffer_func = nullptr;
}

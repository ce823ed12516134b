// Test support: the engine singletons a movie recording reads, the dummy audio driver without its
// thread, and readers for the files the writers produce.
#pragma once

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "servers/audio/audio_driver_dummy.h"
#include "servers/audio/audio_driver_registry.h"
#include "servers/audio/audio_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "servers/movie_writer/movie_writer_pngwav.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

inline void register_movie_writer_test_classes() {
	if (!ClassDB::class_exists("MovieWriter")) {
		ClassDB::register_abstract_class<AudioServer>();
		ClassDB::register_class<MovieWriter>(true);
		ClassDB::register_class<MovieWriterPNGWAV>();
	}
}

class MovieWriterTestBase : public TestOSFixture {
protected:
	ProjectSettings *settings = nullptr;
	Engine *engine = nullptr;
	AudioServer *audio = nullptr;
	AudioDriverDummy *driver = nullptr;
	TempDir dir;

	void SetUp() override {
		TestOSFixture::SetUp();
		settings = memnew<ProjectSettings>();
		register_movie_writer_test_classes();
		MovieWriter::define_project_settings();
		engine = memnew<Engine>();
		audio = memnew<AudioServer>();
		driver = AudioDriverRegistry::get_dummy_driver();
		driver->set_use_threads(false);
		driver->set_mix_rate(48000);
		driver->set_speaker_mode(AudioServer::SPEAKER_MODE_STEREO);
		ASSERT_EQ(driver->init(), OK);
		driver->set_singleton();
		audio->init();
	}

	void TearDown() override {
		audio->finish();
		AudioDriver::clear_singleton();
		memdelete(audio);
		memdelete(engine);
		memdelete(settings);
		TestOSFixture::TearDown();
	}

	// One frame as the frame function records it: counted as drawn, then captured.
	void draw_frame(MovieWriter *p_writer) {
		engine->increment_frames_drawn();
		p_writer->add_frame();
	}
};

inline uint32_t movie_test_u32(const std::string &p_bytes, size_t p_offset) {
	if (p_offset + 4 > p_bytes.size()) {
		ADD_FAILURE() << "read past the end at " << p_offset;
		return 0;
	}
	const auto *bytes = reinterpret_cast<const uint8_t *>(p_bytes.data() + p_offset);
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline uint16_t movie_test_u16(const std::string &p_bytes, size_t p_offset) {
	if (p_offset + 2 > p_bytes.size()) {
		ADD_FAILURE() << "read past the end at " << p_offset;
		return 0;
	}
	const auto *bytes = reinterpret_cast<const uint8_t *>(p_bytes.data() + p_offset);
	return uint16_t(bytes[0] | bytes[1] << 8);
}

inline std::string movie_test_fourcc(const std::string &p_bytes, size_t p_offset) {
	return p_offset + 4 <= p_bytes.size() ? p_bytes.substr(p_offset, 4) : std::string();
}

// Test support: what the test-only stand-ins of start-up's neighbours record.
#pragma once

#include <string>
#include <vector>

class MovieWriter;

struct MainTestNeighbours {
	// Calls in order: "modules up 1", "audio init", "movie begin 1152x648@60 /tmp/x.avi", ...
	static inline std::vector<std::string> calls;
	static inline int audio_updates = 0;
	static inline int movie_frames = 0;
	static inline double process_time = -1.0;
	// What MovieWriter::find_writer_for_file answers; null means no writer handles the path.
	static inline MovieWriter *writer_for_any_file = nullptr;
};

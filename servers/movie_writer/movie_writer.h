// MovieWriter: records drawn frames and mixed sound to disk (interface used by start-up and the frame loop).
#pragma once

#include "core/math/vector2i.h"
#include "core/object/object.h"

#include <cstdint>

class MovieWriter : public Object {
	ZMCLASS(MovieWriter, Object);

public:
	// The registered writer that handles the path's extension, or null.
	static MovieWriter *find_writer_for_file(const String &p_file);

	void begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path);
	void add_frame();
	void end();
};

// Image: construction from raw pixel data.
#include "core/io/image.h"

#include "core/os/error_macros.h"

Image::Image(int32_t p_width, int32_t p_height, bool p_mipmaps, Format p_format, const Vector<uint8_t> &p_data) :
		mipmaps(p_mipmaps) {
	ERR_FAIL_INDEX(p_format, FORMAT_MAX);
	ERR_FAIL_COND(p_width < 0 || p_height < 0);
	format = p_format;
	width = p_width;
	height = p_height;
	data = p_data;
}

// JPEG encoding through the TurboJPEG compressor, 4:2:0 subsampled.
#include "modules/jpg/image_saver_turbojpeg.h"

#include "core/io/image.h"
#include "core/os/error_macros.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

static int jpg_pixel_format_for(Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_L8:
			return TJPF_GRAY;
		case Image::FORMAT_RGB8:
			return TJPF_RGB;
		case Image::FORMAT_RGBA8:
			return TJPF_RGBA;
		default:
			return -1;
	}
}

Vector<uint8_t> jpg_save_image_to_buffer(const Image &p_image, float p_quality) {
	ERR_FAIL_COND_V_MSG(p_image.is_empty(), Vector<uint8_t>(), "Cannot save an empty image as JPEG.");
	ERR_FAIL_COND_V_MSG(p_image.is_compressed(), Vector<uint8_t>(), "Cannot save a compressed image as JPEG.");
	Image source(p_image.get_width(), p_image.get_height(), false, p_image.get_format(), p_image.get_data());
	int pixel_format = jpg_pixel_format_for(source.get_format());
	if (pixel_format < 0) {
		source.convert(Image::FORMAT_RGBA8);
		ERR_FAIL_COND_V(source.get_format() != Image::FORMAT_RGBA8, Vector<uint8_t>());
		pixel_format = TJPF_RGBA;
	}
	const Vector<uint8_t> pixels = source.get_data();
	const int quality = std::clamp(int(std::lround(p_quality * 100.0f)), 1, 100);
	const int subsampling = pixel_format == TJPF_GRAY ? TJSAMP_GRAY : TJSAMP_420;

	tjhandle compressor = tjInitCompress();
	ERR_FAIL_NULL_V_MSG(compressor, Vector<uint8_t>(), "Could not start the JPEG compressor.");
	unsigned char *jpeg = nullptr;
	unsigned long jpeg_size = 0;
	const int failed = tjCompress2(compressor, pixels.ptr(), source.get_width(), 0, source.get_height(), pixel_format,
			&jpeg, &jpeg_size, subsampling, quality, TJFLAG_ACCURATEDCT);
	Vector<uint8_t> encoded;
	if (failed == 0) {
		encoded.resize(int64_t(jpeg_size));
		memcpy(encoded.ptrw(), jpeg, jpeg_size);
	}
	const String message = failed == 0 ? String() : String("JPEG encoding failed: ") + tjGetErrorStr2(compressor);
	tjFree(jpeg);
	tjDestroy(compressor);
	ERR_FAIL_COND_V_MSG(failed != 0, Vector<uint8_t>(), message);
	return encoded;
}

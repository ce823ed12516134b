// PNG encoding through libpng's in-memory writer.
#include "drivers/png/image_saver_png.h"

#include "core/io/image.h"
#include "core/os/error_macros.h"

#include <png.h>

static bool png_format_for(Image::Format p_format, uint32_t &r_png_format) {
	switch (p_format) {
		case Image::FORMAT_L8:
			r_png_format = PNG_FORMAT_GRAY;
			return true;
		case Image::FORMAT_LA8:
			r_png_format = PNG_FORMAT_GA;
			return true;
		case Image::FORMAT_RGB8:
			r_png_format = PNG_FORMAT_RGB;
			return true;
		case Image::FORMAT_RGBA8:
			r_png_format = PNG_FORMAT_RGBA;
			return true;
		default:
			return false;
	}
}

Vector<uint8_t> png_save_image_to_buffer(const Image &p_image) {
	ERR_FAIL_COND_V_MSG(p_image.is_empty(), Vector<uint8_t>(), "Cannot save an empty image as PNG.");
	ERR_FAIL_COND_V_MSG(p_image.is_compressed(), Vector<uint8_t>(), "Cannot save a compressed image as PNG.");
	Image source(p_image.get_width(), p_image.get_height(), false, p_image.get_format(), p_image.get_data());
	uint32_t png_format = 0;
	if (!png_format_for(source.get_format(), png_format)) {
		source.convert(Image::FORMAT_RGBA8);
		ERR_FAIL_COND_V(source.get_format() != Image::FORMAT_RGBA8, Vector<uint8_t>());
		png_format = PNG_FORMAT_RGBA;
	}
	const Vector<uint8_t> pixels = source.get_data();

	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	image.width = uint32_t(source.get_width());
	image.height = uint32_t(source.get_height());
	image.format = png_format;

	// The first pass sizes the buffer, the second writes it.
	png_alloc_size_t size = 0;
	if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.ptr(), 0, nullptr)) {
		const String message = String("PNG encoding failed: ") + image.message;
		png_image_free(&image);
		ERR_FAIL_V_MSG(Vector<uint8_t>(), message);
	}
	Vector<uint8_t> encoded;
	encoded.resize(int64_t(size));
	if (!png_image_write_to_memory(&image, encoded.ptrw(), &size, 0, pixels.ptr(), 0, nullptr)) {
		const String message = String("PNG encoding failed: ") + image.message;
		png_image_free(&image);
		ERR_FAIL_V_MSG(Vector<uint8_t>(), message);
	}
	encoded.resize(int64_t(size));
	return encoded;
}

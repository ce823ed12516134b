// The runtime's built-in images, drawn in code: no image decoder is needed before the servers run.
#include "main/main_boot_images.h"

#include "core/io/image.h"

namespace {

// A flat backdrop with a centred square mark, which scales cleanly under every stretch mode.
Ref<Image> main_boot_image_with_mark(int32_t p_width, int32_t p_height, int32_t p_mark_size, const uint8_t p_back[4],
		const uint8_t p_mark[4]) {
	Vector<uint8_t> pixels;
	pixels.resize(int64_t(p_width) * p_height * 4);
	uint8_t *write = pixels.ptrw();
	const int32_t left = (p_width - p_mark_size) / 2;
	const int32_t top = (p_height - p_mark_size) / 2;
	for (int32_t y = 0; y < p_height; y++) {
		for (int32_t x = 0; x < p_width; x++) {
			const bool in_mark = x >= left && x < left + p_mark_size && y >= top && y < top + p_mark_size;
			const uint8_t *colour = in_mark ? p_mark : p_back;
			for (int c = 0; c < 4; c++) {
				*write++ = colour[c];
			}
		}
	}
	Ref<Image> image;
	image.instantiate(p_width, p_height, false, Image::FORMAT_RGBA8, pixels);
	return image;
}

} // namespace

Ref<Image> main_default_boot_splash() {
	const uint8_t clear[4] = { 0, 0, 0, 0 };
	const uint8_t mark[4] = { 71, 140, 191, 255 };
	return main_boot_image_with_mark(800, 600, 160, clear, mark);
}

Ref<Image> main_default_application_icon() {
	const uint8_t back[4] = { 71, 140, 191, 255 };
	const uint8_t mark[4] = { 255, 255, 255, 255 };
	return main_boot_image_with_mark(128, 128, 48, back, mark);
}

Ref<Image> main_transparent_boot_image() {
	Vector<uint8_t> pixel;
	pixel.resize(4);
	for (int c = 0; c < 4; c++) {
		pixel.write[c] = 0;
	}
	Ref<Image> image;
	image.instantiate(1, 1, false, Image::FORMAT_RGBA8, pixel);
	return image;
}

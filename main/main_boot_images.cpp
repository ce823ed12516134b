// The runtime's built-in images, drawn in code: no image decoder is needed before the servers run.
#include "main/main_boot_images.h"

#include "core/io/image.h"

#include <algorithm>
#include <cstring>

namespace {

// Fills p_count pixels from p_write on with one colour.
uint8_t *main_boot_image_fill(uint8_t *p_write, int32_t p_count, const uint8_t p_colour[4]) {
	for (int32_t i = 0; i < p_count; i++) {
		memcpy(p_write, p_colour, 4);
		p_write += 4;
	}
	return p_write;
}

// A flat backdrop with a centred square mark, which scales cleanly under every stretch mode. Drawn
// row by row from two prepared rows: the splash is built on every start-up.
Ref<Image> main_boot_image_with_mark(int32_t p_width, int32_t p_height, int32_t p_mark_size, const uint8_t p_back[4],
		const uint8_t p_mark[4]) {
	const int32_t left = (p_width - p_mark_size) / 2;
	const int32_t top = (p_height - p_mark_size) / 2;
	const size_t row_bytes = size_t(p_width) * 4;
	Vector<uint8_t> rows;
	rows.resize(int64_t(row_bytes) * 2);
	uint8_t *back_row = rows.ptrw();
	uint8_t *mark_row = back_row + row_bytes;
	main_boot_image_fill(back_row, p_width, p_back);
	const int32_t mark_left = std::clamp(left, 0, p_width);
	const int32_t mark_right = std::clamp(left + p_mark_size, mark_left, p_width);
	uint8_t *cursor = main_boot_image_fill(mark_row, mark_left, p_back);
	cursor = main_boot_image_fill(cursor, mark_right - mark_left, p_mark);
	main_boot_image_fill(cursor, p_width - mark_right, p_back);

	Vector<uint8_t> pixels;
	pixels.resize(int64_t(p_height) * int64_t(row_bytes));
	uint8_t *write = pixels.ptrw();
	for (int32_t y = 0; y < p_height; y++) {
		const bool in_mark = y >= top && y < top + p_mark_size;
		memcpy(write + size_t(y) * row_bytes, in_mark ? mark_row : back_row, row_bytes);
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

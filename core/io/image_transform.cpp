// Image: size, crop, rescale, format conversion and sRGB encoding of uncompressed pixels.
#include "core/io/image.h"

#include "core/os/error_macros.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int32_t Image::get_format_pixel_size(Format p_format) {
	switch (p_format) {
		case FORMAT_L8:
		case FORMAT_R8:
			return 1;
		case FORMAT_LA8:
		case FORMAT_RG8:
		case FORMAT_RGBA4444:
		case FORMAT_RGB565:
		case FORMAT_RH:
		case FORMAT_R16:
		case FORMAT_R16I:
			return 2;
		case FORMAT_RGB8:
			return 3;
		case FORMAT_RGBA8:
		case FORMAT_RF:
		case FORMAT_RGH:
		case FORMAT_RGBE9995:
		case FORMAT_RG16:
		case FORMAT_RG16I:
			return 4;
		case FORMAT_RGBH:
		case FORMAT_RGB16:
		case FORMAT_RGB16I:
			return 6;
		case FORMAT_RGF:
		case FORMAT_RGBAH:
		case FORMAT_RGBA16:
		case FORMAT_RGBA16I:
			return 8;
		case FORMAT_RGBF:
			return 12;
		case FORMAT_RGBAF:
			return 16;
		default:
			return 0;
	}
}

bool Image::is_format_compressed(Format p_format) {
	return p_format >= FORMAT_DXT1 && p_format <= FORMAT_ASTC_8x8_HDR;
}

void Image::initialize_data(int32_t p_width, int32_t p_height, bool p_mipmaps, Format p_format) {
	ERR_FAIL_INDEX(p_format, FORMAT_MAX);
	ERR_FAIL_COND_MSG(is_format_compressed(p_format), "Cannot create a compressed image.");
	ERR_FAIL_COND_MSG(p_mipmaps, "Images with mipmaps cannot be created here.");
	ERR_FAIL_COND_MSG(p_width <= 0 || p_height <= 0, "Image dimensions must be greater than 0.");
	ERR_FAIL_COND_MSG(p_width > MAX_WIDTH || p_height > MAX_HEIGHT || int64_t(p_width) * p_height > MAX_PIXELS,
			"Image dimensions exceed the image size limit.");
	data.resize(int64_t(p_width) * p_height * get_format_pixel_size(p_format));
	memset(data.ptrw(), 0, size_t(data.size()));
	width = p_width;
	height = p_height;
	mipmaps = false;
	format = p_format;
}

void Image::crop_from_point(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot crop in compressed image formats.");
	ERR_FAIL_COND(p_width <= 0 || p_height <= 0);
	ERR_FAIL_COND(p_x < 0 || p_y < 0 || p_x > width - p_width || p_y > height - p_height);
	const int64_t pixel_size = get_format_pixel_size(format);
	Vector<uint8_t> cropped;
	cropped.resize(int64_t(p_width) * p_height * pixel_size);
	const uint8_t *source = data.ptr();
	uint8_t *target = cropped.ptrw();
	for (int32_t row = 0; row < p_height; row++) {
		memcpy(target + int64_t(row) * p_width * pixel_size,
				source + ((int64_t(p_y) + row) * width + p_x) * pixel_size, size_t(p_width * pixel_size));
	}
	data = cropped;
	width = p_width;
	height = p_height;
	mipmaps = false;
}

static bool image_format_has_byte_channels(Image::Format p_format) {
	return p_format == Image::FORMAT_L8 || p_format == Image::FORMAT_LA8 || p_format == Image::FORMAT_R8 ||
			p_format == Image::FORMAT_RG8 || p_format == Image::FORMAT_RGB8 || p_format == Image::FORMAT_RGBA8;
}

void Image::resize(int32_t p_width, int32_t p_height, Interpolation p_interpolation) {
	ERR_FAIL_COND_MSG(!image_format_has_byte_channels(format), "Cannot resize images of this format.");
	ERR_FAIL_COND_MSG(p_width <= 0 || p_height <= 0, "Image dimensions must be greater than 0.");
	ERR_FAIL_COND_MSG(p_width > MAX_WIDTH || p_height > MAX_HEIGHT || int64_t(p_width) * p_height > MAX_PIXELS,
			"Image dimensions exceed the image size limit.");
	ERR_FAIL_COND(is_empty());
	const int32_t channels = get_format_pixel_size(format);
	Vector<uint8_t> scaled;
	scaled.resize(int64_t(p_width) * p_height * channels);
	const uint8_t *source = data.ptr();
	uint8_t *target = scaled.ptrw();
	const double x_ratio = double(width) / p_width;
	const double y_ratio = double(height) / p_height;
	for (int32_t y = 0; y < p_height; y++) {
		// Sample at pixel centres, clamped to the edge rows and columns.
		const double source_y = std::fmax(0.0, (y + 0.5) * y_ratio - 0.5);
		const int32_t y0 = std::min(int32_t(source_y), height - 1);
		const int32_t y1 = std::min(y0 + 1, height - 1);
		const double fy = p_interpolation == INTERPOLATE_NEAREST ? 0.0 : source_y - y0;
		for (int32_t x = 0; x < p_width; x++) {
			const double source_x = std::fmax(0.0, (x + 0.5) * x_ratio - 0.5);
			const int32_t x0 = std::min(int32_t(source_x), width - 1);
			const int32_t x1 = std::min(x0 + 1, width - 1);
			const double fx = p_interpolation == INTERPOLATE_NEAREST ? 0.0 : source_x - x0;
			for (int32_t c = 0; c < channels; c++) {
				const double top = source[(int64_t(y0) * width + x0) * channels + c] * (1.0 - fx) +
						source[(int64_t(y0) * width + x1) * channels + c] * fx;
				const double bottom = source[(int64_t(y1) * width + x0) * channels + c] * (1.0 - fx) +
						source[(int64_t(y1) * width + x1) * channels + c] * fx;
				target[(int64_t(y) * p_width + x) * channels + c] = uint8_t(std::lround(top * (1.0 - fy) + bottom * fy));
			}
		}
	}
	data = scaled;
	width = p_width;
	height = p_height;
	mipmaps = false;
}

static float image_half_to_float(uint16_t p_half) {
	const uint32_t sign = uint32_t(p_half >> 15) << 31;
	const uint32_t exponent = (p_half >> 10) & 0x1f;
	const uint32_t mantissa = p_half & 0x3ff;
	if (exponent == 0) {
		const float value = std::ldexp(float(mantissa), -24);
		return sign ? -value : value;
	}
	uint32_t bits = sign;
	if (exponent == 31) {
		bits |= 0x7f800000u | (mantissa << 13);
	} else {
		bits |= ((exponent + 112) << 23) | (mantissa << 13);
	}
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

// Channel layout of the formats convert reads and writes: count, and whether the first channel is
// luminance (spread to red, green and blue).
struct ImageChannelLayout {
	int32_t channels = 0;
	bool luminance = false;
	// 1: bytes, 2: half floats, 4: floats.
	int32_t channel_size = 0;
};

static ImageChannelLayout image_channel_layout(Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_L8:
			return { 1, true, 1 };
		case Image::FORMAT_LA8:
			return { 2, true, 1 };
		case Image::FORMAT_R8:
			return { 1, false, 1 };
		case Image::FORMAT_RG8:
			return { 2, false, 1 };
		case Image::FORMAT_RGB8:
			return { 3, false, 1 };
		case Image::FORMAT_RGBA8:
			return { 4, false, 1 };
		case Image::FORMAT_RH:
			return { 1, false, 2 };
		case Image::FORMAT_RGH:
			return { 2, false, 2 };
		case Image::FORMAT_RGBH:
			return { 3, false, 2 };
		case Image::FORMAT_RGBAH:
			return { 4, false, 2 };
		case Image::FORMAT_RF:
			return { 1, false, 4 };
		case Image::FORMAT_RGF:
			return { 2, false, 4 };
		case Image::FORMAT_RGBF:
			return { 3, false, 4 };
		case Image::FORMAT_RGBAF:
			return { 4, false, 4 };
		default:
			return {};
	}
}

static void image_read_rgba(const uint8_t *p_pixel, const ImageChannelLayout &p_layout, float r_rgba[4]) {
	float values[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
	for (int32_t c = 0; c < p_layout.channels; c++) {
		if (p_layout.channel_size == 1) {
			values[c] = p_pixel[c] / 255.0f;
		} else if (p_layout.channel_size == 2) {
			uint16_t half;
			memcpy(&half, p_pixel + c * 2, sizeof(half));
			values[c] = image_half_to_float(half);
		} else {
			memcpy(&values[c], p_pixel + c * 4, sizeof(float));
		}
	}
	if (p_layout.luminance) {
		r_rgba[0] = r_rgba[1] = r_rgba[2] = values[0];
		r_rgba[3] = p_layout.channels == 2 ? values[1] : 1.0f;
		return;
	}
	for (int32_t c = 0; c < 4; c++) {
		r_rgba[c] = values[c];
	}
}

static uint8_t image_unit_to_byte(float p_value) {
	if (!(p_value > 0.0f)) {
		return 0;
	}
	return p_value >= 1.0f ? 255 : uint8_t(std::lround(p_value * 255.0f));
}

static void image_write_rgba(uint8_t *p_pixel, const ImageChannelLayout &p_layout, const float p_rgba[4]) {
	float values[4] = { p_rgba[0], p_rgba[1], p_rgba[2], p_rgba[3] };
	if (p_layout.luminance) {
		values[0] = (p_rgba[0] + p_rgba[1] + p_rgba[2]) / 3.0f;
		values[1] = p_rgba[3];
	}
	for (int32_t c = 0; c < p_layout.channels; c++) {
		if (p_layout.channel_size == 1) {
			p_pixel[c] = image_unit_to_byte(values[c]);
		} else {
			memcpy(p_pixel + c * 4, &values[c], sizeof(float));
		}
	}
}

void Image::convert(Format p_new_format) {
	ERR_FAIL_INDEX(p_new_format, FORMAT_MAX);
	if (p_new_format == format) {
		return;
	}
	const ImageChannelLayout from = image_channel_layout(format);
	const ImageChannelLayout to = image_channel_layout(p_new_format);
	// Half floats are read, not written: nothing here needs to produce them.
	ERR_FAIL_COND_MSG(from.channels == 0 || to.channels == 0 || to.channel_size == 2,
			"Conversion between these image formats is not supported.");
	const int64_t pixels = int64_t(width) * height;
	const int32_t from_size = get_format_pixel_size(format);
	const int32_t to_size = get_format_pixel_size(p_new_format);
	Vector<uint8_t> converted;
	converted.resize(pixels * to_size);
	const uint8_t *source = data.ptr();
	uint8_t *target = converted.ptrw();
	for (int64_t i = 0; i < pixels; i++) {
		float rgba[4];
		image_read_rgba(source + i * from_size, from, rgba);
		image_write_rgba(target + i * to_size, to, rgba);
	}
	data = converted;
	format = p_new_format;
	mipmaps = false;
}

void Image::linear_to_srgb() {
	ERR_FAIL_COND_MSG(format != FORMAT_RGB8 && format != FORMAT_RGBA8,
			"Linear to sRGB conversion needs an RGB8 or RGBA8 image.");
	const int32_t channels = get_format_pixel_size(format);
	uint8_t table[256];
	for (int32_t i = 0; i < 256; i++) {
		const double linear = i / 255.0;
		const double encoded = linear < 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
		table[i] = uint8_t(std::lround(std::fmin(encoded, 1.0) * 255.0));
	}
	uint8_t *pixels = data.ptrw();
	const int64_t count = data.size() / channels;
	for (int64_t i = 0; i < count; i++) {
		for (int32_t c = 0; c < 3; c++) {
			pixels[i * channels + c] = table[pixels[i * channels + c]];
		}
	}
}

Vector<uint8_t> Image::save_png_to_buffer() const {
	ERR_FAIL_NULL_V_MSG(save_png_buffer_func, Vector<uint8_t>(), "No PNG encoder is installed.");
	return save_png_buffer_func(*this);
}

Vector<uint8_t> Image::save_jpg_to_buffer(float p_quality) const {
	ERR_FAIL_NULL_V_MSG(save_jpg_buffer_func, Vector<uint8_t>(), "No JPEG encoder is installed.");
	return save_jpg_buffer_func(*this, p_quality);
}

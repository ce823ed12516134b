// Image: pixel data with a format, a size and optionally a mipmap chain.
#pragma once

#include "core/io/resource.h"
#include "core/math/vector2i.h"
#include "core/templates/vector.h"

#include <cstdint>

class Image : public Resource {
	ZMCLASS(Image, Resource);

public:
	enum Format : int32_t {
		FORMAT_L8,
		FORMAT_LA8,
		FORMAT_R8,
		FORMAT_RG8,
		FORMAT_RGB8,
		FORMAT_RGBA8,
		FORMAT_RGBA4444,
		FORMAT_RGB565,
		FORMAT_RF,
		FORMAT_RGF,
		FORMAT_RGBF,
		FORMAT_RGBAF,
		FORMAT_RH,
		FORMAT_RGH,
		FORMAT_RGBH,
		FORMAT_RGBAH,
		FORMAT_RGBE9995,
		FORMAT_DXT1,
		FORMAT_DXT3,
		FORMAT_DXT5,
		FORMAT_RGTC_R,
		FORMAT_RGTC_RG,
		FORMAT_BPTC_RGBA,
		FORMAT_BPTC_RGBF,
		FORMAT_BPTC_RGBFU,
		FORMAT_ETC,
		FORMAT_ETC2_R11,
		FORMAT_ETC2_R11S,
		FORMAT_ETC2_RG11,
		FORMAT_ETC2_RG11S,
		FORMAT_ETC2_RGB8,
		FORMAT_ETC2_RGBA8,
		FORMAT_ETC2_RGB8A1,
		FORMAT_ETC2_RA_AS_RG,
		FORMAT_DXT5_RA_AS_RG,
		FORMAT_ASTC_4x4,
		FORMAT_ASTC_4x4_HDR,
		FORMAT_ASTC_8x8,
		FORMAT_ASTC_8x8_HDR,
		FORMAT_R16,
		FORMAT_RG16,
		FORMAT_RGB16,
		FORMAT_RGBA16,
		FORMAT_R16I,
		FORMAT_RG16I,
		FORMAT_RGB16I,
		FORMAT_RGBA16I,
		FORMAT_MAX
	};

	enum Interpolation : int32_t {
		INTERPOLATE_NEAREST,
		INTERPOLATE_BILINEAR,
		INTERPOLATE_CUBIC,
		INTERPOLATE_TRILINEAR,
		INTERPOLATE_LANCZOS,
	};

	static constexpr int32_t MAX_WIDTH = 1 << 24;
	static constexpr int32_t MAX_HEIGHT = 1 << 24;
	static constexpr int64_t MAX_PIXELS = int64_t(1) << 28;

	// Encoders installed by the drivers and modules that own them; null while none is.
	using SavePNGBufferFunc = Vector<uint8_t> (*)(const Image &p_image);
	using SaveJPGBufferFunc = Vector<uint8_t> (*)(const Image &p_image, float p_quality);
	static inline SavePNGBufferFunc save_png_buffer_func = nullptr;
	static inline SaveJPGBufferFunc save_jpg_buffer_func = nullptr;

private:
	Format format = FORMAT_L8;
	Vector<uint8_t> data;
	int32_t width = 0;
	int32_t height = 0;
	bool mipmaps = false;

public:
	Image() = default;
	// An out-of-range format is refused with a report and leaves the image empty.
	Image(int32_t p_width, int32_t p_height, bool p_mipmaps, Format p_format, const Vector<uint8_t> &p_data);

	int32_t get_width() const { return width; }
	int32_t get_height() const { return height; }
	bool has_mipmaps() const { return mipmaps; }
	Format get_format() const { return format; }
	Vector<uint8_t> get_data() const { return data; }
	bool is_empty() const { return width == 0 || height == 0; }
	Vector2i get_size() const { return Vector2i(width, height); }

	// Bytes per pixel of an uncompressed format; 0 for the block-compressed ones.
	static int32_t get_format_pixel_size(Format p_format);
	static bool is_format_compressed(Format p_format);
	bool is_compressed() const { return is_format_compressed(format); }

	// Zero-filled pixels of an uncompressed format, without mipmaps.
	void initialize_data(int32_t p_width, int32_t p_height, bool p_mipmaps, Format p_format);
	// The rectangle must lie inside the image; mipmaps are dropped.
	void crop_from_point(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height);
	// Rescales formats of 8-bit channels; mipmaps are dropped.
	void resize(int32_t p_width, int32_t p_height, Interpolation p_interpolation = INTERPOLATE_BILINEAR);
	// Between the 8-bit and the float and half-float formats of one to four channels.
	void convert(Format p_new_format);
	// Colour channels of RGB8 and RGBA8 from linear to sRGB; alpha stays.
	void linear_to_srgb();

	Vector<uint8_t> save_png_to_buffer() const;
	Vector<uint8_t> save_jpg_to_buffer(float p_quality = 0.75f) const;
};

// Image: format conversion, sRGB encoding, crop and rescale of uncompressed pixels.
#include "core/io/image.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

Ref<Image> image_transform_make(int32_t p_width, int32_t p_height, Image::Format p_format,
		const std::vector<uint8_t> &p_bytes) {
	Vector<uint8_t> data;
	data.resize(int64_t(p_bytes.size()));
	memcpy(data.ptrw(), p_bytes.data(), p_bytes.size());
	Ref<Image> image;
	image.instantiate(p_width, p_height, false, p_format, data);
	return image;
}

template <typename T>
std::vector<uint8_t> image_transform_bytes_of(const std::vector<T> &p_values) {
	std::vector<uint8_t> bytes(p_values.size() * sizeof(T));
	memcpy(bytes.data(), p_values.data(), bytes.size());
	return bytes;
}

std::vector<uint8_t> image_transform_data(const Ref<Image> &p_image) {
	const Vector<uint8_t> data = p_image->get_data();
	return std::vector<uint8_t>(data.ptr(), data.ptr() + data.size());
}

TEST(ImageTransform, ConvertsBetweenByteAndFloatFormats) {
	const struct {
		const char *name;
		Image::Format from;
		std::vector<uint8_t> bytes;
		Image::Format to;
		std::vector<uint8_t> expected;
	} cases[] = {
		{ "L8", Image::FORMAT_L8, { 128 }, Image::FORMAT_RGBA8, { 128, 128, 128, 255 } },
		{ "LA8", Image::FORMAT_LA8, { 10, 20 }, Image::FORMAT_RGBA8, { 10, 10, 10, 20 } },
		{ "RGB8", Image::FORMAT_RGB8, { 1, 2, 3 }, Image::FORMAT_RGBA8, { 1, 2, 3, 255 } },
		{ "RGBA8 to RGB8", Image::FORMAT_RGBA8, { 1, 2, 3, 4 }, Image::FORMAT_RGB8, { 1, 2, 3 } },
		{ "RGBF clamps", Image::FORMAT_RGBF, image_transform_bytes_of(std::vector<float>{ 0.5f, 2.0f, -1.0f }),
				Image::FORMAT_RGBA8, { 128, 255, 0, 255 } },
		{ "RGBAH", Image::FORMAT_RGBAH,
				image_transform_bytes_of(std::vector<uint16_t>{ 0x3c00, 0x3800, 0x0000, 0x3400 }), Image::FORMAT_RGBA8,
				{ 255, 128, 0, 64 } },
	};
	for (const auto &c : cases) {
		Ref<Image> image = image_transform_make(1, 1, c.from, c.bytes);
		image->convert(c.to);
		EXPECT_EQ(image->get_format(), c.to) << c.name;
		EXPECT_EQ(image_transform_data(image), c.expected) << c.name;
	}
	Ref<Image> image = image_transform_make(1, 1, Image::FORMAT_RGBA8, { 1, 2, 3, 4 });
	ReportCapture capture;
	image->convert(Image::FORMAT_RGBAH);
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_EQ(image->get_format(), Image::FORMAT_RGBA8) << "a refused conversion leaves the image";
}

TEST(ImageTransform, LinearToSRGBLeavesAlpha) {
	Ref<Image> image = image_transform_make(2, 1, Image::FORMAT_RGBA8, { 0, 1, 128, 7, 200, 255, 0, 128 });
	image->linear_to_srgb();
	EXPECT_EQ(image_transform_data(image), (std::vector<uint8_t>{ 0, 13, 188, 7, 229, 255, 0, 128 }));
}

TEST(ImageTransform, CropKeepsTheRectangleAndRefusesOneOutside) {
	Ref<Image> image = image_transform_make(3, 3, Image::FORMAT_L8, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
	image->crop_from_point(1, 1, 2, 2);
	EXPECT_EQ(image->get_size(), Vector2i(2, 2));
	EXPECT_EQ(image_transform_data(image), (std::vector<uint8_t>{ 5, 6, 8, 9 }));
	ReportCapture capture;
	image->crop_from_point(1, 0, 2, 2);
	image->crop_from_point(-1, 0, 1, 1);
	EXPECT_EQ(capture.count(), 2u);
	EXPECT_EQ(image_transform_data(image), (std::vector<uint8_t>{ 5, 6, 8, 9 }));
}

TEST(ImageTransform, ResizeSamplesAtPixelCentres) {
	const struct {
		Image::Interpolation interpolation;
		std::vector<uint8_t> expected;
	} cases[] = {
		{ Image::INTERPOLATE_BILINEAR, { 0, 64, 191, 255 } },
		{ Image::INTERPOLATE_NEAREST, { 0, 0, 255, 255 } },
	};
	for (const auto &c : cases) {
		Ref<Image> image = image_transform_make(2, 1, Image::FORMAT_L8, { 0, 255 });
		image->resize(4, 1, c.interpolation);
		EXPECT_EQ(image->get_size(), Vector2i(4, 1));
		EXPECT_EQ(image_transform_data(image), c.expected) << int(c.interpolation);
	}
}

TEST(ImageTransform, CreationRefusesCompressedAndOversizedImages) {
	Image image;
	image.initialize_data(3, 2, false, Image::FORMAT_RGBA8);
	EXPECT_EQ(image.get_data().size(), 24);
	ReportCapture capture;
	image.initialize_data(4, 4, false, Image::FORMAT_DXT1);
	image.initialize_data(Image::MAX_WIDTH + 1, 1, false, Image::FORMAT_L8);
	image.initialize_data(65536, 65536, false, Image::FORMAT_L8);
	image.resize(65536, 65536);
	EXPECT_EQ(capture.count(), 4u);
	EXPECT_EQ(image.get_size(), Vector2i(3, 2));
}

} // namespace

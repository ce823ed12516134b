// The built-in boot splash and application icon: sizes and where the mark's edges fall.
#include "core/io/image.h"
#include "main/main_boot_images.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using BootImageRgba = std::array<uint8_t, 4>;

BootImageRgba boot_image_pixel(const Ref<Image> &p_image, int32_t p_x, int32_t p_y) {
	const Vector<uint8_t> data = p_image->get_data();
	const int64_t at = (int64_t(p_y) * p_image->get_width() + p_x) * 4;
	return { data[at], data[at + 1], data[at + 2], data[at + 3] };
}

struct BootImageProbe {
	int32_t x;
	int32_t y;
	bool in_mark;
};

void expect_boot_image(const Ref<Image> &p_image, int32_t p_size_x, int32_t p_size_y, const BootImageRgba &p_back,
		const BootImageRgba &p_mark, std::initializer_list<BootImageProbe> p_probes) {
	ASSERT_TRUE(p_image.is_valid());
	ASSERT_EQ(p_image->get_width(), p_size_x);
	ASSERT_EQ(p_image->get_height(), p_size_y);
	EXPECT_EQ(p_image->get_format(), Image::FORMAT_RGBA8);
	ASSERT_EQ(p_image->get_data().size(), int64_t(p_size_x) * p_size_y * 4);
	for (const BootImageProbe &probe : p_probes) {
		EXPECT_EQ(boot_image_pixel(p_image, probe.x, probe.y), probe.in_mark ? p_mark : p_back)
				<< "at " << probe.x << "," << probe.y;
	}
}

TEST(MainBootImagesTest, SplashIsClearWithACentredSquareMark) {
	expect_boot_image(main_default_boot_splash(), 800, 600, { 0, 0, 0, 0 }, { 71, 140, 191, 255 },
			{ { 0, 0, false }, { 799, 599, false }, { 320, 220, true }, { 479, 379, true }, { 319, 220, false },
					{ 480, 379, false }, { 320, 219, false }, { 479, 380, false }, { 400, 0, false },
					{ 0, 300, false }, { 400, 300, true } });
}

TEST(MainBootImagesTest, IconIsAWhiteSquareOnTheBackdrop) {
	expect_boot_image(main_default_application_icon(), 128, 128, { 71, 140, 191, 255 }, { 255, 255, 255, 255 },
			{ { 0, 0, false }, { 127, 127, false }, { 40, 40, true }, { 87, 87, true }, { 39, 40, false },
					{ 88, 87, false }, { 40, 39, false }, { 87, 88, false } });
}

} // namespace

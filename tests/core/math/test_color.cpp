// Colour packing, HSV and OK colour spaces, colour codes, named colours and the text form.
#include "core/math/color.h"

#include "core/string/string.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

void expect_color_near(const Color &p_actual, const Color &p_expected, float p_tolerance = 0.00001f) {
	EXPECT_NEAR(p_actual.r, p_expected.r, p_tolerance);
	EXPECT_NEAR(p_actual.g, p_expected.g, p_tolerance);
	EXPECT_NEAR(p_actual.b, p_expected.b, p_tolerance);
	EXPECT_NEAR(p_actual.a, p_expected.a, p_tolerance);
}

struct PackingCase {
	Color color;
	uint32_t rgba32, argb32, abgr32;
};

TEST(ColorPacking, ThirtyTwoBitOrdersRoundHalfAwayAndKeepLowBits) {
	const PackingCase cases[] = {
		{ Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f), 0xFF8000FFu, 0xFFFF8000u, 0xFF0080FFu },
		// 127.5 rounds away from zero to 128.
		{ Color(0.5f, 0.5f, 0.5f, 1.0f), 0x808080FFu, 0xFF808080u, 0xFF808080u },
		// 382.5 rounds to 383, of which only the low byte (127) remains.
		{ Color(1.5f, 0.0f, 0.0f, 1.0f), 0x7F0000FFu, 0xFF7F0000u, 0xFF00007Fu },
		// -127.5 rounds to -128, whose low byte is 0x80.
		{ Color(-0.5f, 0.0f, 0.0f, 0.0f), 0x80000000u, 0x00800000u, 0x00000080u },
		// Just below a half rounds down.
		{ Color(0.4f / 255.0f, 0.6f / 255.0f, 0.0f, 0.0f), 0x00010000u, 0x00000100u, 0x00000100u },
	};
	for (const PackingCase &c : cases) {
		SCOPED_TRACE(text_of(c.color));
		EXPECT_EQ(c.color.to_rgba32(), c.rgba32);
		EXPECT_EQ(c.color.to_argb32(), c.argb32);
		EXPECT_EQ(c.color.to_abgr32(), c.abgr32);
	}
}

TEST(ColorPacking, SixtyFourBitOrders) {
	const Color color(1.0f, 0.5f, 0.0f, 0.25f);
	// 0.5 · 65535 = 32767.5 rounds to 0x8000; 0.25 · 65535 = 16383.75 rounds to 0x4000.
	EXPECT_EQ(color.to_rgba64(), 0xFFFF800000004000ull);
	EXPECT_EQ(color.to_argb64(), 0x4000FFFF80000000ull);
	EXPECT_EQ(color.to_abgr64(), 0x400000008000FFFFull);
	EXPECT_EQ(Color(2.0f, 0.0f, 0.0f, 0.0f).to_rgba64(), 0xFFFE000000000000ull);
}

TEST(ColorPacking, OutOfRangeComponentsDoNotTrap) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	EXPECT_EQ(Color(nan, inf, -inf, 1e30f).to_rgba32(), 0u);
	EXPECT_EQ(Color(nan, inf, -inf, 1e30f).to_rgba64(), 0u);
	EXPECT_EQ(Color(nan, 0.0f, 0.0f, nan).to_html(true), String("00000000"));
}

TEST(ColorPacking, UnpackingDividesEachField) {
	expect_color_near(Color::hex(0xFF8000FFu), Color(1.0f, 0.50196f, 0.0f, 1.0f));
	EXPECT_EQ(Color::hex(0xFF8000FFu).to_rgba32(), 0xFF8000FFu);
	EXPECT_EQ(Color::hex(0x12345678u).to_rgba32(), 0x12345678u);
	expect_color_near(Color::hex64(0xFFFF800000004000ull), Color(1.0f, 32768.0f / 65535.0f, 0.0f, 16384.0f / 65535.0f));
	EXPECT_EQ(Color::hex64(0x123456789ABCDEF0ull).to_rgba64(), 0x123456789ABCDEF0ull);
	// No clamping of the 8-bit inputs.
	EXPECT_EQ(Color::from_rgba8(255, 510, 0, 51), Color(1.0f, 2.0f, 0.0f, 51.0f / 255.0f));
}

TEST(ColorPacking, SharedExponentFormat) {
	EXPECT_EQ(Color::from_rgbe9995(0), Color(0.0f, 0.0f, 0.0f, 1.0f));
	// Exponent 24 scales the 9-bit mantissas by 2^(24 - 15 - 9) = 1.
	EXPECT_EQ(Color::from_rgbe9995(24u << 27 | 1u << 18 | 1u << 9 | 1u), Color(1.0f, 1.0f, 1.0f, 1.0f));
	// Red in bits 0-8, green 9-17, blue 18-26.
	EXPECT_EQ(Color::from_rgbe9995(25u << 27 | 3u << 18 | 2u << 9 | 511u), Color(1022.0f, 4.0f, 6.0f, 1.0f));
	EXPECT_EQ(Color::from_rgbe9995(0u << 27 | 256u), Color(256.0f / 16777216.0f, 0.0f, 0.0f, 1.0f));
}

struct HueCase {
	Color color;
	float h, s, v;
};

TEST(ColorHsv, HueSaturationValue) {
	const HueCase cases[] = {
		{ Color(1.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f },
		{ Color(0.0f, 1.0f, 0.0f), 1.0f / 3.0f, 1.0f, 1.0f },
		{ Color(0.0f, 0.0f, 1.0f), 2.0f / 3.0f, 1.0f, 1.0f },
		// r and b tie at the maximum: r wins, (0 - 1) / 1 / 6 + 1.
		{ Color(1.0f, 0.0f, 1.0f), 5.0f / 6.0f, 1.0f, 1.0f },
		// g and b tie: g wins, 2 + (1 - 0) / 1.
		{ Color(0.0f, 0.5f, 0.5f), 0.5f, 1.0f, 0.5f },
		{ Color(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.5f },
		{ Color(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f },
		{ Color(1.0f, 0.5f, 0.0f), 1.0f / 12.0f, 1.0f, 1.0f },
	};
	for (const HueCase &c : cases) {
		SCOPED_TRACE(text_of(c.color));
		EXPECT_NEAR(c.color.get_h(), c.h, 1e-6f);
		EXPECT_NEAR(c.color.get_s(), c.s, 1e-6f);
		EXPECT_NEAR(c.color.get_v(), c.v, 1e-6f);
	}
}

TEST(ColorHsv, SectorsAndWrapping) {
	expect_color_near(Color::from_hsv(0.0f, 1.0f, 1.0f), Color(1.0f, 0.0f, 0.0f));
	expect_color_near(Color::from_hsv(1.0f / 3.0f, 1.0f, 1.0f), Color(0.0f, 1.0f, 0.0f));
	expect_color_near(Color::from_hsv(2.0f / 3.0f, 0.5f, 1.0f), Color(0.5f, 0.5f, 1.0f));
	expect_color_near(Color::from_hsv(5.0f / 6.0f, 1.0f, 1.0f), Color(1.0f, 0.0f, 1.0f));
	// fmod(6, 6) = 0: the first sector again.
	EXPECT_EQ(Color::from_hsv(1.0f, 0.8f, 0.6f), Color::from_hsv(0.0f, 0.8f, 0.6f));
	// A negative hue keeps its sign through fmod and takes the last formula (v, p, q):
	// h6 = -0.6, f = 0.4, p = 0.5, q = 1 - 0.5 · 0.4.
	expect_color_near(Color::from_hsv(-0.1f, 0.5f, 1.0f), Color(1.0f, 0.5f, 0.8f));
	// Zero saturation is grey whatever the hue.
	EXPECT_EQ(Color::from_hsv(0.7f, 0.0f, 0.25f), Color(0.25f, 0.25f, 0.25f));
	// A NaN hue stays in the last formula rather than converting NaN to an integer.
	const Color from_nan = Color::from_hsv(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f);
	EXPECT_EQ(from_nan.r, 1.0f);
	EXPECT_EQ(from_nan.a, 1.0f);
	// from_hsv keeps any alpha.
	EXPECT_EQ(Color::from_hsv(0.0f, 1.0f, 1.0f, 2.0f).a, 2.0f);
}

TEST(ColorHsv, PropertySettersKeepTheOtherTwoAndAlpha) {
	Color color = Color::from_hsv(0.25f, 0.5f, 0.75f, 0.3f);
	color.set_h(0.5f);
	EXPECT_NEAR(color.get_h(), 0.5f, 1e-5f);
	EXPECT_NEAR(color.get_s(), 0.5f, 1e-5f);
	EXPECT_NEAR(color.get_v(), 0.75f, 1e-5f);
	EXPECT_EQ(color.a, 0.3f);
	color.set_s(1.0f);
	color.set_v(0.5f);
	expect_color_near(color, Color(0.0f, 0.5f, 0.5f, 0.3f));
}

TEST(ColorOkHsl, ExtremesAndClamping) {
	EXPECT_EQ(Color(0.0f, 0.0f, 0.0f).get_ok_hsl_l(), 0.0f);
	EXPECT_EQ(Color(0.0f, 0.0f, 0.0f).get_ok_hsl_h(), 0.0f);
	EXPECT_NEAR(Color(1.0f, 1.0f, 1.0f).get_ok_hsl_l(), 1.0f, 1e-5f);
	EXPECT_NEAR(Color(1.0f, 1.0f, 1.0f).get_ok_hsl_s(), 0.0f, 1e-3f);
	EXPECT_EQ(Color::from_ok_hsl(0.3f, 0.7f, 1.0f), Color(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Color::from_ok_hsl(0.3f, 0.7f, 0.0f), Color(0.0f, 0.0f, 0.0f));
	// Unlike from_hsv, alpha is clamped with the rest.
	EXPECT_EQ(Color::from_ok_hsl(0.0f, 0.0f, 1.0f, 2.0f).a, 1.0f);
	EXPECT_EQ(Color::from_ok_hsl(0.0f, 0.0f, 1.0f, -1.0f).a, 0.0f);
}

TEST(ColorOkHsl, KnownColoursAndRoundTrip) {
	// sRGB red is Okhsl (29.23 degrees, 100%, 56.8%).
	const Color red(1.0f, 0.0f, 0.0f);
	EXPECT_NEAR(red.get_ok_hsl_h(), 29.2339f / 360.0f, 1e-3f);
	EXPECT_NEAR(red.get_ok_hsl_s(), 1.0f, 2e-3f);
	EXPECT_NEAR(red.get_ok_hsl_l(), 0.568f, 2e-3f);
	expect_color_near(Color::from_ok_hsl(red.get_ok_hsl_h(), red.get_ok_hsl_s(), red.get_ok_hsl_l()), red, 2e-3f);

	const float hsl_cases[][3] = { { 0.1f, 0.5f, 0.5f }, { 0.6f, 0.3f, 0.7f }, { 0.85f, 0.9f, 0.4f }, { 0.4f, 0.95f, 0.6f } };
	for (const auto &hsl : hsl_cases) {
		SCOPED_TRACE(testing::Message() << hsl[0] << ", " << hsl[1] << ", " << hsl[2]);
		const Color color = Color::from_ok_hsl(hsl[0], hsl[1], hsl[2], 0.5f);
		EXPECT_EQ(color.a, 0.5f);
		EXPECT_NEAR(color.get_ok_hsl_h(), hsl[0], 1e-3f);
		EXPECT_NEAR(color.get_ok_hsl_s(), hsl[1], 1e-3f);
		EXPECT_NEAR(color.get_ok_hsl_l(), hsl[2], 1e-3f);
	}

	// A grey has no hue direction; the getters still give numbers in [0, 1].
	const Color grey(0.5f, 0.5f, 0.5f);
	for (const float value : { grey.get_ok_hsl_h(), grey.get_ok_hsl_s(), grey.get_ok_hsl_l() }) {
		EXPECT_FALSE(std::isnan(value));
		EXPECT_GE(value, 0.0f);
		EXPECT_LE(value, 1.0f);
	}
}

TEST(ColorOkHsl, PropertySetters) {
	Color color = Color::from_ok_hsl(0.2f, 0.6f, 0.5f, 0.4f);
	color.set_ok_hsl_l(0.7f);
	EXPECT_NEAR(color.get_ok_hsl_h(), 0.2f, 1e-3f);
	EXPECT_NEAR(color.get_ok_hsl_s(), 0.6f, 1e-3f);
	EXPECT_NEAR(color.get_ok_hsl_l(), 0.7f, 1e-3f);
	EXPECT_EQ(color.a, 0.4f);
}

TEST(ColorOkHsv, KnownColours) {
	// Full saturation and value at red's hue is sRGB red; zero saturation is a grey of that value.
	expect_color_near(Color::from_ok_hsv(29.2339f / 360.0f, 1.0f, 1.0f), Color(1.0f, 0.0f, 0.0f), 5e-3f);
	expect_color_near(Color::from_ok_hsv(0.3f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f), 1e-3f);
	const Color grey = Color::from_ok_hsv(0.7f, 0.0f, 0.5f, 3.0f);
	EXPECT_NEAR(grey.r, grey.g, 1e-4f);
	EXPECT_NEAR(grey.g, grey.b, 1e-4f);
	EXPECT_EQ(grey.a, 1.0f);
}

TEST(ColorValues, ClampInvertCompare) {
	EXPECT_EQ(Color(-1.0f, 0.5f, 2.0f, 1.5f).clamp(), Color(0.0f, 0.5f, 1.0f, 1.0f));
	EXPECT_EQ(Color(0.1f, 0.5f, 0.9f, 0.5f).clamp(Color(0.2f, 0.2f, 0.2f, 0.2f), Color(0.8f, 0.8f, 0.8f, 0.8f)),
			Color(0.2f, 0.5f, 0.8f, 0.5f));
	EXPECT_EQ(Color(0.25f, 1.0f, 0.0f, 0.5f).inverted(), Color(0.75f, 0.0f, 1.0f, 0.5f));

	EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1.0f).is_equal_approx(Color(0.500001f, 0.5f, 0.5f, 1.0f)));
	EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1.0f).is_equal_approx(Color(0.5f, 0.5f, 0.5f, 1.0001f)));

	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_TRUE(Color(nan, 0.0f, 0.0f).is_same(Color(nan, 0.0f, 0.0f)));
	EXPECT_FALSE(Color(nan, 0.0f, 0.0f) == Color(nan, 0.0f, 0.0f));
	EXPECT_FALSE(Color(0.0f, 0.0f, 0.0f, 1.0f).is_same(Color(0.0f, 0.0f, 0.0f, 0.0f)));
}

TEST(ColorValues, TextFormUsesFourDecimals) {
	const std::pair<Color, const char *> cases[] = {
		{ Color(1.0f, 0.0f, 0.0f, 1.0f), "(1.0, 0.0, 0.0, 1.0)" },
		{ Color(0.25f, 0.5f, 1.0f, 1.0f), "(0.25, 0.5, 1.0, 1.0)" },
		{ Color(1.0f / 3.0f, 2.0f / 3.0f, -0.5f, 2.0f), "(0.3333, 0.6667, -0.5, 2.0)" },
		{ Color(), "(0.0, 0.0, 0.0, 1.0)" },
	};
	for (const auto &[color, text] : cases) {
		EXPECT_EQ(String(color), String(text));
	}
}

struct HtmlCase {
	const char *code;
	Color color;
};

TEST(ColorCodes, ParsesEveryLength) {
	const HtmlCase cases[] = {
		{ "#FF8000", Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f) },
		{ "ff8000", Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f) },
		{ "f80", Color(1.0f, 8.0f / 15.0f, 0.0f, 1.0f) },
		{ "#f808", Color(1.0f, 8.0f / 15.0f, 0.0f, 8.0f / 15.0f) },
		{ "#12aBcD80", Color(0x12 / 255.0f, 0xAB / 255.0f, 0xCD / 255.0f, 0x80 / 255.0f) },
		{ "", Color(0.0f, 0.0f, 0.0f, 1.0f) },
	};
	ReportCapture reports;
	for (const HtmlCase &c : cases) {
		SCOPED_TRACE(c.code);
		EXPECT_EQ(Color::html(c.code), c.color);
	}
	EXPECT_EQ(reports.count(), 0u);
}

struct HtmlErrorCase {
	String code;
	const char *check;
};

TEST(ColorCodes, ReportsInvalidCodes) {
	const char32_t dotted_capital_i[] = { '#', 0x0130, '0', '0', '0', '0', '0', 0 };
	const HtmlErrorCase cases[] = {
		{ "#12345", "Method/function failed. Returning: Color()" },
		{ "#", "Method/function failed. Returning: Color()" },
		{ "#123456789", "Method/function failed. Returning: Color()" },
		{ "#GG0000", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		// One invalid digit invalidates its whole channel.
		{ "#1Z0000", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		{ "#00GG00", "Condition \"g < 0.0f\" is true. Returning: Color()" },
		{ "00f0x0", "Condition \"b < 0.0f\" is true. Returning: Color()" },
		{ "#fffg", "Condition \"a < 0.0f\" is true. Returning: Color()" },
		{ "#00000 00", "Condition \"b < 0.0f\" is true. Returning: Color()" },
		// U+0130's low byte is the code of "0"; the whole character decides.
		{ String(dotted_capital_i), "Condition \"r < 0.0f\" is true. Returning: Color()" },
	};
	for (const HtmlErrorCase &c : cases) {
		SCOPED_TRACE(text_of(c.code));
		ReportCapture reports;
		EXPECT_EQ(Color::html(c.code), Color(0.0f, 0.0f, 0.0f, 1.0f));
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.error, c.check);
		EXPECT_EQ(report.message, "Invalid color code: " + text_of(c.code) + ".");
		EXPECT_EQ(report.function, "html");
		EXPECT_EQ(report.file, "core/math/color");
	}
}

TEST(ColorCodes, Validation) {
	const std::pair<const char *, bool> cases[] = {
		{ "", false }, { "#", false }, { "#fff", true }, { "ffff", true }, { "fffff", false }, { "#ffz", false },
		{ "#ABCDEF", true }, { "#abcdef12", true }, { "##fff", false }, { "fff#", false }, { "#ff ff", false },
	};
	ReportCapture reports;
	for (const auto &[code, valid] : cases) {
		EXPECT_EQ(Color::html_is_valid(code), valid) << code;
	}
	EXPECT_EQ(reports.count(), 0u);
}

TEST(ColorCodes, Generation) {
	const std::pair<Color, const char *> without_alpha[] = {
		{ Color(1.0f, 0.5f, 0.0f, 1.0f), "ff8000" },
		{ Color(0.0f, 0.0f, 0.0f, 0.0f), "000000" },
		{ Color(1.0f / 255.0f, 10.0f / 255.0f, 254.0f / 255.0f), "010afe" },
	};
	for (const auto &[color, text] : without_alpha) {
		EXPECT_EQ(color.to_html(false), String(text));
	}
	EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f).to_html(true), String("ff8000ff"));
	// Channels are clamped, and 127.5 rounds up.
	EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 0.5f).to_html(true), String("ff008080"));
	EXPECT_EQ(Color(1e20f, -1e20f, 0.0f, 1.0f).to_html(), String("ff0000ff"));
	// Round trip through the parser.
	EXPECT_EQ(Color::html(Color::hex(0x3C7A91D2u).to_html()).to_rgba32(), 0x3C7A91D2u);
}

TEST(ColorNames, LookupIgnoresCaseAndSeparators) {
	const std::pair<const char *, int> cases[] = {
		{ "alice blue", 0 },
		{ "Alice-Blue", 0 },
		{ "ALICE_BLUE", 0 },
		{ "aliceblue", 0 },
		{ "a.l.i.c.e blue", 0 },
		{ "Rebecca Purple", 113 },
		{ "web-gray", 137 },
		{ "TRANSPARENT", 134 },
		{ "yellow_green", 145 },
		{ "sea green", 120 },
		{ "seashell", 121 },
		{ "Navy' Blue.", 95 },
		// The table spells GRAY.
		{ "grey", -1 },
		{ "", -1 },
		{ "_ - .", -1 },
		{ "a very long name that cannot possibly be in the table", -1 },
	};
	for (const auto &[name, index] : cases) {
		EXPECT_EQ(Color::find_named_color(name), index) << name;
	}
	// Upper-casing is the engine's Unicode mapping: U+017F (long s) upper-cases to S.
	const char32_t long_s_snow[] = { 0x017F, 'n', 'o', 'w', 0 };
	EXPECT_EQ(Color::find_named_color(String(long_s_snow)), 127);
}

TEST(ColorNames, EveryEntryFindsItself) {
	ASSERT_EQ(Color::get_named_color_count(), 146);
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		const String name = Color::get_named_color_name(i);
		EXPECT_EQ(Color::find_named_color(name), i) << text_of(name);
		EXPECT_EQ(Color::find_named_color(name.to_lower()), i) << text_of(name);
	}
}

TEST(ColorNames, TableEntries) {
	EXPECT_EQ(Color::get_named_color_name(0), String("ALICE_BLUE"));
	EXPECT_EQ(Color::get_named_color_name(145), String("YELLOW_GREEN"));
	EXPECT_EQ(Color::get_named_color(0).to_rgba32(), 0xF0F8FFFFu);
	EXPECT_EQ(Color::get_named_color(134), Color(1.0f, 1.0f, 1.0f, 0.0f));
	EXPECT_EQ(Color::get_named_color(50).to_rgba32(), 0xBEBEBEFFu);
	EXPECT_EQ(Color::get_named_color(137).to_rgba32(), 0x808080FFu);
	EXPECT_EQ(Color::named("hot_pink"), Color::from_rgba8(255, 105, 180));
	expect_color_near(Color::named("hot_pink"), Color(1.0f, 0.41176f, 0.70588f, 1.0f));
}

TEST(ColorNames, Reports) {
	{
		ReportCapture reports;
		EXPECT_EQ(Color::named("grey"), Color(0.0f, 0.0f, 0.0f, 1.0f));
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.message, "Invalid color name: grey.");
		EXPECT_EQ(report.error, "Method/function failed. Returning: Color()");
		EXPECT_EQ(report.file, "core/math/color");
	}
	for (const int index : { -1, 146 }) {
		ReportCapture reports;
		EXPECT_EQ(Color::get_named_color_name(index), String());
		EXPECT_EQ(Color::get_named_color(index), Color(0.0f, 0.0f, 0.0f, 1.0f));
		ASSERT_EQ(reports.count(), 2u);
		const std::string expected = "Index p_idx = " + std::to_string(index) +
				" is out of bounds (get_named_color_count() = 146).";
		EXPECT_EQ(reports.reports()[0].error, expected);
		EXPECT_EQ(reports.reports()[0].function, "get_named_color_name");
		EXPECT_EQ(reports.reports()[1].error, expected);
		EXPECT_EQ(reports.reports()[1].function, "get_named_color");
	}
	{
		ReportCapture reports;
		EXPECT_EQ(Color::named("grey", Color(0.0f, 0.0f, 1.0f)), Color(0.0f, 0.0f, 1.0f));
		EXPECT_EQ(reports.count(), 0u);
	}
}

TEST(ColorNames, FromStringPrefersCodesThenNames) {
	ReportCapture reports;
	const Color fallback(0.0f, 0.0f, 1.0f, 1.0f);
	EXPECT_EQ(Color::from_string("#F00", fallback), Color(1.0f, 0.0f, 0.0f, 1.0f));
	expect_color_near(Color::from_string("hot_pink", fallback), Color(1.0f, 0.41176f, 0.70588f, 1.0f));
	EXPECT_EQ(Color::from_string("not a colour", fallback), fallback);
	EXPECT_EQ(Color::from_string("#12345", fallback), fallback);
	// A name made of hexadecimal digits reads as a code.
	EXPECT_EQ(Color::from_string("bad", fallback), Color(11.0f / 15.0f, 10.0f / 15.0f, 13.0f / 15.0f));
	EXPECT_EQ(Color::from_string("beige", fallback), Color::get_named_color(5));
	EXPECT_EQ(reports.count(), 0u);
}

} // namespace

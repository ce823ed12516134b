// The built-in methods of Color: packings, colour codes, arithmetic and the static constructors.
#include "core/math/color.h"
#include "core/variant/variant_builtin_methods_math.h"

#include <cmath>

namespace {

using ColorMethod = BuiltinMethodKind<Variant::COLOR, true>;
using ColorStaticMethod = BuiltinMethodKind<Variant::COLOR, false, true>;

float color_srgb_channel_to_linear(float p_channel) {
	if (p_channel < 0.04045f) {
		return p_channel * (1.0f / 12.92f);
	}
	const float scaled = float((double(p_channel) + 0.055) * (1.0 / 1.055));
	return std::pow(scaled, 2.4f);
}

float color_linear_channel_to_srgb(float p_channel) {
	if (p_channel < 0.0031308f) {
		return p_channel * 12.92f;
	}
	return float(1.055 * double(std::pow(p_channel, 1.0f / 2.4f)) - 0.055);
}

struct ColorToArgb32 : ColorMethod {
	static constexpr const char *name = "to_argb32";
	static uint32_t op(const Color &p_self) { return p_self.to_argb32(); }
};
struct ColorToAbgr32 : ColorMethod {
	static constexpr const char *name = "to_abgr32";
	static uint32_t op(const Color &p_self) { return p_self.to_abgr32(); }
};
struct ColorToRgba32 : ColorMethod {
	static constexpr const char *name = "to_rgba32";
	static uint32_t op(const Color &p_self) { return p_self.to_rgba32(); }
};
// The 64-bit packings are read back as signed integers.
struct ColorToArgb64 : ColorMethod {
	static constexpr const char *name = "to_argb64";
	static int64_t op(const Color &p_self) { return int64_t(p_self.to_argb64()); }
};
struct ColorToAbgr64 : ColorMethod {
	static constexpr const char *name = "to_abgr64";
	static int64_t op(const Color &p_self) { return int64_t(p_self.to_abgr64()); }
};
struct ColorToRgba64 : ColorMethod {
	static constexpr const char *name = "to_rgba64";
	static int64_t op(const Color &p_self) { return int64_t(p_self.to_rgba64()); }
};
struct ColorToHtml : ColorMethod {
	static constexpr const char *name = "to_html";
	static String op(const Color &p_self, bool p_with_alpha) { return p_self.to_html(p_with_alpha); }
};
struct ColorClamp : ColorMethod {
	static constexpr const char *name = "clamp";
	static Color op(const Color &p_self, const Color &p_min, const Color &p_max) { return p_self.clamp(p_min, p_max); }
};
struct ColorInverted : ColorMethod {
	static constexpr const char *name = "inverted";
	static Color op(const Color &p_self) { return p_self.inverted(); }
};
struct ColorLerp : ColorMethod {
	static constexpr const char *name = "lerp";
	static Color op(const Color &p_self, const Color &p_to, float p_weight) { return p_self.lerp(p_to, p_weight); }
};
// Neither the amount nor the result is clamped; alpha stays.
struct ColorLightened : ColorMethod {
	static constexpr const char *name = "lightened";
	static Color op(const Color &p_self, float p_amount) {
		return Color((1.0f - p_self.r) * p_amount + p_self.r, (1.0f - p_self.g) * p_amount + p_self.g,
				(1.0f - p_self.b) * p_amount + p_self.b, p_self.a);
	}
};
struct ColorDarkened : ColorMethod {
	static constexpr const char *name = "darkened";
	static Color op(const Color &p_self, float p_amount) {
		const float keep = 1.0f - p_amount;
		return Color(keep * p_self.r, keep * p_self.g, keep * p_self.b, p_self.a);
	}
};
// The argument composited over the base, its alpha being its coverage.
struct ColorBlend : ColorMethod {
	static constexpr const char *name = "blend";
	static Color op(const Color &p_self, const Color &p_over) {
		const float uncovered = 1.0f - p_over.a;
		const float alpha = p_self.a * uncovered + p_over.a;
		if (alpha == 0.0f) {
			return Color(0.0f, 0.0f, 0.0f, 0.0f);
		}
		return Color((p_self.r * p_self.a * uncovered + p_over.r * p_over.a) / alpha,
				(p_self.g * p_self.a * uncovered + p_over.g * p_over.a) / alpha,
				(p_self.b * p_self.a * uncovered + p_over.b * p_over.a) / alpha, alpha);
	}
};
struct ColorGetLuminance : ColorMethod {
	static constexpr const char *name = "get_luminance";
	static float op(const Color &p_self) { return (0.2126f * p_self.r + 0.7152f * p_self.g) + 0.0722f * p_self.b; }
};
struct ColorSrgbToLinear : ColorMethod {
	static constexpr const char *name = "srgb_to_linear";
	static Color op(const Color &p_self) {
		return Color(color_srgb_channel_to_linear(p_self.r), color_srgb_channel_to_linear(p_self.g),
				color_srgb_channel_to_linear(p_self.b), p_self.a);
	}
};
struct ColorLinearToSrgb : ColorMethod {
	static constexpr const char *name = "linear_to_srgb";
	static Color op(const Color &p_self) {
		return Color(color_linear_channel_to_srgb(p_self.r), color_linear_channel_to_srgb(p_self.g),
				color_linear_channel_to_srgb(p_self.b), p_self.a);
	}
};
struct ColorIsEqualApprox : ColorMethod {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Color &p_self, const Color &p_other) { return p_self.is_equal_approx(p_other); }
};
struct ColorHex : ColorStaticMethod {
	static constexpr const char *name = "hex";
	static Color op(uint32_t p_hex) { return Color::hex(p_hex); }
};
struct ColorHex64 : ColorStaticMethod {
	static constexpr const char *name = "hex64";
	static Color op(uint64_t p_hex) { return Color::hex64(p_hex); }
};
struct ColorHtml : ColorStaticMethod {
	static constexpr const char *name = "html";
	static Color op(const String &p_code) { return Color::html(p_code); }
};
struct ColorHtmlIsValid : ColorStaticMethod {
	static constexpr const char *name = "html_is_valid";
	static bool op(const String &p_code) { return Color::html_is_valid(p_code); }
};
struct ColorFromString : ColorStaticMethod {
	static constexpr const char *name = "from_string";
	static Color op(const String &p_text, const Color &p_default) { return Color::from_string(p_text, p_default); }
};
struct ColorFromHsv : ColorStaticMethod {
	static constexpr const char *name = "from_hsv";
	static Color op(float p_h, float p_s, float p_v, float p_alpha) { return Color::from_hsv(p_h, p_s, p_v, p_alpha); }
};
struct ColorFromOkHsl : ColorStaticMethod {
	static constexpr const char *name = "from_ok_hsl";
	static Color op(float p_h, float p_s, float p_l, float p_alpha) {
		return Color::from_ok_hsl(p_h, p_s, p_l, p_alpha);
	}
};
struct ColorFromRgbe9995 : ColorStaticMethod {
	static constexpr const char *name = "from_rgbe9995";
	static Color op(uint32_t p_rgbe) { return Color::from_rgbe9995(p_rgbe); }
};
// Channels are not clamped: 510 gives 2.0.
struct ColorFromRgba8 : ColorStaticMethod {
	static constexpr const char *name = "from_rgba8";
	static Color op(int64_t p_r, int64_t p_g, int64_t p_b, int64_t p_a) {
		return Color(float(p_r) / 255.0f, float(p_g) / 255.0f, float(p_b) / 255.0f, float(p_a) / 255.0f);
	}
};

} // namespace

void register_builtin_methods_color() {
	register_math_method<ColorToArgb32>();
	register_math_method<ColorToAbgr32>();
	register_math_method<ColorToRgba32>();
	register_math_method<ColorToArgb64>();
	register_math_method<ColorToAbgr64>();
	register_math_method<ColorToRgba64>();
	register_math_method<ColorToHtml>(variant_vector_of(true));
	register_math_method<ColorClamp>(variant_vector_of(Color(0, 0, 0, 0), Color(1, 1, 1, 1)));
	register_math_method<ColorInverted>();
	register_math_method<ColorLerp>();
	register_math_method<ColorLightened>();
	register_math_method<ColorDarkened>();
	register_math_method<ColorBlend>();
	register_math_method<ColorGetLuminance>();
	register_math_method<ColorSrgbToLinear>();
	register_math_method<ColorLinearToSrgb>();
	register_math_method<ColorIsEqualApprox>();
	register_math_method<ColorHex>();
	register_math_method<ColorHex64>();
	register_math_method<ColorHtml>();
	register_math_method<ColorHtmlIsValid>();
	register_math_method<ColorFromString>();
	register_math_method<ColorFromHsv>(variant_vector_of(1.0));
	register_math_method<ColorFromOkHsl>(variant_vector_of(1.0));
	register_math_method<ColorFromRgbe9995>();
	register_math_method<ColorFromRgba8>(variant_vector_of(255));
}

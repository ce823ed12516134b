// RGBA colour value: packing, HSV and OK colour spaces, colour codes and named colours.
#pragma once

#include <cstdint>

class String;

struct [[nodiscard]] Color {
	float r;
	float g;
	float b;
	float a;

	constexpr Color() :
			r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
	constexpr Color(float p_r, float p_g, float p_b, float p_a = 1.0f) :
			r(p_r), g(p_g), b(p_b), a(p_a) {}
	constexpr Color(const Color &p_color, float p_alpha) :
			r(p_color.r), g(p_color.g), b(p_color.b), a(p_alpha) {}

	// Components in the order r, g, b, a.
	constexpr float &operator[](int p_index) { return p_index == 0 ? r : (p_index == 1 ? g : (p_index == 2 ? b : a)); }
	constexpr const float &operator[](int p_index) const {
		return p_index == 0 ? r : (p_index == 1 ? g : (p_index == 2 ? b : a));
	}

	constexpr bool operator==(const Color &p_color) const {
		return r == p_color.r && g == p_color.g && b == p_color.b && a == p_color.a;
	}
	constexpr bool operator!=(const Color &p_color) const { return !(*this == p_color); }

	constexpr Color operator+(const Color &p_color) const {
		return Color(r + p_color.r, g + p_color.g, b + p_color.b, a + p_color.a);
	}
	constexpr Color operator-(const Color &p_color) const {
		return Color(r - p_color.r, g - p_color.g, b - p_color.b, a - p_color.a);
	}
	constexpr Color operator*(const Color &p_color) const {
		return Color(r * p_color.r, g * p_color.g, b * p_color.b, a * p_color.a);
	}
	constexpr Color operator/(const Color &p_color) const {
		return Color(r / p_color.r, g / p_color.g, b / p_color.b, a / p_color.a);
	}
	constexpr Color operator*(float p_scalar) const { return Color(r * p_scalar, g * p_scalar, b * p_scalar, a * p_scalar); }
	constexpr Color operator/(float p_scalar) const { return Color(r / p_scalar, g / p_scalar, b / p_scalar, a / p_scalar); }

	constexpr Color &operator+=(const Color &p_color) { return *this = *this + p_color; }
	constexpr Color &operator-=(const Color &p_color) { return *this = *this - p_color; }
	constexpr Color &operator*=(const Color &p_color) { return *this = *this * p_color; }
	constexpr Color &operator/=(const Color &p_color) { return *this = *this / p_color; }
	constexpr Color &operator*=(float p_scalar) { return *this = *this * p_scalar; }
	constexpr Color &operator/=(float p_scalar) { return *this = *this / p_scalar; }

	constexpr Color lerp(const Color &p_to, float p_weight) const {
		return Color(r + (p_to.r - r) * p_weight, g + (p_to.g - g) * p_weight, b + (p_to.b - b) * p_weight,
				a + (p_to.a - a) * p_weight);
	}

	// Packing. Components are not clamped: a rounded channel keeps only its low 8 (or 16) bits.
	uint32_t to_rgba32() const;
	uint32_t to_argb32() const;
	uint32_t to_abgr32() const;
	uint64_t to_rgba64() const;
	uint64_t to_argb64() const;
	uint64_t to_abgr64() const;
	static Color hex(uint32_t p_hex);
	static Color hex64(uint64_t p_hex);
	static constexpr Color from_rgba8(int64_t p_r8, int64_t p_g8, int64_t p_b8, int64_t p_a8 = 255) {
		return Color(float(p_r8) / 255.0f, float(p_g8) / 255.0f, float(p_b8) / 255.0f, float(p_a8) / 255.0f);
	}
	static Color from_rgbe9995(uint32_t p_rgbe);

	// Hue, saturation and value.
	float get_h() const;
	float get_s() const;
	float get_v() const;
	void set_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);
	void set_h(float p_h) { set_hsv(p_h, get_s(), get_v(), a); }
	void set_s(float p_s) { set_hsv(get_h(), p_s, get_v(), a); }
	void set_v(float p_v) { set_hsv(get_h(), get_s(), p_v, a); }
	static Color from_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);

	// Okhsl and Okhsv, the perceptual spaces built on Oklab.
	float get_ok_hsl_h() const;
	float get_ok_hsl_s() const;
	float get_ok_hsl_l() const;
	void set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);
	void set_ok_hsl_h(float p_h) { set_ok_hsl(p_h, get_ok_hsl_s(), get_ok_hsl_l(), a); }
	void set_ok_hsl_s(float p_s) { set_ok_hsl(get_ok_hsl_h(), p_s, get_ok_hsl_l(), a); }
	void set_ok_hsl_l(float p_l) { set_ok_hsl(get_ok_hsl_h(), get_ok_hsl_s(), p_l, a); }
	static Color from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);
	static Color from_ok_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);

	constexpr Color clamp(const Color &p_min = Color(0.0f, 0.0f, 0.0f, 0.0f),
			const Color &p_max = Color(1.0f, 1.0f, 1.0f, 1.0f)) const {
		return Color(clamp_component(r, p_min.r, p_max.r), clamp_component(g, p_min.g, p_max.g),
				clamp_component(b, p_min.b, p_max.b), clamp_component(a, p_min.a, p_max.a));
	}
	constexpr Color inverted() const { return Color(1.0f - r, 1.0f - g, 1.0f - b, a); }
	constexpr void invert() { *this = inverted(); }

	bool is_equal_approx(const Color &p_color) const;
	bool is_same(const Color &p_color) const;

	// Hexadecimal colour codes ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa", the sign optional).
	static Color html(const String &p_code);
	static bool html_is_valid(const String &p_code);
	String to_html(bool p_with_alpha = true) const;

	// The named-colour table, in alphabetical order.
	static Color named(const String &p_name);
	static Color named(const String &p_name, const Color &p_default);
	static int find_named_color(const String &p_name);
	static constexpr int get_named_color_count() { return NAMED_COLOR_COUNT; }
	static String get_named_color_name(int p_idx);
	static Color get_named_color(int p_idx);
	static Color from_string(const String &p_string, const Color &p_default);

	operator String() const;

private:
	static constexpr int NAMED_COLOR_COUNT = 146;

	static constexpr float clamp_component(float p_value, float p_min, float p_max) {
		return p_value < p_min ? p_min : (p_max < p_value ? p_max : p_value);
	}
};

constexpr Color operator*(float p_scalar, const Color &p_color) {
	return p_color * p_scalar;
}

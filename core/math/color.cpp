// Colour packing, HSV and Okhsl/Okhsv conversions, colour codes, named colours and the text form.
#include "core/math/color.h"

#include "core/math/math_funcs.h"
#include "core/os/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/string.h"

#include <cfloat>
#include <cmath>

namespace {

// Rounds half away from zero in floats, as packing defines it, and keeps the low 32 bits of the
// result. A value beyond the 32-bit range (or NaN) gives the hardware conversion's answer for such
// values, 0x80000000, whose low 8 and 16 bits are zero.
uint32_t rounded_bits(float p_value) {
	const float rounded = p_value < 0.0f ? p_value - 0.49999997f : p_value + 0.49999997f;
	if (!(rounded > -2147483648.0f && rounded < 2147483648.0f)) {
		return 0x80000000u;
	}
	return uint32_t(int32_t(rounded));
}

uint32_t channel8(float p_component) {
	return rounded_bits(p_component * 255.0f) & 0xFFu;
}

uint64_t channel16(float p_component) {
	return rounded_bits(p_component * 65535.0f) & 0xFFFFu;
}

// Okhsl and Okhsv, after the published definitions built on Oklab, in 32-bit floats.
namespace ok_color {

struct Lab {
	float L, a, b;
};
struct Rgb {
	float r, g, b;
};
struct LightnessChroma {
	float L, C;
};
struct SaturationTone {
	float S, T;
};
struct Hsl {
	float h, s, l;
};
struct ChromaBounds {
	float C_0, C_mid, C_max;
};

float srgb_encode(float p_linear) {
	return p_linear <= 0.0031308f ? 12.92f * p_linear : 1.055f * std::pow(p_linear, 0.41666666f) - 0.055f;
}

float srgb_decode(float p_encoded) {
	return p_encoded <= 0.04045f ? p_encoded / 12.92f : std::pow((p_encoded + 0.055f) / 1.055f, 2.4f);
}

Lab linear_srgb_to_oklab(Rgb p_c) {
	const float l = 0.41222146f * p_c.r + 0.53633255f * p_c.g + 0.051445995f * p_c.b;
	const float m = 0.2119035f * p_c.r + 0.6806995f * p_c.g + 0.10739696f * p_c.b;
	const float s = 0.08830246f * p_c.r + 0.28171885f * p_c.g + 0.6299787f * p_c.b;
	const float l_ = std::cbrt(l);
	const float m_ = std::cbrt(m);
	const float s_ = std::cbrt(s);
	return {
		0.21045426f * l_ + 0.7936178f * m_ - 0.004072047f * s_,
		1.9779985f * l_ - 2.4285922f * m_ + 0.4505937f * s_,
		0.025904037f * l_ + 0.78277177f * m_ - 0.80867577f * s_,
	};
}

// The cube-root terms of Oklab (L, a, b), shared by the conversion and the Halley steps.
constexpr float l_from_a = 0.39633778f, l_from_b = 0.21580376f;
constexpr float m_from_a = -0.105561346f, m_from_b = -0.06385417f;
constexpr float s_from_a = -0.08948418f, s_from_b = -1.2914855f;

// Rows of the LMS-to-linear-sRGB matrix.
constexpr float red_row[3] = { 4.0767417f, -3.3077116f, 0.23096994f };
constexpr float green_row[3] = { -1.268438f, 2.6097574f, -0.34131938f };
constexpr float blue_row[3] = { -0.0041960864f, -0.7034186f, 1.7076147f };

Rgb oklab_to_linear_srgb(Lab p_c) {
	const float l_ = p_c.L + l_from_a * p_c.a + l_from_b * p_c.b;
	const float m_ = p_c.L + m_from_a * p_c.a + m_from_b * p_c.b;
	const float s_ = p_c.L + s_from_a * p_c.a + s_from_b * p_c.b;
	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;
	return {
		red_row[0] * l + red_row[1] * m + red_row[2] * s,
		green_row[0] * l + green_row[1] * m + green_row[2] * s,
		blue_row[0] * l + blue_row[1] * m + blue_row[2] * s,
	};
}

// Largest saturation S = C / L of the hue (p_a, p_b), a unit direction, that stays in gamut.
float compute_max_saturation(float p_a, float p_b) {
	float k0, k1, k2, k3, k4;
	const float *row;
	if (-1.8817033f * p_a - 0.8093649f * p_b > 1.0f) {
		k0 = 1.1908628f, k1 = 1.7657673f, k2 = 0.5966264f, k3 = 0.755152f, k4 = 0.5677124f;
		row = red_row;
	} else if (1.8144411f * p_a - 1.1944528f * p_b > 1.0f) {
		k0 = 0.73956513f, k1 = -0.45954403f, k2 = 0.08285427f, k3 = 0.1254107f, k4 = 0.14503203f;
		row = green_row;
	} else {
		k0 = 1.3573365f, k1 = -0.00915799f, k2 = -1.1513021f, k3 = -0.50559604f, k4 = 0.00692167f;
		row = blue_row;
	}
	float S = k0 + k1 * p_a + k2 * p_b + k3 * p_a * p_a + k4 * p_a * p_b;

	// One Halley step on the component that leaves the gamut first.
	const float k_l = l_from_a * p_a + l_from_b * p_b;
	const float k_m = m_from_a * p_a + m_from_b * p_b;
	const float k_s = s_from_a * p_a + s_from_b * p_b;
	const float l_ = 1.0f + S * k_l;
	const float m_ = 1.0f + S * k_m;
	const float s_ = 1.0f + S * k_s;
	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;
	const float l_dS = 3.0f * k_l * l_ * l_;
	const float m_dS = 3.0f * k_m * m_ * m_;
	const float s_dS = 3.0f * k_s * s_ * s_;
	const float l_dS2 = 6.0f * k_l * k_l * l_;
	const float m_dS2 = 6.0f * k_m * k_m * m_;
	const float s_dS2 = 6.0f * k_s * k_s * s_;
	const float f = row[0] * l + row[1] * m + row[2] * s;
	const float f1 = row[0] * l_dS + row[1] * m_dS + row[2] * s_dS;
	const float f2 = row[0] * l_dS2 + row[1] * m_dS2 + row[2] * s_dS2;
	S = S - f * f1 / (f1 * f1 - 0.5f * f * f2);
	return S;
}

LightnessChroma find_cusp(float p_a, float p_b) {
	const float S_cusp = compute_max_saturation(p_a, p_b);
	const Rgb rgb_at_max = oklab_to_linear_srgb({ 1.0f, S_cusp * p_a, S_cusp * p_b });
	const float L_cusp = std::cbrt(1.0f / std::fmax(std::fmax(rgb_at_max.r, rgb_at_max.g), rgb_at_max.b));
	return { L_cusp, L_cusp * S_cusp };
}

// The t at which the line from (L0, 0) towards (L1, C1) leaves the gamut.
float find_gamut_intersection(float p_a, float p_b, float p_L1, float p_C1, float p_L0, LightnessChroma p_cusp) {
	if ((p_L1 - p_L0) * p_cusp.C - (p_cusp.L - p_L0) * p_C1 <= 0.0f) {
		// Lower half: the triangle's edge is exact.
		return p_cusp.C * p_L0 / (p_C1 * p_cusp.L + p_cusp.C * (p_L0 - p_L1));
	}

	// Upper half: the triangle's edge first, then one Halley step towards each component's bound.
	float t = p_cusp.C * (p_L0 - 1.0f) / (p_C1 * (p_cusp.L - 1.0f) + p_cusp.C * (p_L0 - p_L1));

	const float dL = p_L1 - p_L0;
	const float dC = p_C1;
	const float k_l = l_from_a * p_a + l_from_b * p_b;
	const float k_m = m_from_a * p_a + m_from_b * p_b;
	const float k_s = s_from_a * p_a + s_from_b * p_b;
	const float l_dt = dL + dC * k_l;
	const float m_dt = dL + dC * k_m;
	const float s_dt = dL + dC * k_s;

	const float L = p_L0 * (1.0f - t) + t * p_L1;
	const float C = t * p_C1;
	const float l_ = L + C * k_l;
	const float m_ = L + C * k_m;
	const float s_ = L + C * k_s;
	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;
	const float ldt = 3.0f * l_dt * l_ * l_;
	const float mdt = 3.0f * m_dt * m_ * m_;
	const float sdt = 3.0f * s_dt * s_ * s_;
	const float ldt2 = 6.0f * l_dt * l_dt * l_;
	const float mdt2 = 6.0f * m_dt * m_dt * m_;
	const float sdt2 = 6.0f * s_dt * s_dt * s_;

	const auto halley_step = [&](const float *p_row) {
		const float value = p_row[0] * l + p_row[1] * m + p_row[2] * s - 1.0f;
		const float first = p_row[0] * ldt + p_row[1] * mdt + p_row[2] * sdt;
		const float second = p_row[0] * ldt2 + p_row[1] * mdt2 + p_row[2] * sdt2;
		const float u = first / (first * first - 0.5f * value * second);
		return u >= 0.0f ? -value * u : FLT_MAX;
	};
	const float t_r = halley_step(red_row);
	const float t_g = halley_step(green_row);
	const float t_b = halley_step(blue_row);
	t += std::fmin(t_r, std::fmin(t_g, t_b));
	return t;
}

constexpr float toe_k1 = 0.206f;
constexpr float toe_k2 = 0.03f;
constexpr float toe_k3 = (1.0f + toe_k1) / (1.0f + toe_k2);

float toe(float p_x) {
	const float k = toe_k3 * p_x - toe_k1;
	return 0.5f * (k + std::sqrt(k * k + 4.0f * toe_k2 * toe_k3 * p_x));
}

float toe_inv(float p_x) {
	return (p_x * p_x + toe_k1 * p_x) / (toe_k3 * (p_x + toe_k2));
}

SaturationTone to_st(LightnessChroma p_cusp) {
	return { p_cusp.C / p_cusp.L, p_cusp.C / (1.0f - p_cusp.L) };
}

// A smooth approximation of the cusp's (S, T), used for the mid chroma of Okhsl.
SaturationTone get_st_mid(float p_a, float p_b) {
	const float S = 0.11516993f +
			1.0f / (7.4477897f + 4.1590123f * p_b +
						   p_a * (-2.1955736f + 1.751984f * p_b +
										 p_a * (-2.1370494f - 10.02301f * p_b + p_a * (-4.2489457f + 5.387708f * p_b + 4.69891f * p_a))));
	const float T = 0.11239642f +
			1.0f / (1.6132032f - 0.6812438f * p_b +
						   p_a * (0.40370613f + 0.9014812f * p_b +
										 p_a * (-0.27087942f + 0.6122399f * p_b + p_a * (0.00299215f - 0.45399567f * p_b - 0.14661872f * p_a))));
	return { S, T };
}

ChromaBounds get_cs(float p_L, float p_a, float p_b) {
	const LightnessChroma cusp = find_cusp(p_a, p_b);
	const float C_max = find_gamut_intersection(p_a, p_b, p_L, 1.0f, p_L, cusp);
	const SaturationTone st_max = to_st(cusp);
	const float k = C_max / std::fmin(p_L * st_max.S, (1.0f - p_L) * st_max.T);

	const SaturationTone st_mid = get_st_mid(p_a, p_b);
	const float C_a = p_L * st_mid.S;
	const float C_b = (1.0f - p_L) * st_mid.T;
	const float C_mid = 0.9f * k * std::sqrt(std::sqrt(1.0f / (1.0f / (C_a * C_a * C_a * C_a) + 1.0f / (C_b * C_b * C_b * C_b))));

	const float C0_a = p_L * 0.4f;
	const float C0_b = (1.0f - p_L) * 0.8f;
	const float C_0 = std::sqrt(1.0f / (1.0f / (C0_a * C0_a) + 1.0f / (C0_b * C0_b)));
	return { C_0, C_mid, C_max };
}

constexpr float hsl_mid = 0.8f;
constexpr float hsl_mid_inv = 1.25f;

Rgb okhsl_to_srgb(float p_h, float p_s, float p_l) {
	if (p_l == 1.0f) {
		return { 1.0f, 1.0f, 1.0f };
	}
	if (p_l == 0.0f) {
		return { 0.0f, 0.0f, 0.0f };
	}
	const float a_ = std::cos(Math::TAU * p_h);
	const float b_ = std::sin(Math::TAU * p_h);
	const float L = toe_inv(p_l);
	const ChromaBounds cs = get_cs(L, a_, b_);

	float C;
	if (p_s < hsl_mid) {
		const float t = hsl_mid_inv * p_s;
		const float k_1 = hsl_mid * cs.C_0;
		const float k_2 = 1.0f - k_1 / cs.C_mid;
		C = t * k_1 / (1.0f - k_2 * t);
	} else {
		const float t = (p_s - hsl_mid) / (1.0f - hsl_mid);
		const float k_0 = cs.C_mid;
		const float k_1 = (1.0f - hsl_mid) * cs.C_mid * cs.C_mid * hsl_mid_inv * hsl_mid_inv / cs.C_0;
		const float k_2 = 1.0f - k_1 / (cs.C_max - cs.C_mid);
		C = k_0 + t * k_1 / (1.0f - k_2 * t);
	}
	const Rgb rgb = oklab_to_linear_srgb({ L, C * a_, C * b_ });
	return { srgb_encode(rgb.r), srgb_encode(rgb.g), srgb_encode(rgb.b) };
}

Hsl srgb_to_okhsl(float p_r, float p_g, float p_b) {
	if (p_r == 0.0f && p_g == 0.0f && p_b == 0.0f) {
		return { 0.0f, 0.0f, 0.0f };
	}
	const Lab lab = linear_srgb_to_oklab({ srgb_decode(p_r), srgb_decode(p_g), srgb_decode(p_b) });
	const float C = std::sqrt(lab.a * lab.a + lab.b * lab.b);
	const float a_ = lab.a / C;
	const float b_ = lab.b / C;
	const float L = lab.L;
	const float h = 0.5f + 0.5f * std::atan2(-lab.b, -lab.a) / Math::PI;
	const ChromaBounds cs = get_cs(L, a_, b_);

	float s;
	if (C < cs.C_mid) {
		const float k_1 = hsl_mid * cs.C_0;
		const float k_2 = 1.0f - k_1 / cs.C_mid;
		const float t = C / (k_1 + k_2 * C);
		s = t * hsl_mid;
	} else {
		const float k_0 = cs.C_mid;
		const float k_1 = (1.0f - hsl_mid) * cs.C_mid * cs.C_mid * hsl_mid_inv * hsl_mid_inv / cs.C_0;
		const float k_2 = 1.0f - k_1 / (cs.C_max - cs.C_mid);
		const float t = (C - k_0) / (k_1 + k_2 * (C - k_0));
		s = hsl_mid + (1.0f - hsl_mid) * t;
	}
	return { h, s, toe(L) };
}

Rgb okhsv_to_srgb(float p_h, float p_s, float p_v) {
	const float a_ = std::cos(Math::TAU * p_h);
	const float b_ = std::sin(Math::TAU * p_h);
	const SaturationTone st_max = to_st(find_cusp(a_, b_));
	const float S_0 = 0.5f;
	const float k = 1.0f - S_0 / st_max.S;

	// The triangle's lightness and chroma for this saturation at value 1.
	const float L_v = 1.0f - p_s * S_0 / (S_0 + st_max.T - st_max.T * k * p_s);
	const float C_v = p_s * st_max.T * S_0 / (S_0 + st_max.T - st_max.T * k * p_s);
	float L = p_v * L_v;
	float C = p_v * C_v;

	// Compensate for the toe and for the curved top of the gamut.
	const float L_vt = toe_inv(L_v);
	const float C_vt = C_v * L_vt / L_v;
	const float L_new = toe_inv(L);
	C = C * L_new / L;
	L = L_new;
	const Rgb rgb_scale = oklab_to_linear_srgb({ L_vt, a_ * C_vt, b_ * C_vt });
	const float scale_L = std::cbrt(1.0f / std::fmax(std::fmax(rgb_scale.r, rgb_scale.g), std::fmax(rgb_scale.b, 0.0f)));
	L = L * scale_L;
	C = C * scale_L;

	const Rgb rgb = oklab_to_linear_srgb({ L, C * a_, C * b_ });
	return { srgb_encode(rgb.r), srgb_encode(rgb.g), srgb_encode(rgb.b) };
}

} // namespace ok_color

float clamp_unit(float p_value) {
	if (std::isnan(p_value)) {
		return 0.0f;
	}
	return p_value < 0.0f ? 0.0f : (p_value > 1.0f ? 1.0f : p_value);
}

// A channel of a colour code: value / 15 for one digit, value / 255 for two, negative when invalid.
float parse_channel(const char32_t *p_digits, int p_count) {
	if (p_count == 1) {
		const int digit = hex_digit_value(p_digits[0]);
		return digit < 0 ? -1.0f : float(digit) / 15.0f;
	}
	const int high = hex_digit_value(p_digits[0]);
	const int low = hex_digit_value(p_digits[1]);
	if (high < 0 || low < 0) {
		return -1.0f;
	}
	return float(high * 16 + low) / 255.0f;
}

void append_html_channel(String &r_text, float p_component) {
	float value = p_component * 255.0f;
	value = value < 0.0f ? value - 0.49999997f : value + 0.49999997f;
	// NaN counts as 0, like a component below the range.
	const int channel = !(value >= 0.0f) ? 0 : (value >= 255.0f ? 255 : int(value));
	static const char digits[] = "0123456789abcdef";
	r_text += char32_t(digits[channel >> 4]);
	r_text += char32_t(digits[channel & 0xF]);
}

struct NamedColorEntry {
	const char *name;
	uint8_t r, g, b, a;
};

constexpr NamedColorEntry named_colors[] = {
#define NAMED_COLOR(m_name, m_r, m_g, m_b, m_a) { m_name, m_r, m_g, m_b, m_a },
#include "core/math/color_names.inc"
#undef NAMED_COLOR
};

static_assert(sizeof(named_colors) / sizeof(named_colors[0]) == Color::get_named_color_count());

// Longer than any table name without underscores, so a longer normalised name cannot match.
constexpr int NAME_KEY_CAPACITY = 32;

struct NameKey {
	char32_t text[NAME_KEY_CAPACITY];
	int length = 0;
};

uint32_t name_key_hash(const char32_t *p_text, int p_length) {
	uint32_t hash = 5381;
	for (int i = 0; i < p_length; i++) {
		hash = hash * 33 + p_text[i];
	}
	return hash;
}

// Open-addressing map from a table name without underscores to the entry's index. Built once on
// first use (a function-local static, so concurrent first lookups are safe) and only read after.
class NamedColorMap {
	static constexpr int SLOT_COUNT = 512; // a power of two, over three times the entry count
	int16_t slots[SLOT_COUNT];
	NameKey keys[Color::get_named_color_count()];

	static bool keys_equal(const NameKey &p_a, const char32_t *p_text, int p_length) {
		if (p_a.length != p_length) {
			return false;
		}
		for (int i = 0; i < p_length; i++) {
			if (p_a.text[i] != p_text[i]) {
				return false;
			}
		}
		return true;
	}

public:
	NamedColorMap() {
		for (int16_t &slot : slots) {
			slot = -1;
		}
		for (int i = 0; i < Color::get_named_color_count(); i++) {
			NameKey &key = keys[i];
			for (const char *c = named_colors[i].name; *c; c++) {
				if (*c != '_') {
					key.text[key.length++] = char32_t(*c);
				}
			}
			uint32_t slot = name_key_hash(key.text, key.length) & (SLOT_COUNT - 1);
			while (slots[slot] != -1) {
				slot = (slot + 1) & (SLOT_COUNT - 1);
			}
			slots[slot] = int16_t(i);
		}
	}

	int find(const char32_t *p_text, int p_length) const {
		uint32_t slot = name_key_hash(p_text, p_length) & (SLOT_COUNT - 1);
		while (slots[slot] != -1) {
			if (keys_equal(keys[slots[slot]], p_text, p_length)) {
				return slots[slot];
			}
			slot = (slot + 1) & (SLOT_COUNT - 1);
		}
		return -1;
	}
};

const NamedColorMap &named_color_map() {
	static const NamedColorMap map;
	return map;
}

} // namespace

uint32_t Color::to_rgba32() const {
	return channel8(r) << 24 | channel8(g) << 16 | channel8(b) << 8 | channel8(a);
}

uint32_t Color::to_argb32() const {
	return channel8(a) << 24 | channel8(r) << 16 | channel8(g) << 8 | channel8(b);
}

uint32_t Color::to_abgr32() const {
	return channel8(a) << 24 | channel8(b) << 16 | channel8(g) << 8 | channel8(r);
}

uint64_t Color::to_rgba64() const {
	return channel16(r) << 48 | channel16(g) << 32 | channel16(b) << 16 | channel16(a);
}

uint64_t Color::to_argb64() const {
	return channel16(a) << 48 | channel16(r) << 32 | channel16(g) << 16 | channel16(b);
}

uint64_t Color::to_abgr64() const {
	return channel16(a) << 48 | channel16(b) << 32 | channel16(g) << 16 | channel16(r);
}

Color Color::hex(uint32_t p_hex) {
	return Color(float((p_hex >> 24) & 0xFF) / 255.0f, float((p_hex >> 16) & 0xFF) / 255.0f,
			float((p_hex >> 8) & 0xFF) / 255.0f, float(p_hex & 0xFF) / 255.0f);
}

Color Color::hex64(uint64_t p_hex) {
	return Color(float((p_hex >> 48) & 0xFFFF) / 65535.0f, float((p_hex >> 32) & 0xFFFF) / 65535.0f,
			float((p_hex >> 16) & 0xFFFF) / 65535.0f, float(p_hex & 0xFFFF) / 65535.0f);
}

Color Color::from_rgbe9995(uint32_t p_rgbe) {
	const float red = float(p_rgbe & 0x1FF);
	const float green = float((p_rgbe >> 9) & 0x1FF);
	const float blue = float((p_rgbe >> 18) & 0x1FF);
	// Shared exponent with a bias of 15, over 9-bit mantissas.
	const int exponent = int(p_rgbe >> 27) - 15 - 9;
	return Color(std::ldexp(red, exponent), std::ldexp(green, exponent), std::ldexp(blue, exponent), 1.0f);
}

float Color::get_h() const {
	const float max = std::fmax(r, std::fmax(g, b));
	const float min = std::fmin(r, std::fmin(g, b));
	const float delta = max - min;
	if (delta == 0.0f) {
		return 0.0f;
	}

	float h;
	if (r == max) {
		h = (g - b) / delta;
	} else if (g == max) {
		h = 2.0f + (b - r) / delta;
	} else {
		h = 4.0f + (r - g) / delta;
	}
	h /= 6.0f;
	if (h < 0.0f) {
		h += 1.0f;
	}
	return h;
}

float Color::get_s() const {
	const float max = std::fmax(r, std::fmax(g, b));
	const float min = std::fmin(r, std::fmin(g, b));
	return max == 0.0f ? 0.0f : (max - min) / max;
}

float Color::get_v() const {
	return std::fmax(r, std::fmax(g, b));
}

void Color::set_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	a = p_alpha;
	if (p_s == 0.0f) {
		r = g = b = p_v;
		return;
	}

	const float h6 = std::fmod(p_h * 6.0f, 6.0f);
	// The sector stays a float: NaN and negative sectors fall through to the last formula.
	const float sector = std::floor(h6);
	const float f = h6 - sector;
	const float p = p_v * (1.0f - p_s);
	const float q = p_v * (1.0f - p_s * f);
	const float t = p_v * (1.0f - p_s * (1.0f - f));

	if (sector == 0.0f) {
		r = p_v, g = t, b = p;
	} else if (sector == 1.0f) {
		r = q, g = p_v, b = p;
	} else if (sector == 2.0f) {
		r = p, g = p_v, b = t;
	} else if (sector == 3.0f) {
		r = p, g = q, b = p_v;
	} else if (sector == 4.0f) {
		r = t, g = p, b = p_v;
	} else {
		r = p_v, g = p, b = q;
	}
}

Color Color::from_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	Color color;
	color.set_hsv(p_h, p_s, p_v, p_alpha);
	return color;
}

float Color::get_ok_hsl_h() const {
	return clamp_unit(ok_color::srgb_to_okhsl(r, g, b).h);
}

float Color::get_ok_hsl_s() const {
	return clamp_unit(ok_color::srgb_to_okhsl(r, g, b).s);
}

float Color::get_ok_hsl_l() const {
	return clamp_unit(ok_color::srgb_to_okhsl(r, g, b).l);
}

void Color::set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	const ok_color::Rgb rgb = ok_color::okhsl_to_srgb(p_h, p_s, p_l);
	*this = Color(rgb.r, rgb.g, rgb.b, p_alpha).clamp();
}

Color Color::from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	Color color;
	color.set_ok_hsl(p_h, p_s, p_l, p_alpha);
	return color;
}

Color Color::from_ok_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	const ok_color::Rgb rgb = ok_color::okhsv_to_srgb(p_h, p_s, p_v);
	return Color(rgb.r, rgb.g, rgb.b, p_alpha).clamp();
}

bool Color::is_equal_approx(const Color &p_color) const {
	return Math::is_equal_approx(r, p_color.r) && Math::is_equal_approx(g, p_color.g) &&
			Math::is_equal_approx(b, p_color.b) && Math::is_equal_approx(a, p_color.a);
}

bool Color::is_same(const Color &p_color) const {
	return Math::is_same(r, p_color.r) && Math::is_same(g, p_color.g) && Math::is_same(b, p_color.b) &&
			Math::is_same(a, p_color.a);
}

Color Color::html(const String &p_code) {
	if (p_code.is_empty()) {
		return Color();
	}

	const char32_t *digits = p_code.get_data();
	int digit_count = p_code.length();
	if (digits[0] == '#') {
		digits++;
		digit_count--;
	}

	bool alpha = false;
	int channel_digits;
	switch (digit_count) {
		case 3:
			channel_digits = 1;
			break;
		case 4:
			channel_digits = 1;
			alpha = true;
			break;
		case 6:
			channel_digits = 2;
			break;
		case 8:
			channel_digits = 2;
			alpha = true;
			break;
		default:
			ERR_FAIL_V_MSG(Color(), "Invalid color code: " + p_code + ".");
	}

	const float r = parse_channel(digits, channel_digits);
	const float g = parse_channel(digits + channel_digits, channel_digits);
	const float b = parse_channel(digits + 2 * channel_digits, channel_digits);
	const float a = alpha ? parse_channel(digits + 3 * channel_digits, channel_digits) : 1.0f;
	ERR_FAIL_COND_V_MSG(r < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	ERR_FAIL_COND_V_MSG(g < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	ERR_FAIL_COND_V_MSG(b < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	ERR_FAIL_COND_V_MSG(a < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	return Color(r, g, b, a);
}

bool Color::html_is_valid(const String &p_code) {
	if (p_code.is_empty()) {
		return false;
	}
	const char32_t *digits = p_code.get_data();
	int digit_count = p_code.length();
	if (digits[0] == '#') {
		digits++;
		digit_count--;
	}
	if (digit_count != 3 && digit_count != 4 && digit_count != 6 && digit_count != 8) {
		return false;
	}
	for (int i = 0; i < digit_count; i++) {
		if (hex_digit_value(digits[i]) < 0) {
			return false;
		}
	}
	return true;
}

String Color::to_html(bool p_with_alpha) const {
	String text;
	append_html_channel(text, r);
	append_html_channel(text, g);
	append_html_channel(text, b);
	if (p_with_alpha) {
		append_html_channel(text, a);
	}
	return text;
}

int Color::find_named_color(const String &p_name) {
	// Spaces, hyphens, underscores, apostrophes and full stops are ignored, and case too.
	NameKey key;
	for (const char32_t c : p_name) {
		if (c == ' ' || c == '-' || c == '_' || c == '\'' || c == '.') {
			continue;
		}
		if (key.length == NAME_KEY_CAPACITY) {
			return -1;
		}
		key.text[key.length++] = String::char_to_upper(c);
	}
	return named_color_map().find(key.text, key.length);
}

Color Color::named(const String &p_name) {
	const int index = find_named_color(p_name);
	if (index == -1) {
		ERR_FAIL_V_MSG(Color(), "Invalid color name: " + p_name + ".");
	}
	return get_named_color(index);
}

Color Color::named(const String &p_name, const Color &p_default) {
	const int index = find_named_color(p_name);
	if (index == -1) {
		return p_default;
	}
	return get_named_color(index);
}

String Color::get_named_color_name(int p_idx) {
	ERR_FAIL_INDEX_V(p_idx, get_named_color_count(), String());
	return String(named_colors[p_idx].name);
}

Color Color::get_named_color(int p_idx) {
	ERR_FAIL_INDEX_V(p_idx, get_named_color_count(), Color());
	const NamedColorEntry &entry = named_colors[p_idx];
	return from_rgba8(entry.r, entry.g, entry.b, entry.a);
}

Color Color::from_string(const String &p_string, const Color &p_default) {
	if (html_is_valid(p_string)) {
		return html(p_string);
	}
	return named(p_string, p_default);
}

Color::operator String() const {
	return "(" + String::num(r, 4) + ", " + String::num(g, 4) + ", " + String::num(b, 4) + ", " + String::num(a, 4) +
			")";
}

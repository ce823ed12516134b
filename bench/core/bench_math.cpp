// Math value types against plain arrays and the standard library: Transform2D and Basis products,
// point transforms and colour conversions.
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/string/string.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace {

// The obvious alternative: a homogeneous 3x3 row-major matrix in a std::array. It does the full 3x3
// product, more work than the 2x3 Transform2D; the 2x3 pair below compares the same work.
using Matrix3 = std::array<float, 9>;

Matrix3 matrix_product(const Matrix3 &p_a, const Matrix3 &p_b) {
	Matrix3 result{};
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 3; column++) {
			float sum = 0;
			for (int k = 0; k < 3; k++) {
				sum += p_a[row * 3 + k] * p_b[k * 3 + column];
			}
			result[row * 3 + column] = sum;
		}
	}
	return result;
}

Matrix3 matrix_of(const Transform2D &p_transform) {
	const Vector2 *c = p_transform.columns;
	return { c[0].x, c[1].x, c[2].x, c[0].y, c[1].y, c[2].y, 0, 0, 1 };
}

// The same work as Transform2D: a 2x3 affine matrix (columns x, y, origin), the last row implied.
using Affine2x3 = std::array<float, 6>;

Affine2x3 affine_product(const Affine2x3 &p_a, const Affine2x3 &p_b) {
	return { p_a[0] * p_b[0] + p_a[2] * p_b[1], p_a[1] * p_b[0] + p_a[3] * p_b[1],
		p_a[0] * p_b[2] + p_a[2] * p_b[3], p_a[1] * p_b[2] + p_a[3] * p_b[3],
		p_a[0] * p_b[4] + p_a[2] * p_b[5] + p_a[4], p_a[1] * p_b[4] + p_a[3] * p_b[5] + p_a[5] };
}

Affine2x3 affine_of(const Transform2D &p_transform) {
	const Vector2 *c = p_transform.columns;
	return { c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y };
}

const Transform2D transform_a(0.7f, Vector2(2, 0.5f), 0.1f, Vector2(1, -2));
const Transform2D transform_b(-1.2f, Vector2(1, 3), 0, Vector2(4, 5));

void transform_2d_product(benchmark::State &state) {
	Transform2D a = transform_a;
	const Transform2D b = transform_b;
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		Transform2D product = a * b;
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(transform_2d_product);

void std_array_matrix3_product(benchmark::State &state) {
	Matrix3 a = matrix_of(transform_a);
	const Matrix3 b = matrix_of(transform_b);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		Matrix3 product = matrix_product(a, b);
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(std_array_matrix3_product);

void std_array_affine_2x3_product(benchmark::State &state) {
	Affine2x3 a = affine_of(transform_a);
	const Affine2x3 b = affine_of(transform_b);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		Affine2x3 product = affine_product(a, b);
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(std_array_affine_2x3_product);

// A chain of products, as when composing a deep scene hierarchy.
void transform_2d_product_chain(benchmark::State &state) {
	const Transform2D step = transform_b;
	for (auto _ : state) {
		Transform2D accumulated;
		for (int i = 0; i < 64; i++) {
			accumulated = accumulated * step;
		}
		benchmark::DoNotOptimize(accumulated);
	}
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(transform_2d_product_chain);

void std_array_matrix3_product_chain(benchmark::State &state) {
	const Matrix3 step = matrix_of(transform_b);
	for (auto _ : state) {
		Matrix3 accumulated = matrix_of(Transform2D());
		for (int i = 0; i < 64; i++) {
			accumulated = matrix_product(accumulated, step);
		}
		benchmark::DoNotOptimize(accumulated);
	}
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(std_array_matrix3_product_chain);

void std_array_affine_2x3_product_chain(benchmark::State &state) {
	const Affine2x3 step = affine_of(transform_b);
	for (auto _ : state) {
		Affine2x3 accumulated = affine_of(Transform2D());
		for (int i = 0; i < 64; i++) {
			accumulated = affine_product(accumulated, step);
		}
		benchmark::DoNotOptimize(accumulated);
	}
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(std_array_affine_2x3_product_chain);

void transform_2d_xform_points(benchmark::State &state) {
	const Transform2D t = transform_a;
	std::array<Vector2, 256> points{};
	for (int i = 0; i < 256; i++) {
		points[i] = Vector2(float(i), float(255 - i));
	}
	for (auto _ : state) {
		for (Vector2 &p : points) {
			p = t.xform(p);
		}
		benchmark::DoNotOptimize(points);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(transform_2d_xform_points);

void std_array_matrix3_xform_points(benchmark::State &state) {
	const Matrix3 m = matrix_of(transform_a);
	std::array<std::array<float, 2>, 256> points{};
	for (int i = 0; i < 256; i++) {
		points[i] = { float(i), float(255 - i) };
	}
	for (auto _ : state) {
		for (std::array<float, 2> &p : points) {
			p = { m[0] * p[0] + m[1] * p[1] + m[2], m[3] * p[0] + m[4] * p[1] + m[5] };
		}
		benchmark::DoNotOptimize(points);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(std_array_matrix3_xform_points);

void transform_2d_affine_inverse(benchmark::State &state) {
	Transform2D t = transform_a;
	for (auto _ : state) {
		benchmark::DoNotOptimize(t);
		Transform2D inverse = t.affine_inverse();
		benchmark::DoNotOptimize(inverse);
	}
}
BENCHMARK(transform_2d_affine_inverse);

} // namespace

// Basis products and transforms against a row-major 3x3 matrix in a std::array.
namespace {

Matrix3 matrix_of(const Basis &p_basis) {
	const Vector3 *r = p_basis.rows;
	return { r[0].x, r[0].y, r[0].z, r[1].x, r[1].y, r[1].z, r[2].x, r[2].y, r[2].z };
}

const Basis basis_a = Basis::from_euler(Vector3(0.3f, -1.1f, 0.7f)).scaled_local(Vector3(1, 2, 0.5f));
const Basis basis_b = Basis::from_euler(Vector3(-0.9f, 0.4f, 2.0f));

void basis_product(benchmark::State &state) {
	Basis a = basis_a;
	const Basis b = basis_b;
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		Basis product = a * b;
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(basis_product);

void std_array_basis_product(benchmark::State &state) {
	Matrix3 a = matrix_of(basis_a);
	const Matrix3 b = matrix_of(basis_b);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		Matrix3 product = matrix_product(a, b);
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(std_array_basis_product);

void basis_product_chain(benchmark::State &state) {
	const Basis step = basis_b;
	for (auto _ : state) {
		Basis accumulated;
		for (int i = 0; i < 64; i++) {
			accumulated = accumulated * step;
		}
		benchmark::DoNotOptimize(accumulated);
	}
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(basis_product_chain);

void std_array_basis_product_chain(benchmark::State &state) {
	const Matrix3 step = matrix_of(basis_b);
	for (auto _ : state) {
		Matrix3 accumulated = matrix_of(Basis());
		for (int i = 0; i < 64; i++) {
			accumulated = matrix_product(accumulated, step);
		}
		benchmark::DoNotOptimize(accumulated);
	}
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(std_array_basis_product_chain);

void basis_xform_points(benchmark::State &state) {
	const Basis m = basis_a;
	std::array<Vector3, 256> points{};
	for (int i = 0; i < 256; i++) {
		points[i] = Vector3(float(i), float(255 - i), float(i % 7));
	}
	for (auto _ : state) {
		for (Vector3 &p : points) {
			p = m.xform(p);
		}
		benchmark::DoNotOptimize(points);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(basis_xform_points);

void std_array_basis_xform_points(benchmark::State &state) {
	const Matrix3 m = matrix_of(basis_a);
	std::array<std::array<float, 3>, 256> points{};
	for (int i = 0; i < 256; i++) {
		points[i] = { float(i), float(255 - i), float(i % 7) };
	}
	for (auto _ : state) {
		for (std::array<float, 3> &p : points) {
			p = { m[0] * p[0] + m[1] * p[1] + m[2] * p[2], m[3] * p[0] + m[4] * p[1] + m[5] * p[2],
				m[6] * p[0] + m[7] * p[1] + m[8] * p[2] };
		}
		benchmark::DoNotOptimize(points);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(std_array_basis_xform_points);

void basis_get_rotation_quaternion(benchmark::State &state) {
	Basis m = basis_a;
	for (auto _ : state) {
		benchmark::DoNotOptimize(m);
		benchmark::DoNotOptimize(m.get_rotation_quaternion());
	}
}
BENCHMARK(basis_get_rotation_quaternion);

} // namespace

// Colour conversions against the obvious standard-library code.
namespace {

std::array<Color, 256> sample_colors() {
	std::array<Color, 256> colors;
	for (int i = 0; i < 256; i++) {
		colors[i] = Color(float(i) / 255.0f, float((i * 7) % 256) / 255.0f, float((i * 13) % 256) / 255.0f, 1.0f);
	}
	return colors;
}

void color_to_rgba32(benchmark::State &state) {
	const std::array<Color, 256> colors = sample_colors();
	for (auto _ : state) {
		uint32_t sum = 0;
		for (const Color &c : colors) {
			sum += c.to_rgba32();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(color_to_rgba32);

// std::lround rounds halves away from zero too, but refuses no range: clamp first. The clamp is work
// the engine's packing does not do (it keeps the low bits), so this pair favours the engine.
uint32_t lround_channel(float p_component) {
	return uint32_t(std::lround(std::clamp(p_component, 0.0f, 1.0f) * 255.0f));
}

void std_lround_to_rgba32(benchmark::State &state) {
	const std::array<Color, 256> colors = sample_colors();
	for (auto _ : state) {
		uint32_t sum = 0;
		for (const Color &c : colors) {
			sum += lround_channel(c.r) << 24 | lround_channel(c.g) << 16 | lround_channel(c.b) << 8 | lround_channel(c.a);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(std_lround_to_rgba32);

// The same work as the engine's packing: round half away from zero and keep the low 8 bits, no clamp.
uint32_t lroundf_low_byte(float p_component) {
	return uint32_t(std::lroundf(p_component * 255.0f)) & 0xFFu;
}

void std_lroundf_low_byte_to_rgba32(benchmark::State &state) {
	const std::array<Color, 256> colors = sample_colors();
	for (auto _ : state) {
		uint32_t sum = 0;
		for (const Color &c : colors) {
			sum += lroundf_low_byte(c.r) << 24 | lroundf_low_byte(c.g) << 16 | lroundf_low_byte(c.b) << 8 |
					lroundf_low_byte(c.a);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(std_lroundf_low_byte_to_rgba32);

void color_hsv_round_trip(benchmark::State &state) {
	const std::array<Color, 256> colors = sample_colors();
	for (auto _ : state) {
		float sum = 0;
		for (const Color &c : colors) {
			sum += Color::from_hsv(c.get_h(), c.get_s(), c.get_v()).r;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(color_hsv_round_trip);

void color_ok_hsl_round_trip(benchmark::State &state) {
	const std::array<Color, 256> colors = sample_colors();
	for (auto _ : state) {
		float sum = 0;
		for (const Color &c : colors) {
			sum += Color::from_ok_hsl(c.get_ok_hsl_h(), c.get_ok_hsl_s(), c.get_ok_hsl_l()).r;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(color_ok_hsl_round_trip);

void color_html_parse(benchmark::State &state) {
	const String code("#3c7a91d2");
	for (auto _ : state) {
		benchmark::DoNotOptimize(Color::html(code));
	}
}
BENCHMARK(color_html_parse);

void std_strtoul_html_parse(benchmark::State &state) {
	const std::string code("#3c7a91d2");
	for (auto _ : state) {
		const uint32_t value = uint32_t(std::strtoul(code.c_str() + 1, nullptr, 16));
		benchmark::DoNotOptimize(Color::hex(value));
	}
}
BENCHMARK(std_strtoul_html_parse);

void color_named_lookup(benchmark::State &state) {
	const String name("Medium Spring-Green");
	for (auto _ : state) {
		benchmark::DoNotOptimize(Color::find_named_color(name));
	}
}
BENCHMARK(color_named_lookup);

// The same normalisation and a hash lookup through std::unordered_map.
void std_unordered_map_named_lookup(benchmark::State &state) {
	std::unordered_map<std::string, int> table;
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		const CharString name = Color::get_named_color_name(i).utf8();
		std::string key;
		for (const char *c = name.get_data(); *c; c++) {
			if (*c != '_') {
				key += *c;
			}
		}
		table.emplace(key, i);
	}
	const std::string name("Medium Spring-Green");
	for (auto _ : state) {
		std::string key;
		for (const char c : name) {
			if (c != ' ' && c != '-' && c != '_' && c != '\'' && c != '.') {
				key += char(std::toupper(static_cast<unsigned char>(c)));
			}
		}
		const auto found = table.find(key);
		benchmark::DoNotOptimize(found == table.end() ? -1 : found->second);
	}
}
BENCHMARK(std_unordered_map_named_lookup);

} // namespace

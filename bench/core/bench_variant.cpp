// Variant copy and destruction per payload kind, against std::any and std::variant holding the same values.
#include "core/variant/variant.h"

#include "core/math/basis.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/string/string.h"
#include "core/variant/array.h"

#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <variant>

namespace {

// Inline scalars, a shared string buffer, an inline math value, a pooled math value and a shared container.
template <typename T>
T sample();

template <>
int64_t sample<int64_t>() {
	return 123456789;
}

template <>
double sample<double>() {
	return 2.5;
}

template <>
String sample<String>() {
	return String("a string long enough to live in its own buffer");
}

template <>
Vector2 sample<Vector2>() {
	return Vector2(1.5f, -2.5f);
}

template <>
Transform3D sample<Transform3D>() {
	return Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
}

template <>
Array sample<Array>() {
	return Array{ Variant(int64_t(1)), Variant(2.0), Variant(String("three")) };
}

using StdVariant = std::variant<std::monostate, int64_t, double, String, Vector2, Transform3D, Array>;

// Each iteration copies the value and destroys the copy: the cost a call argument or a container element pays.
template <typename T>
void variant_copy_destroy(benchmark::State &state) {
	const Variant source(sample<T>());
	for (auto _ : state) {
		Variant copy(source);
		benchmark::DoNotOptimize(copy);
	}
	state.SetItemsProcessed(state.iterations());
}

template <typename T>
void std_any_copy_destroy(benchmark::State &state) {
	const std::any source(sample<T>());
	for (auto _ : state) {
		std::any copy(source);
		benchmark::DoNotOptimize(copy);
	}
	state.SetItemsProcessed(state.iterations());
}

template <typename T>
void std_variant_copy_destroy(benchmark::State &state) {
	const StdVariant source(sample<T>());
	for (auto _ : state) {
		StdVariant copy(source);
		benchmark::DoNotOptimize(copy);
	}
	state.SetItemsProcessed(state.iterations());
}

// Assignment between two values of the same type: pooled values reuse their cell, shared ones swap references.
template <typename T>
void variant_assign_same_type(benchmark::State &state) {
	const Variant source(sample<T>());
	Variant target(sample<T>());
	for (auto _ : state) {
		target = source;
		benchmark::DoNotOptimize(target);
	}
	state.SetItemsProcessed(state.iterations());
}

template <typename T>
void std_any_assign_same_type(benchmark::State &state) {
	const std::any source(sample<T>());
	std::any target(sample<T>());
	for (auto _ : state) {
		target = source;
		benchmark::DoNotOptimize(target);
	}
	state.SetItemsProcessed(state.iterations());
}

template <typename T>
void std_variant_assign_same_type(benchmark::State &state) {
	const StdVariant source(sample<T>());
	StdVariant target(sample<T>());
	for (auto _ : state) {
		target = source;
		benchmark::DoNotOptimize(target);
	}
	state.SetItemsProcessed(state.iterations());
}

#define ZEMLO_VARIANT_BENCHMARKS(m_type)                        \
	BENCHMARK_TEMPLATE(variant_copy_destroy, m_type);           \
	BENCHMARK_TEMPLATE(std_any_copy_destroy, m_type);           \
	BENCHMARK_TEMPLATE(std_variant_copy_destroy, m_type);       \
	BENCHMARK_TEMPLATE(variant_assign_same_type, m_type);       \
	BENCHMARK_TEMPLATE(std_any_assign_same_type, m_type);       \
	BENCHMARK_TEMPLATE(std_variant_assign_same_type, m_type)

ZEMLO_VARIANT_BENCHMARKS(int64_t);
ZEMLO_VARIANT_BENCHMARKS(double);
ZEMLO_VARIANT_BENCHMARKS(String);
ZEMLO_VARIANT_BENCHMARKS(Vector2);
ZEMLO_VARIANT_BENCHMARKS(Transform3D);
ZEMLO_VARIANT_BENCHMARKS(Array);

} // namespace

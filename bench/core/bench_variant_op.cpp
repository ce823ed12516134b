// Variant operators: int and float addition and Vector2 multiplication through Variant::evaluate,
// through the pre-resolved validated and pointer evaluators, and as plain C++. Each iteration runs a
// batch of operations, so that the loop's own cost does not swamp the sub-nanosecond ones.
#include "core/math/vector2.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The benchmark program has no engine start-up: fill the operator tables before any benchmark runs
// (the Array sort benchmark compares its elements through them too).
[[maybe_unused]] const bool operators_registered = [] {
	register_variant_operators();
	return true;
}();

constexpr int OPERATION_BATCH = 64;

template <typename T>
void evaluate(benchmark::State &state, Variant::Operator p_operator, T p_left, T p_right) {
	const Variant left(p_left);
	const Variant right(p_right);
	Variant result;
	bool valid = false;
	for (auto _ : state) {
		for (int i = 0; i < OPERATION_BATCH; i++) {
			Variant::evaluate(p_operator, left, right, result, valid);
			benchmark::DoNotOptimize(result);
			benchmark::DoNotOptimize(valid);
		}
	}
	state.SetItemsProcessed(state.iterations() * OPERATION_BATCH);
}

template <typename T>
void validated(benchmark::State &state, Variant::Operator p_operator, T p_left, T p_right) {
	const Variant left(p_left);
	const Variant right(p_right);
	const Variant::ValidatedOperatorEvaluator evaluator =
			Variant::get_validated_operator_evaluator(p_operator, left.get_type(), right.get_type());
	Variant result = Variant::evaluate(p_operator, left, right);
	for (auto _ : state) {
		for (int i = 0; i < OPERATION_BATCH; i++) {
			evaluator(&left, &right, &result);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * OPERATION_BATCH);
}

template <typename T>
void pointer(benchmark::State &state, Variant::Operator p_operator, T p_left, T p_right) {
	const Variant::PtrOperatorEvaluator evaluator =
			Variant::get_ptr_operator_evaluator(p_operator, Variant(p_left).get_type(), Variant(p_right).get_type());
	T result{};
	benchmark::DoNotOptimize(&p_left);
	benchmark::DoNotOptimize(&p_right);
	for (auto _ : state) {
		for (int i = 0; i < OPERATION_BATCH; i++) {
			evaluator(&p_left, &p_right, &result);
			benchmark::DoNotOptimize(result);
			benchmark::ClobberMemory();
		}
	}
	state.SetItemsProcessed(state.iterations() * OPERATION_BATCH);
}

// The operands are read from memory on every iteration, as the evaluators read theirs.
template <typename T, typename Operation>
void plain(benchmark::State &state, T p_left, T p_right, Operation p_operation) {
	benchmark::DoNotOptimize(&p_left);
	benchmark::DoNotOptimize(&p_right);
	T result{};
	for (auto _ : state) {
		for (int i = 0; i < OPERATION_BATCH; i++) {
			result = p_operation(p_left, p_right);
			benchmark::DoNotOptimize(result);
			benchmark::ClobberMemory();
		}
	}
	state.SetItemsProcessed(state.iterations() * OPERATION_BATCH);
}

void int_add_evaluate(benchmark::State &state) {
	evaluate<int64_t>(state, Variant::OP_ADD, 40, 2);
}
void int_add_validated(benchmark::State &state) {
	validated<int64_t>(state, Variant::OP_ADD, 40, 2);
}
void int_add_pointer(benchmark::State &state) {
	pointer<int64_t>(state, Variant::OP_ADD, 40, 2);
}
void int_add_plain(benchmark::State &state) {
	plain<int64_t>(state, 40, 2, [](int64_t p_left, int64_t p_right) { return p_left + p_right; });
}

void float_add_evaluate(benchmark::State &state) {
	evaluate<double>(state, Variant::OP_ADD, 40.5, 1.5);
}
void float_add_validated(benchmark::State &state) {
	validated<double>(state, Variant::OP_ADD, 40.5, 1.5);
}
void float_add_pointer(benchmark::State &state) {
	pointer<double>(state, Variant::OP_ADD, 40.5, 1.5);
}
void float_add_plain(benchmark::State &state) {
	plain<double>(state, 40.5, 1.5, [](double p_left, double p_right) { return p_left + p_right; });
}

void vector2_multiply_evaluate(benchmark::State &state) {
	evaluate<Vector2>(state, Variant::OP_MULTIPLY, Vector2(1.5f, 2), Vector2(3, -4));
}
void vector2_multiply_validated(benchmark::State &state) {
	validated<Vector2>(state, Variant::OP_MULTIPLY, Vector2(1.5f, 2), Vector2(3, -4));
}
void vector2_multiply_pointer(benchmark::State &state) {
	pointer<Vector2>(state, Variant::OP_MULTIPLY, Vector2(1.5f, 2), Vector2(3, -4));
}
void vector2_multiply_plain(benchmark::State &state) {
	plain<Vector2>(state, Vector2(1.5f, 2), Vector2(3, -4),
			[](const Vector2 &p_left, const Vector2 &p_right) { return p_left * p_right; });
}

} // namespace

BENCHMARK(int_add_evaluate);
BENCHMARK(int_add_validated);
BENCHMARK(int_add_pointer);
BENCHMARK(int_add_plain);
BENCHMARK(float_add_evaluate);
BENCHMARK(float_add_validated);
BENCHMARK(float_add_pointer);
BENCHMARK(float_add_plain);
BENCHMARK(vector2_multiply_evaluate);
BENCHMARK(vector2_multiply_validated);
BENCHMARK(vector2_multiply_pointer);
BENCHMARK(vector2_multiply_plain);

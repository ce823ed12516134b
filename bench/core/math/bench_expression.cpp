// Expression: parsing a typical line, and executing the parsed tree, against the same computation written
// directly as Variant operator, utility, constructor and method calls, and as plain C++.
#include "core/math/expression.h"
#include "core/math/vector2.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const char *const TEXT = "a * 2 + sin(b) - Vector2(a, b).length()";

Vector<String> input_names() {
	Vector<String> names;
	names.push_back("a");
	names.push_back("b");
	return names;
}

Array inputs() {
	Array values;
	values.push_back(3.0);
	values.push_back(4.0);
	return values;
}

void expression_parse(benchmark::State &state) {
	Ref<Expression> expression(memnew<Expression>());
	const String text(TEXT);
	const Vector<String> names = input_names();
	for (auto _ : state) {
		benchmark::DoNotOptimize(expression->parse(text, names));
	}
}
BENCHMARK(expression_parse);

void expression_execute(benchmark::State &state) {
	Ref<Expression> expression(memnew<Expression>());
	expression->parse(TEXT, input_names());
	const Array values = inputs();
	for (auto _ : state) {
		Variant result = expression->execute(values, nullptr, false);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(expression_execute);

// What the tree does, without the tree: the same calls in the same order on the same values.
void variant_calls(benchmark::State &state) {
	const Array values = inputs();
	const Variant two(int64_t(2));
	const StringName sin_name("sin");
	const StringName length_name("length");
	for (auto _ : state) {
		const Variant &a = values[0];
		const Variant &b = values[1];
		const Variant product = Variant::evaluate(Variant::OP_MULTIPLY, a, two);

		Variant sine;
		CallableCallError error;
		const Variant *sin_arguments[] = { &b };
		Variant::call_utility_function(sin_name, &sine, sin_arguments, 1, error);
		const Variant sum = Variant::evaluate(Variant::OP_ADD, product, sine);

		Variant vector;
		const Variant *vector_arguments[] = { &a, &b };
		Variant::construct(Variant::VECTOR2, vector, vector_arguments, 2, error);
		Variant length;
		vector.callp(length_name, nullptr, 0, length, error);

		Variant result = Variant::evaluate(Variant::OP_SUBTRACT, sum, length);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(variant_calls);

void plain_cpp(benchmark::State &state) {
	double a = 3.0;
	double b = 4.0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		double result = a * 2 + std::sin(b) - Vector2(real_t(a), real_t(b)).length();
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(plain_cpp);

} // namespace

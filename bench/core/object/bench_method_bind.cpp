// Calling a bound three-argument method: directly, through std::function, and through its MethodBind
// on each call path (checked with Variant arguments, validated payloads, native pointers), plus the
// lookup by name that a call by name adds.
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/string/string_name.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace {

class BenchAdder : public Object {
	ZMCLASS(BenchAdder, Object);

public:
	int64_t total = 0;

	// Out of line, so that the direct call is a real call as well.
	[[gnu::noinline]] int64_t add3(int64_t p_a, int64_t p_b, int64_t p_c) {
		total += p_a + p_b + p_c;
		return total;
	}

protected:
	static void _bind_methods() { ClassDB::bind_method(D_METHOD("add3", "a", "b", "c"), &BenchAdder::add3); }
};

// Registers once per process; the program's main has set up the tables.
BenchAdder *bench_adder() {
	static BenchAdder *adder = [] {
		ClassDB::register_class<BenchAdder>();
		return static_cast<BenchAdder *>(ClassDB::instantiate("BenchAdder"));
	}();
	return adder;
}

void method_bind_direct_call(benchmark::State &state) {
	BenchAdder *adder = bench_adder();
	int64_t a = 1, b = 2, c = 3;
	for (auto _ : state) {
		// Every argument opaque: with constants the compiler clones a specialised add3 despite noinline.
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		benchmark::DoNotOptimize(c);
		benchmark::DoNotOptimize(adder->add3(a, b, c));
	}
}
BENCHMARK(method_bind_direct_call);

void method_bind_std_function(benchmark::State &state) {
	BenchAdder *adder = bench_adder();
	const std::function<int64_t(int64_t, int64_t, int64_t)> function = [adder](int64_t p_a, int64_t p_b, int64_t p_c) {
		return adder->add3(p_a, p_b, p_c);
	};
	int64_t a = 1, b = 2, c = 3;
	for (auto _ : state) {
		// Every argument opaque: with constants the compiler clones a specialised add3 despite noinline.
		benchmark::DoNotOptimize(a);
		benchmark::DoNotOptimize(b);
		benchmark::DoNotOptimize(c);
		benchmark::DoNotOptimize(function(a, b, c));
	}
}
BENCHMARK(method_bind_std_function);

void method_bind_call(benchmark::State &state) {
	BenchAdder *adder = bench_adder();
	MethodBind *bind = ClassDB::get_method("BenchAdder", "add3");
	const Variant a = int64_t(1), b = int64_t(2), c = int64_t(3);
	const Variant *args[] = { &a, &b, &c };
	for (auto _ : state) {
		CallableCallError error;
		benchmark::DoNotOptimize(bind->call(adder, args, 3, error));
	}
}
BENCHMARK(method_bind_call);

void method_bind_validated_call(benchmark::State &state) {
	BenchAdder *adder = bench_adder();
	MethodBind *bind = ClassDB::get_method("BenchAdder", "add3");
	const Variant a = int64_t(1), b = int64_t(2), c = int64_t(3);
	const Variant *args[] = { &a, &b, &c };
	Variant result = int64_t(0);
	for (auto _ : state) {
		bind->validated_call(adder, args, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(method_bind_validated_call);

void method_bind_ptrcall(benchmark::State &state) {
	BenchAdder *adder = bench_adder();
	MethodBind *bind = ClassDB::get_method("BenchAdder", "add3");
	const int64_t a = 1, b = 2, c = 3;
	const void *args[] = { &a, &b, &c };
	int64_t result = 0;
	for (auto _ : state) {
		bind->ptrcall(adder, args, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(method_bind_ptrcall);

// What a call by name adds: the class's record and the method found by interned name.
void method_bind_lookup_and_call(benchmark::State &state) {
	BenchAdder *adder = bench_adder();
	const StringName method = "add3";
	const Variant a = int64_t(1), b = int64_t(2), c = int64_t(3);
	const Variant *args[] = { &a, &b, &c };
	for (auto _ : state) {
		CallableCallError error;
		MethodBind *bind = ClassDB::get_method(adder->get_class_name(), method);
		benchmark::DoNotOptimize(bind->call(adder, args, 3, error));
	}
}
BENCHMARK(method_bind_lookup_and_call);

} // namespace

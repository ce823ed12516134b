// Object::callp by name on a three-argument method and signal emission to 1 and 10 receivers,
// against name-keyed std::function dispatch, a bare vector of std::function listeners, and the same
// work an emission does (name lookup, read lock, listener snapshot) in the standard library.
#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The program sets the name table up once at start (bench_array.cpp); classes and signals need it.

namespace {

class BenchTarget : public Object {
	ZMCLASS(BenchTarget, Object);

public:
	int64_t total = 0;

	int64_t add3(int64_t p_a, int64_t p_b, int64_t p_c) {
		total += p_a + p_b + p_c;
		return total;
	}
	void receive(int64_t p_value) { total += p_value; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("add3", "a", "b", "c"), &BenchTarget::add3);
		ClassDB::bind_method(D_METHOD("receive", "value"), &BenchTarget::receive);
		ClassDB::add_signal(get_class_name_static(), MethodInfo("ticked", PropertyInfo(Variant::INT, "value")));
	}
};

void object_callp_by_name(benchmark::State &state) {
	BenchTarget *target = memnew<BenchTarget>();
	const StringName method("add3");
	const Variant a = 1;
	const Variant b = 2;
	const Variant c = 3;
	const Variant *arguments[] = { &a, &b, &c };
	for (auto _ : state) {
		Callable::CallError call_error;
		benchmark::DoNotOptimize(target->callp(method, arguments, 3, call_error));
	}
	memdelete(target);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(object_callp_by_name);

// The standard-library way: functions in a map keyed by the method's text, arguments in std::any.
void std_function_map_call_by_name(benchmark::State &state) {
	int64_t total = 0;
	std::unordered_map<std::string, std::function<std::any(const std::any *, int)>> methods;
	methods["add3"] = [&total](const std::any *p_args, int) -> std::any {
		total += std::any_cast<int64_t>(p_args[0]) + std::any_cast<int64_t>(p_args[1]) +
				std::any_cast<int64_t>(p_args[2]);
		return total;
	};
	const std::string method = "add3";
	const std::any arguments[] = { int64_t(1), int64_t(2), int64_t(3) };
	for (auto _ : state) {
		benchmark::DoNotOptimize(methods.find(method)->second(arguments, 3));
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(std_function_map_call_by_name);

// Receivers connected by method name: each call goes through the class database's binding.
void signal_emit_to_named_methods(benchmark::State &state) {
	const int receivers = int(state.range(0));
	BenchTarget *source = memnew<BenchTarget>();
	std::vector<BenchTarget *> targets;
	for (int i = 0; i < receivers; i++) {
		targets.push_back(memnew<BenchTarget>());
		source->connect("ticked", Callable(targets.back(), "receive"));
	}
	const Variant value = 1;
	const Variant *arguments[] = { &value };
	const StringName signal("ticked");
	for (auto _ : state) {
		benchmark::DoNotOptimize(source->emit_signalp(signal, arguments, 1));
	}
	for (BenchTarget *target : targets) {
		memdelete(target);
	}
	memdelete(source);
	state.SetItemsProcessed(state.iterations() * receivers);
}
BENCHMARK(signal_emit_to_named_methods)->Arg(1)->Arg(10);

// Receivers connected through method pointers, as engine code connects its own methods.
void signal_emit_to_method_pointers(benchmark::State &state) {
	const int receivers = int(state.range(0));
	BenchTarget *source = memnew<BenchTarget>();
	std::vector<BenchTarget *> targets;
	for (int i = 0; i < receivers; i++) {
		targets.push_back(memnew<BenchTarget>());
		source->connect("ticked", callable_mp(targets.back(), &BenchTarget::receive));
	}
	const Variant value = 1;
	const Variant *arguments[] = { &value };
	const StringName signal("ticked");
	for (auto _ : state) {
		benchmark::DoNotOptimize(source->emit_signalp(signal, arguments, 1));
	}
	for (BenchTarget *target : targets) {
		memdelete(target);
	}
	memdelete(source);
	state.SetItemsProcessed(state.iterations() * receivers);
}
BENCHMARK(signal_emit_to_method_pointers)->Arg(1)->Arg(10);

// The standard-library way: a vector of std::function listeners, called in order.
void std_function_vector_emit(benchmark::State &state) {
	const int receivers = int(state.range(0));
	std::vector<int64_t> totals(size_t(receivers), 0);
	std::vector<std::function<void(int64_t)>> listeners;
	for (int i = 0; i < receivers; i++) {
		int64_t *total = &totals[size_t(i)];
		listeners.push_back([total](int64_t p_value) { *total += p_value; });
	}
	for (auto _ : state) {
		for (const std::function<void(int64_t)> &listener : listeners) {
			listener(1);
		}
		benchmark::DoNotOptimize(totals.data());
	}
	state.SetItemsProcessed(state.iterations() * receivers);
}
BENCHMARK(std_function_vector_emit)->Arg(1)->Arg(10);

// The same work as an emission: the signal found by name under a read lock, its listener list
// copied so a listener may disconnect during the calls, then each listener called.
void std_function_map_locked_emit(benchmark::State &state) {
	const int receivers = int(state.range(0));
	std::vector<int64_t> totals(size_t(receivers), 0);
	std::shared_mutex signals_lock;
	std::unordered_map<std::string, std::vector<std::function<void(int64_t)>>> signals;
	{
		const std::unique_lock<std::shared_mutex> write_guard(signals_lock);
		std::vector<std::function<void(int64_t)>> &listeners = signals["ticked"];
		for (int i = 0; i < receivers; i++) {
			int64_t *total = &totals[size_t(i)];
			listeners.push_back([total](int64_t p_value) { *total += p_value; });
		}
	}
	const std::string signal = "ticked";
	for (auto _ : state) {
		std::vector<std::function<void(int64_t)>> snapshot;
		{
			const std::shared_lock<std::shared_mutex> read_guard(signals_lock);
			const auto found = signals.find(signal);
			if (found != signals.end()) {
				snapshot = found->second;
			}
		}
		for (const std::function<void(int64_t)> &listener : snapshot) {
			listener(1);
		}
		benchmark::DoNotOptimize(totals.data());
	}
	state.SetItemsProcessed(state.iterations() * receivers);
}
BENCHMARK(std_function_map_locked_emit)->Arg(1)->Arg(10);

} // namespace

// Built-in method calls on values: validated entry points a compiler fetches once against the same
// operations called directly, and calls by name against a standard-library name-to-function dispatch.
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const char *const sample_text = "The quick brown fox jumps over the lazy dog, Again And Again";

// One validated call of `p_method` on `p_base` per iteration, the result written in place.
void run_validated(benchmark::State &state, Variant p_base, const char *p_method, std::vector<Variant> p_arguments,
		Variant p_result) {
	const Variant::ValidatedBuiltInMethod method =
			Variant::get_validated_builtin_method(p_base.get_type(), StringName(p_method));
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	for (auto _ : state) {
		method(&p_base, pointers.data(), int(pointers.size()), &p_result);
		benchmark::DoNotOptimize(p_result);
	}
}

void string_find_validated(benchmark::State &state) {
	run_validated(state, String(sample_text), "find", { String("lazy"), 0 }, 0);
}
BENCHMARK(string_find_validated);

void string_find_direct(benchmark::State &state) {
	const String text(sample_text);
	const String needle("lazy");
	for (auto _ : state) {
		int64_t found = text.find(needle, 0);
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(string_find_direct);

void string_to_lower_validated(benchmark::State &state) {
	run_validated(state, String(sample_text), "to_lower", {}, String());
}
BENCHMARK(string_to_lower_validated);

void string_to_lower_direct(benchmark::State &state) {
	const String text(sample_text);
	String lower;
	for (auto _ : state) {
		lower = text.to_lower();
		benchmark::DoNotOptimize(lower);
	}
}
BENCHMARK(string_to_lower_direct);

void vector2_length_validated(benchmark::State &state) {
	run_validated(state, Vector2(3, 4), "length", {}, 0.0);
}
BENCHMARK(vector2_length_validated);

void vector2_length_direct(benchmark::State &state) {
	Vector2 vector(3, 4);
	for (auto _ : state) {
		benchmark::DoNotOptimize(vector);
		double length = vector.length();
		benchmark::DoNotOptimize(length);
	}
}
BENCHMARK(vector2_length_direct);

void vector2_normalized_validated(benchmark::State &state) {
	run_validated(state, Vector2(3, 4), "normalized", {}, Vector2());
}
BENCHMARK(vector2_normalized_validated);

void vector2_normalized_direct(benchmark::State &state) {
	Vector2 vector(3, 4);
	for (auto _ : state) {
		benchmark::DoNotOptimize(vector);
		Vector2 unit = vector.normalized();
		benchmark::DoNotOptimize(unit);
	}
}
BENCHMARK(vector2_normalized_direct);

void color_to_html_validated(benchmark::State &state) {
	run_validated(state, Color(1, 0.5f, 0.25f, 1), "to_html", { true }, String());
}
BENCHMARK(color_to_html_validated);

void color_to_html_direct(benchmark::State &state) {
	const Color color(1, 0.5f, 0.25f, 1);
	String html;
	for (auto _ : state) {
		html = color.to_html(true);
		benchmark::DoNotOptimize(html);
	}
}
BENCHMARK(color_to_html_direct);

// Calls by name: the registry against a map from names to type-erased functions over Variants. The
// methods are cheap, so the lookup and the argument handling dominate.
const char *const dispatched_methods[] = { "length", "is_empty", "begins_with", "find" };

std::vector<Variant> dispatch_arguments(const char *p_method) {
	const std::string method = p_method;
	if (method == "begins_with") {
		return { String("The") };
	}
	if (method == "find") {
		return { String("dog"), 0 };
	}
	return {};
}

void callp_by_name(benchmark::State &state) {
	Variant base = String(sample_text);
	std::vector<StringName> names;
	std::vector<std::vector<Variant>> arguments;
	for (const char *method : dispatched_methods) {
		names.push_back(StringName(method));
		arguments.push_back(dispatch_arguments(method));
	}
	Variant result;
	CallableCallError error;
	for (auto _ : state) {
		for (size_t i = 0; i < names.size(); i++) {
			const Variant *pointers[2] = {};
			for (size_t a = 0; a < arguments[i].size(); a++) {
				pointers[a] = &arguments[i][a];
			}
			base.callp(names[i], pointers, int(arguments[i].size()), result, error);
			benchmark::DoNotOptimize(result);
		}
	}
}
BENCHMARK(callp_by_name);

using StdMethod = std::function<Variant(const String &, const std::vector<Variant> &)>;

void std_map_by_name(benchmark::State &state) {
	const std::unordered_map<std::string, StdMethod> methods = {
		{ "length", [](const String &p_self, const std::vector<Variant> &) { return Variant(p_self.length()); } },
		{ "is_empty", [](const String &p_self, const std::vector<Variant> &) { return Variant(p_self.is_empty()); } },
		{ "begins_with",
				[](const String &p_self, const std::vector<Variant> &p_args) {
					return Variant(p_self.begins_with(String(p_args[0])));
				} },
		{ "find",
				[](const String &p_self, const std::vector<Variant> &p_args) {
					return Variant(p_self.find(String(p_args[0]), int(p_args[1])));
				} },
	};
	const String base(sample_text);
	std::vector<std::string> names;
	std::vector<std::vector<Variant>> arguments;
	for (const char *method : dispatched_methods) {
		names.push_back(method);
		arguments.push_back(dispatch_arguments(method));
	}
	Variant result;
	for (auto _ : state) {
		for (size_t i = 0; i < names.size(); i++) {
			result = methods.at(names[i])(base, arguments[i]);
			benchmark::DoNotOptimize(result);
		}
	}
}
BENCHMARK(std_map_by_name);

} // namespace

// Fuzz target for Expression: arbitrary text must parse to a tree or to an error, and a tree must execute
// to a value or to an error, never crash. The text is UTF-8; two inputs are named "a" and "b".
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library;
// seeds are in tests/fuzz/seeds/expression, and fuzz_expression.dict (-dict=) lists the names of the
// built-in functions, the constructors and the methods of the value types.
#include "core/math/expression.h"
#include "core/variant/array.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// Longer texts only slow the search down.
	if (p_size > 65536) {
		return 0;
	}
	const String text = fuzz_text(p_data, p_size);
	Vector<String> names;
	names.push_back("a");
	names.push_back("b");

	Ref<Expression> expression(memnew<Expression>());
	if (expression->parse(text, names) != OK) {
		if (expression->get_error_text().is_empty()) {
			__builtin_trap();
		}
		return 0;
	}
	Array inputs;
	inputs.push_back(int64_t(3));
	inputs.push_back("text");
	expression->execute(inputs, nullptr, false, true);
	if (expression->has_execute_failed() && expression->get_error_text().is_empty()) {
		__builtin_trap();
	}
	return 0;
}

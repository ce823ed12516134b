// Fuzz target for Expression: arbitrary text must parse to a tree or to an error, and a tree must execute
// to a value or to an error, never crash. The text is UTF-8; two inputs are named "a" and "b".
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/core_globals.h"
#include "core/math/expression.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	Variant::register_types();
	// Defective input is expected: keep the reports off the fuzzer's output.
	CoreGlobals::print_error_messages = false;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// Longer texts only slow the search down.
	if (p_size > 65536) {
		return 0;
	}
	const String text = String::utf8(reinterpret_cast<const char *>(p_data), int(p_size));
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

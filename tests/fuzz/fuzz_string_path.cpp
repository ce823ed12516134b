// Fuzz target for path simplification and resolution: file paths held as Strings and node paths.
// Input: two paths as UTF-8 separated by a 0 byte (the second may be missing).
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library;
// seeds from the tests are in tests/fuzz/seeds/string_path.
#include "core/string/node_path.h"
#include "core/string/string.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	return 0;
}

namespace {

void exercise_file_paths(const String &p_path, const String &p_other) {
	const String simplified = p_path.simplify_path();
	// Simplifying is a normal form: doing it again changes nothing. A drive root written with a
	// backslash is kept as written but only recognised while a '/' follows it ("C:\\a/" gives
	// "C:\\a", which gives "C:/a"), so such roots are left out of the check.
	if (simplified.find_char('\\') == -1 && simplified.simplify_path() != simplified) {
		__builtin_trap();
	}
	(void)p_path.get_base_dir();
	(void)p_path.get_file();
	(void)p_path.get_extension();
	(void)p_path.get_basename();
	(void)p_path.is_absolute_path();
	(void)p_path.validate_filename();
	(void)p_path.path_join(p_other).simplify_path();
	(void)p_path.relative_path_to(p_other);
	(void)p_path.relative_path_to_file(p_other);
}

void exercise_node_paths(const String &p_path, const String &p_other) {
	const NodePath path(p_path);
	const NodePath simplified = path.simplified();
	if (simplified.simplified() != simplified) {
		__builtin_trap();
	}
	(void)String(path);
	(void)path.get_as_property_path();
	(void)path.slice(1, -1);
	(void)path.hash();
	(void)NodePath(String(path)).hash();
	(void)(path == NodePath(p_other));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 16384) {
		return 0;
	}
	const size_t first_size = fuzz_size_before_zero(p_data, p_size);
	const String path = fuzz_text(p_data, first_size);
	const String other = first_size < p_size ? fuzz_text(p_data + first_size + 1, p_size - first_size - 1) : String();
	exercise_file_paths(path, other);
	exercise_node_paths(path, other);
	return 0;
}

// Console output of the engine: lines, errors and the print handlers.
#include "core/string/print_string.h"

#include "core/core_globals.h"
#include "core/string/string.h"

#include <cstdio>

namespace {

thread_local bool is_printing = false;

} // namespace

void print_error(const String &p_text) {
	if (!CoreGlobals::print_error_messages) {
		return;
	}
	const CharString text = p_text.utf8();
	if (!CoreGlobals::set_up) {
		std::fprintf(stderr, "%s\n", text.get_data());
		return;
	}
	if (is_printing) {
		std::fputs("While attempting to print an error, another error was printed:\n", stderr);
		std::fprintf(stderr, "%s\n", text.get_data());
		return;
	}
	is_printing = true;
	std::fprintf(stderr, "%s\n", text.get_data());
	is_printing = false;
}

bool is_verbose_printing_enabled() {
	return false;
}

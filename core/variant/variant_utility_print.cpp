// Utility functions that print the text forms of their arguments or report them as errors.
#include "core/variant/variant_utility.h"

#include "core/os/os.h"
#include "core/string/print_string.h"

namespace {

void utility_print(const Variant **p_args, int p_argcount, CallableCallError &) {
	print_line(join_utility_arguments(p_args, p_argcount, ""));
}

void utility_print_rich(const Variant **p_args, int p_argcount, CallableCallError &) {
	// Joined first, so a style tag may open in one argument and close in another.
	print_line_rich(join_utility_arguments(p_args, p_argcount, ""));
}

void utility_printerr(const Variant **p_args, int p_argcount, CallableCallError &) {
	print_error(join_utility_arguments(p_args, p_argcount, ""));
}

void utility_printt(const Variant **p_args, int p_argcount, CallableCallError &) {
	print_line(join_utility_arguments(p_args, p_argcount, "\t"));
}

void utility_prints(const Variant **p_args, int p_argcount, CallableCallError &) {
	print_line(join_utility_arguments(p_args, p_argcount, " "));
}

void utility_printraw(const Variant **p_args, int p_argcount, CallableCallError &) {
	print_raw(join_utility_arguments(p_args, p_argcount, ""));
}

void utility_print_verbose(const Variant **p_args, int p_argcount, CallableCallError &) {
	// Tested before any argument is turned into text: quiet runs pay for one flag read only.
	const OS *os = OS::get_singleton();
	if (os == nullptr || !os->is_stdout_verbose()) {
		return;
	}
	print_line(join_utility_arguments(p_args, p_argcount, ""));
}

// With no argument the empty report is still made; the checked call then also says too few arguments.
void utility_push_error(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
	}
	report_utility_error("push_error", join_utility_arguments(p_args, p_argcount, ""), ERROR_TYPE_ERROR);
}

void utility_push_warning(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
	}
	report_utility_error("push_warning", join_utility_arguments(p_args, p_argcount, ""), ERROR_TYPE_WARNING);
}

} // namespace

void register_utility_functions_print() {
	constexpr Variant::UtilityFunctionCategory GENERAL = Variant::CATEGORY_GENERAL;

	register_vararg_utility<utility_print, 1>("print", GENERAL);
	register_vararg_utility<utility_print_rich, 1>("print_rich", GENERAL);
	register_vararg_utility<utility_printerr, 1>("printerr", GENERAL);
	register_vararg_utility<utility_printt, 1>("printt", GENERAL);
	register_vararg_utility<utility_prints, 1>("prints", GENERAL);
	register_vararg_utility<utility_printraw, 1>("printraw", GENERAL);
	register_vararg_utility<utility_print_verbose, 1>("print_verbose", GENERAL);
	register_vararg_utility<utility_push_error, 1>("push_error", GENERAL);
	register_vararg_utility<utility_push_warning, 1>("push_warning", GENERAL);
}

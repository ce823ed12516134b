// Utility functions that give text: values joined into a String, and the names of error codes and types.
#include "core/variant/variant_utility.h"

#include "core/os/error_list.h"

namespace {

String utility_str(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
		return String();
	}
	return join_utility_arguments(p_args, p_argcount, "");
}

String utility_error_string(int64_t p_error) {
	// Only the low 32 bits count, as an unsigned code, so negative values fall outside the table.
	const uint32_t code = uint32_t(p_error);
	if (code >= uint32_t(ERR_MAX)) {
		return String("(invalid error code)");
	}
	return String(error_code_texts[code]);
}

String utility_type_string(int64_t p_type) {
	const int32_t type = int32_t(p_type);
	if (type < 0 || type >= Variant::VARIANT_MAX) {
		report_utility_index_error("type_string", type, Variant::VARIANT_MAX, "(int)p_type", "(int)Variant::VARIANT_MAX",
				"Invalid type argument to type_string(), use the TYPE_* constants.");
		return String("<invalid type>");
	}
	return Variant::get_type_name(Variant::Type(type));
}

} // namespace

void register_utility_functions_strings() {
	constexpr Variant::UtilityFunctionCategory GENERAL = Variant::CATEGORY_GENERAL;

	register_vararg_utility<utility_str, 1>("str", GENERAL);
	register_typed_utility<utility_error_string>("error_string", { "error" }, GENERAL);
	register_typed_utility<utility_type_string>("type_string", { "type" }, GENERAL);
}

// Messages built from values: vformat and the multi-value print_line.
#include "core/variant/variant_format.h"

#include "core/os/error_macros.h"

namespace variant_format {

String vformat(const String &p_format, const Variant *p_values, int64_t p_count) {
	bool error = false;
	const String text = p_format.sprintf(p_values, p_count, &error);
	ERR_FAIL_COND_V_MSG(error, String(), String("Formatting error in string \"") + p_format + "\": " + text + ".");
	return text;
}

} // namespace variant_format

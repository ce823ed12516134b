// ScriptLanguage::CompletionOption: the ranking key of a completion candidate and its cache.
#include "core/object/script_language.h"

#include "core/os/error_macros.h"

namespace {

Array completion_int_array() {
	Array result;
	result.set_typed(Variant::INT, StringName(), Variant());
	return result;
}

} // namespace

ScriptLanguage::CompletionOption::CompletionOption() :
		cached_characteristics(completion_int_array()) {}

ScriptLanguage::CompletionOption::CompletionOption(const String &p_text, CodeCompletionKind p_kind,
		int32_t p_location, const String &p_insert_text) :
		kind(p_kind),
		display(p_text),
		insert_text(p_insert_text.is_empty() ? p_text : p_insert_text),
		location(p_location),
		cached_characteristics(completion_int_array()) {}

Array ScriptLanguage::CompletionOption::get_option_characteristics(const String &p_base) {
	if (!matches_dirty) {
		return cached_characteristics;
	}
	cached_characteristics.clear();
	// Without a segment there is no match to rank: such an option ranks as for an empty base.
	if (p_base.is_empty() || matches.is_empty()) {
		cached_characteristics.push_back(location);
		matches_dirty = false;
		return cached_characteristics;
	}
	cached_characteristics.push_back(int64_t(matches.size()));
	cached_characteristics.push_back(matches[0].start == 0 ? 0 : 1);

	// Pairs each matched display character with the next base character; the walk stops at the
	// end of either text, whatever the segments claim.
	int64_t mismatches = 0;
	int64_t base_position = 0;
	const int64_t display_length = display.length();
	const int64_t base_length = p_base.length();
	for (const Match &segment : matches) {
		for (int32_t offset = 0; offset < segment.length && base_position < base_length; offset++) {
			const int64_t display_position = int64_t(segment.start) + offset;
			if (display_position < 0 || display_position >= display_length) {
				break;
			}
			if (display[display_position] != p_base[base_position]) {
				mismatches++;
			}
			base_position++;
		}
	}
	cached_characteristics.push_back(mismatches);
	cached_characteristics.push_back(location);
	cached_characteristics.push_back(matches[0].start);
	matches_dirty = false;
	return cached_characteristics;
}

Array ScriptLanguage::CompletionOption::get_option_cached_characteristics() const {
	if (matches_dirty) {
		WARN_PRINT("Characteristics are not up to date.");
	}
	return cached_characteristics;
}

void ScriptLanguage::CompletionOption::clear_characteristics() {
	cached_characteristics = completion_int_array();
}

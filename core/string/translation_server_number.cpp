// TranslationServer: numbers written in the digits, decimal separator and exponent of a locale's number system.
#include "core/string/translation_server.h"

#include "core/os/error_macros.h"
#include "core/string/locale_tables.h"

namespace translation_server_number {

struct NumberSystem {
	char32_t zero_digit = '0';
	String decimal_separator;
	String percent_sign;
	String exponent_lower;
	String exponent_upper;
};

HashMap<String, NumberSystem> &number_system_map() {
	static HashMap<String, NumberSystem> map;
	return map;
}

const NumberSystem *find_number_system(const String &p_locale) {
	if (number_system_map().is_empty()) {
		TranslationServer::init_locale_tables();
	}
	return number_system_map().getptr(p_locale);
}

} // namespace translation_server_number

using namespace translation_server_number;

void TranslationServer::_fill_number_systems() {
	HashMap<String, NumberSystem> &map = number_system_map();
	map.clear();
	for (int i = 0; i < locale_tables::number_system_count; i++) {
		const locale_tables::NumberSystemRow &row = locale_tables::number_systems[i];
		NumberSystem system;
		system.zero_digit = row.zero_digit;
		system.decimal_separator = String(row.decimal_separator);
		system.percent_sign = String(row.percent_sign);
		system.exponent_lower = String(row.exponent_lower);
		system.exponent_upper = String(row.exponent_upper);
		for (const String &row_locale : String(row.locales).split(" ", false)) {
			map[row_locale] = system;
		}
	}
}

String TranslationServer::format_number(const String &p_text, const String &p_locale) {
	ERR_FAIL_COND_V(p_locale.is_empty(), p_text);
	const NumberSystem *system = find_number_system(p_locale);
	if (system == nullptr) {
		return p_text;
	}
	const String marked = p_text.replace("e", system->exponent_lower).replace("E", system->exponent_upper);
	String result;
	for (const char32_t c : marked) {
		if (c >= '0' && c <= '9') {
			result += char32_t(system->zero_digit + (c - '0'));
		} else if (c == '.' || c == ',') {
			result += system->decimal_separator;
		} else {
			result += c;
		}
	}
	return result;
}

String TranslationServer::parse_number(const String &p_text, const String &p_locale) {
	ERR_FAIL_COND_V(p_locale.is_empty(), p_text);
	const NumberSystem *system = find_number_system(p_locale);
	if (system == nullptr) {
		return p_text;
	}
	const String marked = p_text.replace(system->exponent_lower, "e").replace(system->exponent_upper, "E");
	const char32_t separator = system->decimal_separator[0];
	String result;
	for (const char32_t c : marked) {
		if (c == separator) {
			result += char32_t('.');
		} else if (c >= system->zero_digit && c <= system->zero_digit + 9) {
			result += char32_t('0' + (c - system->zero_digit));
		} else {
			result += c;
		}
	}
	return result;
}

String TranslationServer::get_percent_sign(const String &p_locale) {
	ERR_FAIL_COND_V(p_locale.is_empty(), "%");
	const NumberSystem *system = find_number_system(p_locale);
	return system == nullptr ? String("%") : system->percent_sign;
}

// Locale data: the constant rows the translation server builds its locale maps from.
#pragma once

#include <cstdint>

namespace locale_tables {

struct CodeNameRow {
	const char *code;
	const char *name;
};

struct ScriptDefaultRow {
	const char *language;
	const char *script;
	const char *default_country;
	// Comma-separated country codes.
	const char *countries;
};

struct PluralRuleRow {
	// Space-separated locales sharing the rule.
	const char *locales;
	const char *rule;
};

struct NumberSystemRow {
	// Space-separated locales, each looked up exactly as written.
	const char *locales;
	char32_t zero_digit;
	char32_t decimal_separator[2];
	char32_t percent_sign[2];
	char32_t exponent_lower[3];
	char32_t exponent_upper[3];
};

extern const CodeNameRow language_names[];
extern const int language_name_count;
extern const CodeNameRow script_names[];
extern const int script_name_count;
extern const CodeNameRow country_names[];
extern const int country_name_count;
// Code to comma-separated script codes.
extern const CodeNameRow language_scripts[];
extern const int language_script_count;

extern const CodeNameRow language_renames[];
extern const int language_rename_count;
extern const CodeNameRow country_renames[];
extern const int country_rename_count;
// Variant (lower case) to the language it belongs to.
extern const CodeNameRow locale_variants[];
extern const int locale_variant_count;
extern const ScriptDefaultRow script_defaults[];
extern const int script_default_count;
extern const PluralRuleRow plural_rules[];
extern const int plural_rule_count;
extern const NumberSystemRow number_systems[];
extern const int number_system_count;

} // namespace locale_tables

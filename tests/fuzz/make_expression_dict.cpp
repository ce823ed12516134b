// Prints the libFuzzer dictionary of the Expression target (tests/fuzz/fuzz_expression.dict): the
// language's words and operators, then the names it calls, read from the engine's own tables, so
// the list grows with them. Built on demand like the fuzz targets (without -fsanitize=fuzzer):
// make_expression_dict > tests/fuzz/fuzz_expression.dict
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

void print_entries(const char *p_heading, const std::set<std::string> &p_names, const char *p_prefix,
		const char *p_suffix) {
	std::printf("# %s\n", p_heading);
	for (const std::string &name : p_names) {
		std::printf("\"%s%s%s\"\n", p_prefix, name.c_str(), p_suffix);
	}
}

std::string utf8_of(const String &p_text) {
	return p_text.utf8().get_data();
}

} // namespace

int main() {
	StringName::setup();
	Variant::register_types();

	const std::set<std::string> words = { "true", "false", "null", "self", "PI", "TAU", "INF", "NAN", "and", "or",
		"not", "in", "**", "<<", ">>", "==", "!=", "<=", ">=", "&&", "||", "$" };
	std::set<std::string> functions;
	List<StringName> utility;
	Variant::get_utility_function_list(&utility);
	for (const StringName &name : utility) {
		functions.insert(utf8_of(name));
	}
	std::set<std::string> constructors;
	std::set<std::string> methods;
	for (int type = Variant::NIL + 1; type < Variant::VARIANT_MAX; type++) {
		if (type == Variant::OBJECT) {
			continue;
		}
		constructors.insert(utf8_of(Variant::get_type_name(Variant::Type(type))));
		const Variant value = Variant::make_default(Variant::Type(type));
		List<MethodInfo> list;
		value.get_method_list(&list);
		for (const MethodInfo &method : list) {
			methods.insert(utf8_of(method.name));
		}
	}
	print_entries("Words and operators.", words, "", "");
	print_entries("Built-in functions.", functions, "", "(");
	print_entries("Constructors.", constructors, "", "(");
	print_entries("Methods of the value types.", methods, ".", "(");

	Variant::unregister_types();
	StringName::cleanup();
	return 0;
}

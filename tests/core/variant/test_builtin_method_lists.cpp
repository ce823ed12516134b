// The registered method lists of String, StringName and the math value types against the golden
// lists: order, flags, signatures, default values, descriptions and signature hashes.
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A value of each listed type, to ask for its method list.
Variant value_of_type(Variant::Type p_type) {
	Variant value;
	CallableCallError error;
	Variant::construct(p_type, value, nullptr, 0, error);
	return value;
}

std::vector<std::string> listed_names(Variant::Type p_type) {
	List<MethodInfo> list;
	value_of_type(p_type).get_method_list(&list);
	std::vector<std::string> names;
	for (const MethodInfo &info : list) {
		names.push_back(String(info.name).utf8().get_data());
	}
	return names;
}

TEST(BuiltinMethodLists, NamesInRegistrationOrder) {
	for (Variant::Type type : golden_types) {
		SCOPED_TRACE(Variant::get_type_name(type).utf8().get_data());
		std::vector<std::string> expected;
		for (const GoldenRow &row : golden_rows_of(type)) {
			expected.push_back(row.name);
		}
		EXPECT_EQ(listed_names(type), expected);
	}
}

TEST(BuiltinMethodLists, Counts) {
	EXPECT_EQ(listed_names(Variant::STRING).size(), 116u);
	EXPECT_EQ(listed_names(Variant::STRING_NAME).size(), 110u);
	EXPECT_EQ(listed_names(Variant::STRING).front(), "casecmp_to");
	EXPECT_EQ(listed_names(Variant::STRING).back(), "humanize_size");
	EXPECT_EQ(listed_names(Variant::STRING_NAME).back(), "hash");
	size_t math_methods = 0;
	for (Variant::Type type : golden_types) {
		if (type != Variant::STRING && type != Variant::STRING_NAME) {
			math_methods += listed_names(type).size();
		}
	}
	EXPECT_EQ(math_methods, 262u);
	EXPECT_EQ(golden_math_methods().size(), 262u);
}

void expect_description_matches(const GoldenRow &p_row, const MethodInfo &p_info) {
	uint32_t flags = METHOD_FLAG_NORMAL | (p_row.kind == GOLDEN_CONST ? METHOD_FLAG_CONST : METHOD_FLAG_STATIC);
	EXPECT_EQ(p_info.flags, flags);
	EXPECT_EQ(p_info.return_val.type, p_row.returns);
	const bool any_result = p_row.returns == Variant::NIL;
	EXPECT_EQ((p_info.return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT) != 0, any_result);
	ASSERT_EQ(size_t(p_info.arguments.size()), p_row.arguments.size());
	int index = 0;
	for (const PropertyInfo &argument : p_info.arguments) {
		EXPECT_EQ(argument.type, p_row.arguments[index]);
		EXPECT_EQ(String(argument.name), "arg" + int_to_string(index + 1));
		const bool any_value = p_row.arguments[index] == Variant::NIL;
		EXPECT_EQ((argument.usage & PROPERTY_USAGE_NIL_IS_VARIANT) != 0, any_value);
		index++;
	}
	ASSERT_EQ(size_t(p_info.default_arguments.size()), p_row.defaults.size());
	for (size_t i = 0; i < p_row.defaults.size(); i++) {
		EXPECT_EQ(p_info.default_arguments[i].get_type(), p_row.defaults[i].get_type()) << i;
		EXPECT_TRUE(p_info.default_arguments[i] == p_row.defaults[i]) << i;
	}
}

TEST(BuiltinMethodLists, RecordsMatchTheGoldenRows) {
	for (Variant::Type type : golden_types) {
		List<MethodInfo> list;
		value_of_type(type).get_method_list(&list);
		const std::vector<GoldenRow> rows = golden_rows_of(type);
		ASSERT_EQ(size_t(list.size()), rows.size());
		size_t position = 0;
		for (const MethodInfo &listed : list) {
			const GoldenRow &row = rows[position++];
			const StringName name(row.name);
			SCOPED_TRACE(std::string(Variant::get_type_name(type).utf8().get_data()) + "." + row.name);
			expect_description_matches(row, listed);
			expect_description_matches(row, Variant::get_builtin_method_info(type, name));
			EXPECT_EQ(Variant::get_builtin_method_argument_count(type, name), int(row.arguments.size()));
			EXPECT_EQ(Variant::get_builtin_method_return_type(type, name), row.returns);
			EXPECT_FALSE(Variant::is_builtin_method_vararg(type, name));
			EXPECT_EQ(Variant::get_builtin_method_hash(type, name), golden_signature_hash(row));
			for (size_t i = 0; i < row.arguments.size(); i++) {
				EXPECT_EQ(Variant::get_builtin_method_argument_type(type, name, int(i)), row.arguments[i]);
			}
			EXPECT_NE(Variant::get_validated_builtin_method(type, name), nullptr);
			EXPECT_NE(Variant::get_ptr_builtin_method_with_compatibility(type, name, golden_signature_hash(row)), nullptr);
			// No older signatures are kept for these types.
			EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(type, name, golden_signature_hash(row) + 1), nullptr);
		}
	}
}

} // namespace

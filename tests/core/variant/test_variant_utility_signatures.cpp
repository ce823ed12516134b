// The registry against the published signature of every utility function: position, category,
// argument names and types, result, variadic flag, MethodInfo and signature hash.
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "tests/core/variant/utility_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A named namespace: the short type and category names below must not meet other files of a unity batch.
namespace variant_utility_signatures_test {

struct UtilitySignatureRow {
	const char *name;
	Variant::UtilityFunctionCategory category;
	std::vector<const char *> argnames;
	std::vector<Variant::Type> argument_types;
	Variant::Type return_type;
	bool returns_value;
	bool vararg;
	int argcount;
};

constexpr Variant::UtilityFunctionCategory MATH = Variant::CATEGORY_MATH;
constexpr Variant::UtilityFunctionCategory RANDOM = Variant::CATEGORY_RANDOM;
constexpr Variant::UtilityFunctionCategory GENERAL = Variant::CATEGORY_GENERAL;
constexpr Variant::Type NIL = Variant::NIL;
constexpr Variant::Type BOOL = Variant::BOOL;
constexpr Variant::Type INT = Variant::INT;
constexpr Variant::Type FLOAT = Variant::FLOAT;
constexpr Variant::Type STRING = Variant::STRING;
constexpr Variant::Type OBJECT = Variant::OBJECT;
constexpr Variant::Type RID = Variant::RID;
constexpr Variant::Type PACKED_BYTE_ARRAY = Variant::PACKED_BYTE_ARRAY;
constexpr Variant::Type PACKED_INT64_ARRAY = Variant::PACKED_INT64_ARRAY;

// In registration order. A variadic row names no arguments and gives the count its declaration names.
const std::vector<UtilitySignatureRow> UTILITY_SIGNATURES = {
	{ "sin", MATH, { "angle_rad" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "cos", MATH, { "angle_rad" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "tan", MATH, { "angle_rad" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "sinh", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "cosh", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "tanh", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "asin", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "acos", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "atan", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "atan2", MATH, { "y", "x" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "asinh", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "acosh", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "atanh", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "sqrt", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "fmod", MATH, { "x", "y" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "fposmod", MATH, { "x", "y" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "posmod", MATH, { "x", "y" }, { INT, INT }, INT, true, false, 2 },
	{ "floor", MATH, { "x" }, { NIL }, NIL, true, false, 1 },
	{ "floorf", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "floori", MATH, { "x" }, { FLOAT }, INT, true, false, 1 },
	{ "ceil", MATH, { "x" }, { NIL }, NIL, true, false, 1 },
	{ "ceilf", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "ceili", MATH, { "x" }, { FLOAT }, INT, true, false, 1 },
	{ "round", MATH, { "x" }, { NIL }, NIL, true, false, 1 },
	{ "roundf", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "roundi", MATH, { "x" }, { FLOAT }, INT, true, false, 1 },
	{ "abs", MATH, { "x" }, { NIL }, NIL, true, false, 1 },
	{ "absf", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "absi", MATH, { "x" }, { INT }, INT, true, false, 1 },
	{ "sign", MATH, { "x" }, { NIL }, NIL, true, false, 1 },
	{ "signf", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "signi", MATH, { "x" }, { INT }, INT, true, false, 1 },
	{ "snapped", MATH, { "x", "step" }, { NIL, NIL }, NIL, true, false, 2 },
	{ "snappedf", MATH, { "x", "step" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "snappedi", MATH, { "x", "step" }, { FLOAT, INT }, INT, true, false, 2 },
	{ "pow", MATH, { "base", "exp" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "log", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "exp", MATH, { "x" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "is_nan", MATH, { "x" }, { FLOAT }, BOOL, true, false, 1 },
	{ "is_inf", MATH, { "x" }, { FLOAT }, BOOL, true, false, 1 },
	{ "is_equal_approx", MATH, { "a", "b" }, { FLOAT, FLOAT }, BOOL, true, false, 2 },
	{ "is_zero_approx", MATH, { "x" }, { FLOAT }, BOOL, true, false, 1 },
	{ "is_finite", MATH, { "x" }, { FLOAT }, BOOL, true, false, 1 },
	{ "ease", MATH, { "x", "curve" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "step_decimals", MATH, { "x" }, { FLOAT }, INT, true, false, 1 },
	{ "lerp", MATH, { "from", "to", "weight" }, { NIL, NIL, NIL }, NIL, true, false, 3 },
	{ "lerpf", MATH, { "from", "to", "weight" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "cubic_interpolate", MATH, { "from", "to", "pre", "post", "weight" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 5 },
	{ "cubic_interpolate_angle", MATH, { "from", "to", "pre", "post", "weight" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 5 },
	{ "cubic_interpolate_in_time", MATH, { "from", "to", "pre", "post", "weight", "to_t", "pre_t", "post_t" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 8 },
	{ "cubic_interpolate_angle_in_time", MATH, { "from", "to", "pre", "post", "weight", "to_t", "pre_t", "post_t" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 8 },
	{ "bezier_interpolate", MATH, { "start", "control_1", "control_2", "end", "t" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 5 },
	{ "bezier_derivative", MATH, { "start", "control_1", "control_2", "end", "t" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 5 },
	{ "angle_difference", MATH, { "from", "to" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "lerp_angle", MATH, { "from", "to", "weight" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "inverse_lerp", MATH, { "from", "to", "weight" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "remap", MATH, { "value", "istart", "istop", "ostart", "ostop" }, { FLOAT, FLOAT, FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 5 },
	{ "smoothstep", MATH, { "from", "to", "x" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "move_toward", MATH, { "from", "to", "delta" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "rotate_toward", MATH, { "from", "to", "delta" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "deg_to_rad", MATH, { "deg" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "rad_to_deg", MATH, { "rad" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "linear_to_db", MATH, { "lin" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "db_to_linear", MATH, { "db" }, { FLOAT }, FLOAT, true, false, 1 },
	{ "wrap", MATH, { "value", "min", "max" }, { NIL, NIL, NIL }, NIL, true, false, 3 },
	{ "wrapi", MATH, { "value", "min", "max" }, { INT, INT, INT }, INT, true, false, 3 },
	{ "wrapf", MATH, { "value", "min", "max" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "max", MATH, {}, {}, NIL, true, true, 2 },
	{ "maxi", MATH, { "a", "b" }, { INT, INT }, INT, true, false, 2 },
	{ "maxf", MATH, { "a", "b" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "min", MATH, {}, {}, NIL, true, true, 2 },
	{ "mini", MATH, { "a", "b" }, { INT, INT }, INT, true, false, 2 },
	{ "minf", MATH, { "a", "b" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "clamp", MATH, { "value", "min", "max" }, { NIL, NIL, NIL }, NIL, true, false, 3 },
	{ "clampi", MATH, { "value", "min", "max" }, { INT, INT, INT }, INT, true, false, 3 },
	{ "clampf", MATH, { "value", "min", "max" }, { FLOAT, FLOAT, FLOAT }, FLOAT, true, false, 3 },
	{ "nearest_po2", MATH, { "value" }, { INT }, INT, true, false, 1 },
	{ "pingpong", MATH, { "value", "length" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "randomize", RANDOM, {}, {}, NIL, false, false, 0 },
	{ "randi", RANDOM, {}, {}, INT, true, false, 0 },
	{ "randf", RANDOM, {}, {}, FLOAT, true, false, 0 },
	{ "randi_range", RANDOM, { "from", "to" }, { INT, INT }, INT, true, false, 2 },
	{ "randf_range", RANDOM, { "from", "to" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "randfn", RANDOM, { "mean", "deviation" }, { FLOAT, FLOAT }, FLOAT, true, false, 2 },
	{ "seed", RANDOM, { "base" }, { INT }, NIL, false, false, 1 },
	{ "rand_from_seed", RANDOM, { "seed" }, { INT }, PACKED_INT64_ARRAY, true, false, 1 },
	{ "weakref", GENERAL, { "obj" }, { NIL }, NIL, true, false, 1 },
	{ "typeof", GENERAL, { "variable" }, { NIL }, INT, true, false, 1 },
	{ "type_convert", GENERAL, { "variant", "type" }, { NIL, INT }, NIL, true, false, 2 },
	{ "str", GENERAL, {}, {}, STRING, true, true, 1 },
	{ "error_string", GENERAL, { "error" }, { INT }, STRING, true, false, 1 },
	{ "type_string", GENERAL, { "type" }, { INT }, STRING, true, false, 1 },
	{ "print", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "print_rich", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "printerr", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "printt", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "prints", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "printraw", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "print_verbose", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "push_error", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "push_warning", GENERAL, {}, {}, NIL, false, true, 1 },
	{ "var_to_str", GENERAL, { "variable" }, { NIL }, STRING, true, false, 1 },
	{ "str_to_var", GENERAL, { "string" }, { STRING }, NIL, true, false, 1 },
	{ "var_to_bytes", GENERAL, { "variable" }, { NIL }, PACKED_BYTE_ARRAY, true, false, 1 },
	{ "bytes_to_var", GENERAL, { "bytes" }, { PACKED_BYTE_ARRAY }, NIL, true, false, 1 },
	{ "var_to_bytes_with_objects", GENERAL, { "variable" }, { NIL }, PACKED_BYTE_ARRAY, true, false, 1 },
	{ "bytes_to_var_with_objects", GENERAL, { "bytes" }, { PACKED_BYTE_ARRAY }, NIL, true, false, 1 },
	{ "hash", GENERAL, { "variable" }, { NIL }, INT, true, false, 1 },
	{ "instance_from_id", GENERAL, { "instance_id" }, { INT }, OBJECT, true, false, 1 },
	{ "is_instance_id_valid", GENERAL, { "id" }, { INT }, BOOL, true, false, 1 },
	{ "is_instance_valid", GENERAL, { "instance" }, { NIL }, BOOL, true, false, 1 },
	{ "rid_allocate_id", GENERAL, {}, {}, INT, true, false, 0 },
	{ "rid_from_int64", GENERAL, { "base" }, { INT }, RID, true, false, 1 },
	{ "is_same", GENERAL, { "a", "b" }, { NIL, NIL }, BOOL, true, false, 2 },
};

uint32_t rotate_left(uint32_t p_value, int p_bits) {
	return (p_value << p_bits) | (p_value >> (32 - p_bits));
}

// One block step of the 32-bit MurmurHash3.
uint32_t murmur_mix(uint32_t p_hash, uint32_t p_block) {
	p_block *= 0xCC9E2D51u;
	p_block = rotate_left(p_block, 15);
	p_block *= 0x1B873593u;
	p_hash ^= p_block;
	p_hash = rotate_left(p_hash, 13);
	return p_hash * 5 + 0xE6546B64u;
}

uint32_t expected_signature_hash(const UtilitySignatureRow &p_row) {
	uint32_t hash = 0x7F07C65u;
	hash = murmur_mix(hash, p_row.vararg ? 1 : 0);
	hash = murmur_mix(hash, p_row.returns_value ? 1 : 0);
	if (p_row.returns_value) {
		hash = murmur_mix(hash, uint32_t(p_row.return_type));
	}
	hash = murmur_mix(hash, uint32_t(p_row.argcount));
	for (int i = 0; i < p_row.argcount; i++) {
		hash = murmur_mix(hash, p_row.vararg ? uint32_t(NIL) : uint32_t(p_row.argument_types[i]));
	}
	hash ^= hash >> 16;
	hash *= 0x85EBCA6Bu;
	hash ^= hash >> 13;
	hash *= 0xC2B2AE35u;
	hash ^= hash >> 16;
	return hash;
}

TEST(VariantUtilitySignatures, FixtureIsComplete) {
	ASSERT_EQ(UTILITY_SIGNATURES.size(), 114u);
	for (const UtilitySignatureRow &row : UTILITY_SIGNATURES) {
		if (!row.vararg) {
			EXPECT_EQ(int(row.argnames.size()), row.argcount) << row.name;
			EXPECT_EQ(row.argnames.size(), row.argument_types.size()) << row.name;
		}
	}
}

TEST(VariantUtilitySignatures, RegistersTheFunctionsInOrder) {
	List<StringName> names;
	Variant::get_utility_function_list(&names);
	std::vector<std::string> registered;
	for (const StringName &name : names) {
		registered.push_back(text_of(name));
	}
	std::vector<std::string> expected;
	for (const UtilitySignatureRow &row : UTILITY_SIGNATURES) {
		expected.push_back(row.name);
	}
	EXPECT_EQ(registered, expected);
}

TEST(VariantUtilitySignatures, EachRecordMatchesItsSignature) {
	for (const UtilitySignatureRow &row : UTILITY_SIGNATURES) {
		const StringName name(row.name);
		ASSERT_TRUE(Variant::has_utility_function(name)) << row.name;
		EXPECT_EQ(Variant::get_utility_function_category(name), row.category) << row.name;
		EXPECT_EQ(Variant::get_utility_function_argument_count(name), row.argcount) << row.name;
		EXPECT_EQ(Variant::is_utility_function_vararg(name), row.vararg) << row.name;
		EXPECT_EQ(Variant::has_utility_function_return_value(name), row.returns_value) << row.name;
		EXPECT_EQ(Variant::get_utility_function_return_type(name), row.return_type) << row.name;
		for (int i = 0; i < row.argcount; i++) {
			const Variant::Type type = row.vararg ? NIL : row.argument_types[i];
			EXPECT_EQ(Variant::get_utility_function_argument_type(name, i), type) << row.name << " " << i;
		}
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, row.argcount), NIL) << row.name;
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, -1), NIL) << row.name;
		EXPECT_NE(Variant::get_validated_utility_function(name), nullptr) << row.name;
		EXPECT_NE(Variant::get_ptr_utility_function(name), nullptr) << row.name;
	}
}

TEST(VariantUtilitySignatures, MethodInfoDescribesEachFunction) {
	for (const UtilitySignatureRow &row : UTILITY_SIGNATURES) {
		const MethodInfo info = Variant::get_utility_function_info(StringName(row.name));
		EXPECT_EQ(text_of(info.name), row.name);
		EXPECT_EQ(info.flags, uint32_t(row.vararg ? METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG : METHOD_FLAG_NORMAL))
				<< row.name;
		EXPECT_EQ(info.return_val.type, row.return_type) << row.name;
		const bool variant_result = row.returns_value && row.return_type == NIL;
		EXPECT_EQ(info.return_val.usage,
				uint32_t(variant_result ? PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT : PROPERTY_USAGE_DEFAULT))
				<< row.name;
		ASSERT_EQ(info.arguments.size(), int(row.argnames.size())) << row.name;
		for (int i = 0; i < info.arguments.size(); i++) {
			EXPECT_EQ(text_of(info.arguments[i].name), row.argnames[i]) << row.name;
			EXPECT_EQ(info.arguments[i].type, row.argument_types[i]) << row.name;
			EXPECT_EQ(info.arguments[i].usage, uint32_t(PROPERTY_USAGE_DEFAULT)) << row.name;
		}
	}
}

// The hash is recomputed here from the row alone; the published values pin the reference itself.
TEST(VariantUtilitySignatures, SignatureHashesFollowTheShape) {
	const struct {
		const char *name;
		uint32_t hash;
	} published[] = {
		{ "sin", 2140049587u },
		{ "atan2", 92296394u },
		{ "print", 2648703342u },
		{ "randomize", 1691721052u },
		{ "max", 3896050336u },
	};
	for (const auto &p : published) {
		for (const UtilitySignatureRow &row : UTILITY_SIGNATURES) {
			if (std::string(row.name) == p.name) {
				EXPECT_EQ(expected_signature_hash(row), p.hash) << p.name;
			}
		}
	}
	for (const UtilitySignatureRow &row : UTILITY_SIGNATURES) {
		EXPECT_EQ(Variant::get_utility_function_hash(StringName(row.name)), expected_signature_hash(row)) << row.name;
	}
}

} // namespace variant_utility_signatures_test

// The utility function registry: registration, the call by name, the three entry points and the
// descriptions of each function.
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3i.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant_utility.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Every function this build registers, in registration order. The serialisation functions other
// than hash, and rid_allocate_id, wait for the subsystems they need.
const std::vector<std::string> MATH_NAMES = {
	"sin", "cos", "tan", "sinh", "cosh", "tanh", "asin", "acos", "atan", "atan2", "asinh", "acosh", "atanh", "sqrt",
	"fmod", "fposmod", "posmod", "floor", "floorf", "floori", "ceil", "ceilf", "ceili", "round", "roundf", "roundi",
	"abs", "absf", "absi", "sign", "signf", "signi", "snapped", "snappedf", "snappedi", "pow", "log", "exp",
	"is_nan", "is_inf", "is_equal_approx", "is_zero_approx", "is_finite", "ease", "step_decimals", "lerp", "lerpf",
	"cubic_interpolate", "cubic_interpolate_angle", "cubic_interpolate_in_time", "cubic_interpolate_angle_in_time",
	"bezier_interpolate", "bezier_derivative", "angle_difference", "lerp_angle", "inverse_lerp", "remap",
	"smoothstep", "move_toward", "rotate_toward", "deg_to_rad", "rad_to_deg", "linear_to_db", "db_to_linear",
	"wrap", "wrapi", "wrapf", "max", "maxi", "maxf", "min", "mini", "minf", "clamp", "clampi", "clampf",
	"nearest_po2", "pingpong"
};
const std::vector<std::string> RANDOM_NAMES = { "randomize", "randi", "randf", "randi_range", "randf_range",
	"randfn", "seed", "rand_from_seed" };
const std::vector<std::string> GENERAL_NAMES = { "weakref", "typeof", "type_convert", "str", "error_string",
	"type_string", "print", "print_rich", "printerr", "printt", "prints", "printraw", "print_verbose", "push_error",
	"push_warning", "var_to_str", "str_to_var", "var_to_bytes", "bytes_to_var", "var_to_bytes_with_objects",
	"bytes_to_var_with_objects", "hash", "instance_from_id", "is_instance_id_valid", "is_instance_valid", "rid_allocate_id",
	"rid_from_int64",
	"is_same" };

std::vector<std::string> registered_names() {
	List<StringName> names;
	Variant::get_utility_function_list(&names);
	std::vector<std::string> texts;
	for (const StringName &name : names) {
		texts.push_back(text_of(name));
	}
	return texts;
}

std::vector<std::string> all_names() {
	std::vector<std::string> names = MATH_NAMES;
	names.insert(names.end(), RANDOM_NAMES.begin(), RANDOM_NAMES.end());
	names.insert(names.end(), GENERAL_NAMES.begin(), GENERAL_NAMES.end());
	return names;
}

TEST(VariantUtilityRegistry, RegistersEveryFunctionInOrderWithItsCategory) {
	EXPECT_EQ(MATH_NAMES.size(), 78u);
	EXPECT_EQ(registered_names(), all_names());
	EXPECT_EQ(Variant::get_utility_function_count(), int(all_names().size()));

	const struct {
		const std::vector<std::string> *names;
		Variant::UtilityFunctionCategory category;
	} groups[] = {
		{ &MATH_NAMES, Variant::CATEGORY_MATH },
		{ &RANDOM_NAMES, Variant::CATEGORY_RANDOM },
		{ &GENERAL_NAMES, Variant::CATEGORY_GENERAL },
	};
	for (const auto &group : groups) {
		for (const std::string &name : *group.names) {
			EXPECT_EQ(Variant::get_utility_function_category(StringName(name.c_str())), group.category) << name;
		}
	}
}

TEST(VariantUtilityRegistry, DropsTheLeadingUnderscoreOfADeclaredName) {
	EXPECT_TRUE(Variant::has_utility_function(StringName("typeof")));
	EXPECT_FALSE(Variant::has_utility_function(StringName("_typeof")));
	EXPECT_EQ(utility("typeof", { 1.5 }), Variant(int64_t(Variant::FLOAT)));
}

TEST(VariantUtilityRegistry, UnknownNamesGetTheNeutralAnswers) {
	const StringName name("no_such_function");
	EXPECT_FALSE(Variant::has_utility_function(name));
	EXPECT_EQ(Variant::get_validated_utility_function(name), nullptr);
	EXPECT_EQ(Variant::get_ptr_utility_function(name), nullptr);
	EXPECT_EQ(Variant::get_utility_function_category(name), Variant::CATEGORY_MATH);
	EXPECT_EQ(Variant::get_utility_function_argument_count(name), 0);
	EXPECT_EQ(Variant::get_utility_function_argument_type(name, 0), Variant::NIL);
	EXPECT_FALSE(Variant::has_utility_function_return_value(name));
	EXPECT_EQ(Variant::get_utility_function_return_type(name), Variant::NIL);
	EXPECT_FALSE(Variant::is_utility_function_vararg(name));

	const MethodInfo info = Variant::get_utility_function_info(name);
	EXPECT_EQ(text_of(info.name), "");
	EXPECT_EQ(info.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(info.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_TRUE(info.arguments.is_empty());

	ReportCapture capture;
	EXPECT_EQ(Variant::get_utility_function_hash(name), 0u);
	EXPECT_EQ(capture.only().error, "Parameter \"bfi\" is null.");
	EXPECT_EQ(capture.only().function, "get_utility_function_hash");
	EXPECT_EQ(capture.only().file, "core/variant/variant_utility");
}

TEST(VariantUtilityRegistry, DescribesArgumentsResultsAndVariadicFunctions) {
	const std::set<std::string> variadic = { "max", "min", "str", "print", "print_rich", "printerr", "printt",
		"prints", "printraw", "print_verbose", "push_error", "push_warning" };
	const std::set<std::string> without_result = { "randomize", "seed", "print", "print_rich", "printerr",
		"printt", "prints", "printraw", "print_verbose", "push_error", "push_warning" };
	for (const std::string &text : all_names()) {
		const StringName name(text.c_str());
		EXPECT_EQ(Variant::is_utility_function_vararg(name), variadic.count(text) == 1) << text;
		EXPECT_EQ(Variant::has_utility_function_return_value(name), without_result.count(text) == 0) << text;
		// A fixed signature names each argument; a variadic one names none.
		const MethodInfo info = Variant::get_utility_function_info(name);
		EXPECT_EQ(info.arguments.size(), variadic.count(text) ? 0 : Variant::get_utility_function_argument_count(name))
				<< text;
	}

	const struct {
		const char *name;
		int argcount;
		std::vector<Variant::Type> argument_types;
		Variant::Type return_type;
	} cases[] = {
		{ "sin", 1, { Variant::FLOAT }, Variant::FLOAT },
		{ "atan2", 2, { Variant::FLOAT, Variant::FLOAT }, Variant::FLOAT },
		{ "posmod", 2, { Variant::INT, Variant::INT }, Variant::INT },
		{ "floor", 1, { Variant::NIL }, Variant::NIL },
		{ "snappedi", 2, { Variant::FLOAT, Variant::INT }, Variant::INT },
		{ "is_nan", 1, { Variant::FLOAT }, Variant::BOOL },
		{ "lerp", 3, { Variant::NIL, Variant::NIL, Variant::NIL }, Variant::NIL },
		{ "cubic_interpolate_in_time", 8, std::vector<Variant::Type>(8, Variant::FLOAT), Variant::FLOAT },
		{ "max", 2, { Variant::NIL, Variant::NIL }, Variant::NIL },
		{ "randomize", 0, {}, Variant::NIL },
		{ "rand_from_seed", 1, { Variant::INT }, Variant::PACKED_INT64_ARRAY },
		{ "type_convert", 2, { Variant::NIL, Variant::INT }, Variant::NIL },
		{ "str", 1, { Variant::NIL }, Variant::STRING },
		{ "print", 1, { Variant::NIL }, Variant::NIL },
		{ "instance_from_id", 1, { Variant::INT }, Variant::OBJECT },
		{ "rid_from_int64", 1, { Variant::INT }, Variant::RID },
		{ "is_same", 2, { Variant::NIL, Variant::NIL }, Variant::BOOL },
	};
	for (const auto &c : cases) {
		const StringName name(c.name);
		EXPECT_EQ(Variant::get_utility_function_argument_count(name), c.argcount) << c.name;
		EXPECT_EQ(Variant::get_utility_function_return_type(name), c.return_type) << c.name;
		for (int i = 0; i < int(c.argument_types.size()); i++) {
			EXPECT_EQ(Variant::get_utility_function_argument_type(name, i), c.argument_types[i]) << c.name << " " << i;
		}
		// Past either end there is no argument, so no type.
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, c.argcount), Variant::NIL) << c.name;
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, -1), Variant::NIL) << c.name;
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, 1000), Variant::NIL) << c.name;
	}
}

TEST(VariantUtilityRegistry, MethodInfoTellsAVariantResultFromNoResult) {
	const MethodInfo print = Variant::get_utility_function_info(StringName("print"));
	EXPECT_EQ(text_of(print.name), "print");
	EXPECT_TRUE(print.arguments.is_empty());
	EXPECT_EQ(print.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG));
	EXPECT_EQ(print.return_val.type, Variant::NIL);
	EXPECT_EQ(print.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));

	const MethodInfo max = Variant::get_utility_function_info(StringName("max"));
	EXPECT_EQ(max.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG));
	EXPECT_EQ(max.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));

	const MethodInfo atan2 = Variant::get_utility_function_info(StringName("atan2"));
	EXPECT_EQ(atan2.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(atan2.return_val.type, Variant::FLOAT);
	ASSERT_EQ(atan2.arguments.size(), 2);
	EXPECT_EQ(text_of(atan2.arguments[0].name), "y");
	EXPECT_EQ(text_of(atan2.arguments[1].name), "x");
	EXPECT_EQ(atan2.arguments[0].type, Variant::FLOAT);
	EXPECT_EQ(atan2.arguments[1].type, Variant::FLOAT);
	EXPECT_EQ(atan2.arguments[1].usage, uint32_t(PROPERTY_USAGE_DEFAULT));

	// A Variant argument is NIL without the nil-is-variant mark; only results carry it.
	const MethodInfo clamp = Variant::get_utility_function_info(StringName("clamp"));
	ASSERT_EQ(clamp.arguments.size(), 3);
	EXPECT_EQ(clamp.arguments[0].type, Variant::NIL);
	EXPECT_EQ(clamp.arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT));

	const MethodInfo randomize = Variant::get_utility_function_info(StringName("randomize"));
	EXPECT_EQ(randomize.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(randomize.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_TRUE(randomize.arguments.is_empty());
}

TEST(VariantUtilityRegistry, SignatureHashesDependOnTheShapeOnly) {
	const struct {
		const char *name;
		uint32_t hash;
	} cases[] = {
		{ "sin", 2140049587u },
		{ "atan2", 92296394u },
		{ "print", 2648703342u },
		{ "randomize", 1691721052u },
		{ "max", 3896050336u },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Variant::get_utility_function_hash(StringName(c.name)), c.hash) << c.name;
	}
	EXPECT_EQ(Variant::get_utility_function_hash(StringName("cos")),
			Variant::get_utility_function_hash(StringName("sin")));
	EXPECT_NE(Variant::get_utility_function_hash(StringName("min")),
			Variant::get_utility_function_hash(StringName("mini")));
}

TEST(VariantUtilityCall, RefusesUnknownNamesAndWrongCountsWithoutCalling) {
	CallableCallError preset;
	preset.error = CallableCallError::CALL_OK;
	preset.argument = 7;
	preset.expected = 9;
	const Variant untouched("untouched");

	const UtilityCallResult unknown = call_utility("no_such_function", { 1 }, preset, untouched);
	EXPECT_EQ(unknown.error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(unknown.error.argument, 0);
	EXPECT_EQ(unknown.error.expected, 0);
	EXPECT_EQ(unknown.value, untouched);

	const struct {
		const char *name;
		std::vector<Variant> args;
		CallableCallError::Error error;
		int expected;
	} cases[] = {
		{ "sin", {}, CallableCallError::CALL_TOO_FEW_ARGS, 1 },
		{ "sin", { 1.0, 2.0 }, CallableCallError::CALL_TOO_MANY_ARGS, 1 },
		{ "atan2", { 1.0 }, CallableCallError::CALL_TOO_FEW_ARGS, 2 },
		{ "randomize", { 1 }, CallableCallError::CALL_TOO_MANY_ARGS, 0 },
		{ "cubic_interpolate_in_time", { 1, 2, 3, 4, 5, 6, 7 }, CallableCallError::CALL_TOO_FEW_ARGS, 8 },
	};
	for (const auto &c : cases) {
		const UtilityCallResult result = call_utility(c.name, c.args, preset, untouched);
		EXPECT_EQ(result.error.error, c.error) << c.name;
		EXPECT_EQ(result.error.expected, c.expected) << c.name;
		EXPECT_EQ(result.error.argument, 7) << c.name;
		EXPECT_EQ(result.value, untouched) << c.name;
	}
}

TEST(VariantUtilityCall, VariadicFunctionsReceiveAnyCount) {
	// The registry lets one argument through to max, whose own check then asks for two.
	const UtilityCallResult max = call_utility("max", { 1 });
	EXPECT_EQ(max.error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(max.error.expected, 2);
	EXPECT_EQ(utility("str", { "a", 1, 2.5, true }), Variant("a12.5true"));
}

double sine(double p_x) {
	volatile double x = p_x;
	return std::sin(x);
}

TEST(VariantUtilityCall, TypedBodiesConvertWhatTheyAreGiven) {
	const UtilityCallResult from_vector = call_utility("sin", { Vector2(1, 2) });
	EXPECT_EQ(from_vector.error.error, CallableCallError::CALL_OK);
	EXPECT_SAME_VALUE(from_vector.value, Variant(0.0));
	EXPECT_SAME_VALUE(utility("sin", { "1.5" }), Variant(sine(1.5)));
	EXPECT_SAME_VALUE(utility("sin", { true }), Variant(sine(1.0)));
	EXPECT_SAME_VALUE(utility("absi", { -3.9 }), Variant(int64_t(3)));
}

// The three entry points of a function compute the same value, failures included.
TEST(VariantUtilityCall, TheThreeEntryPointsAgree) {
	const struct {
		const char *name;
		std::vector<Variant> args;
	} cases[] = {
		{ "sin", { 0.5 } },
		{ "atan2", { 1.0, -2.0 } },
		{ "asin", { 3 } },
		{ "posmod", { -7, 3 } },
		{ "floor", { Vector2(1.5, -1.5) } },
		{ "floor", { true } },
		{ "roundi", { "-2.5" } },
		{ "abs", { Vector3i(-1, 2, -3) } },
		{ "sign", { -0.0 } },
		{ "snapped", { 7, 2.5 } },
		{ "snapped", { Vector2(1, 1), 0.5 } },
		{ "snapped", { 1, "x" } },
		{ "snappedi", { 2.7, 0 } },
		{ "is_equal_approx", { 1000000.0, 1000010.0 } },
		{ "step_decimals", { 0.05 } },
		{ "lerp", { Color(0, 0, 0, 0), Color(1, 1, 1, 1), 0.5 } },
		{ "lerp", { 0, 10.0, 0.5 } },
		{ "cubic_interpolate_angle_in_time", { 1, 3, 10, 20, 0.7, 0, -1, 2 } },
		{ "smoothstep", { 1, 0, 0.25 } },
		{ "wrap", { 5, 0, 3.0 } },
		{ "wrap", { "a", 0, 3 } },
		{ "max", { 1, 3, 2.5 } },
		{ "min", { 1 } },
		{ "clamp", { 5, 10, 0 } },
		{ "nearest_po2", { 1025 } },
		{ "typeof", { Array() } },
		{ "type_convert", { "42", int64_t(Variant::INT) } },
		{ "weakref", { 5 } },
		{ "str", { "ab", 1, Variant() } },
		{ "str", {} },
		{ "error_string", { 48 } },
		{ "hash", { "text" } },
		{ "is_instance_valid", { 1 } },
		{ "rid_from_int64", { -1 } },
		{ "is_same", { 1, 1.0 } },
		{ "rand_from_seed", { 12345 } },
	};
	for (const auto &c : cases) {
		const Variant checked = call_utility(c.name, c.args).value;
		EXPECT_SAME_VALUE(call_utility_validated(c.name, c.args), checked) << c.name;
		EXPECT_SAME_VALUE(call_utility_ptr(c.name, c.args), checked) << c.name;
	}
}

TEST(VariantUtilityCall, FunctionsWithoutResultLeaveTheResultAlone) {
	testing::internal::CaptureStdout();
	const UtilityCallResult printed = call_utility("printraw", { "" }, CallableCallError(), Variant("kept"));
	testing::internal::GetCapturedStdout();
	EXPECT_EQ(printed.value, Variant("kept"));
	const UtilityCallResult seeded = call_utility("seed", { 1 }, CallableCallError(), Variant("kept"));
	EXPECT_EQ(seeded.value, Variant("kept"));
}

// Registration refuses a second use of a name and a fixed signature whose names do not match it.
class VariantUtilityRegistration : public testing::Test {
protected:
	// The table is shared by the whole program: put back exactly what start-up registered.
	void TearDown() override {
		Variant::unregister_utility_functions();
		Variant::register_utility_functions();
	}
};

double probe(double p_value) {
	return p_value;
}

TEST_F(VariantUtilityRegistration, ClearsAndRegistersAgain) {
	Variant::unregister_utility_functions();
	EXPECT_EQ(Variant::get_utility_function_count(), 0);
	for (const std::string &name : all_names()) {
		EXPECT_FALSE(Variant::has_utility_function(StringName(name.c_str()))) << name;
	}
	Variant::register_utility_functions();
	EXPECT_EQ(registered_names(), all_names());
	EXPECT_SAME_VALUE(utility("sqrt", { 4.0 }), Variant(2.0));
}

TEST_F(VariantUtilityRegistration, RefusesANameTwice) {
	ReportCapture capture;
	register_typed_utility<probe>("sin", { "x" }, Variant::CATEGORY_GENERAL);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"utility_function_table.has(sname)\" is true.");
	EXPECT_EQ(capture.only().function, "register_utility_function");
	EXPECT_EQ(capture.only().file, "core/variant/variant_utility");
	// The first registration stays.
	EXPECT_EQ(Variant::get_utility_function_category(StringName("sin")), Variant::CATEGORY_MATH);
	EXPECT_EQ(registered_names(), all_names());
}

TEST_F(VariantUtilityRegistration, RefusesArgumentNamesThatDoNotMatchTheCount) {
	ReportCapture capture;
	register_typed_utility<probe>("_probe", { "x", "y" }, Variant::CATEGORY_MATH);
	EXPECT_EQ(capture.only().error, "Condition \"argnames.size() != bfi.argcount\" is true.");
	EXPECT_EQ(capture.only().message, "Wrong number of arguments binding utility function: 'probe'.");
	EXPECT_FALSE(Variant::has_utility_function(StringName("probe")));
	EXPECT_EQ(registered_names(), all_names());

	capture.clear();
	register_typed_utility<probe>("_probe", { "x" }, Variant::CATEGORY_MATH);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(Variant::has_utility_function(StringName("probe")));
	EXPECT_EQ(registered_names().back(), "probe");
}

} // namespace

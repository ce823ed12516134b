// The general utility functions: random numbers, weak references, types and conversion, text,
// printing and error pushing, hashing, object ids and identity.
#include "core/core_globals.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Random numbers. Each test seeds the shared generator first, so that draws made elsewhere do not matter.

TEST(VariantUtilityRandom, SeedFixesTheSequenceAndMatchesRandFromSeed) {
	for (const int64_t seed : { int64_t(0), int64_t(12345), int64_t(-1), INT64_MIN }) {
		const PackedInt64Array drawn = PackedInt64Array(utility("rand_from_seed", { seed }));
		ASSERT_EQ(drawn.size(), 2);
		EXPECT_GE(drawn[0], 0) << seed;
		EXPECT_LE(drawn[0], int64_t(UINT32_MAX)) << seed;
		EXPECT_EQ(drawn[1], seed);

		utility("seed", { seed });
		const int64_t first = int64_t(utility("randi", {}));
		EXPECT_EQ(first, drawn[0]) << seed;
		const double second = double(utility("randf", {}));
		utility("seed", { seed });
		EXPECT_EQ(int64_t(utility("randi", {})), first) << seed;
		EXPECT_EQ(double(utility("randf", {})), second) << seed;
	}
	// rand_from_seed leaves the shared generator where it was.
	utility("seed", { 99 });
	const Variant expected = utility("randi", {});
	utility("seed", { 99 });
	utility("rand_from_seed", { 5 });
	EXPECT_EQ(utility("randi", {}), expected);
}

TEST(VariantUtilityRandom, DrawsStayInTheirRanges) {
	utility("seed", { 7 });
	for (int i = 0; i < 2000; i++) {
		const int64_t integer = int64_t(utility("randi", {}));
		EXPECT_GE(integer, 0);
		EXPECT_LE(integer, int64_t(UINT32_MAX));
		const double unit = double(utility("randf", {}));
		EXPECT_GE(unit, 0.0);
		EXPECT_LE(unit, 1.0);
		const int64_t ranged = int64_t(utility("randi_range", { 10, 1 }));
		EXPECT_GE(ranged, 1);
		EXPECT_LE(ranged, 10);
		const double between = double(utility("randf_range", { 1.0, 0.0 }));
		EXPECT_GE(between, 0.0);
		EXPECT_LE(between, 1.0);
		const int64_t whole = int64_t(utility("randi_range", { INT32_MIN, INT32_MAX }));
		EXPECT_GE(whole, INT32_MIN);
		EXPECT_LE(whole, INT32_MAX);
		// The cosine branch with its floor on u1 never goes beyond about 4.7985 deviations.
		EXPECT_LE(std::fabs(double(utility("randfn", { 0.0, 1.0 }))), 4.7986);
	}
	EXPECT_EQ(utility("randfn", { 3.5, 0.0 }), Variant(3.5));
}

TEST(VariantUtilityRandom, EqualBoundsDrawNothingForIntegers) {
	utility("seed", { 42 });
	const Variant next = utility("randi", {});

	utility("seed", { 42 });
	EXPECT_SAME_VALUE(utility("randi_range", { 5, 5 }), Variant(int64_t(5)));
	// Bounds wrap to 32 bits: 4294967296 is 0.
	EXPECT_SAME_VALUE(utility("randi_range", { 0, int64_t(4294967296) }), Variant(int64_t(0)));
	EXPECT_EQ(utility("randi", {}), next);

	// A float range always draws, even an empty one.
	utility("seed", { 42 });
	EXPECT_SAME_VALUE(utility("randf_range", { 2.0, 2.0 }), Variant(2.0));
	EXPECT_NE(utility("randi", {}), next);
}

TEST(VariantUtilityRandom, RandfIsTheOutputScaledInSinglePrecision) {
	utility("seed", { 3 });
	const uint32_t output = uint32_t(int64_t(utility("randi", {})));
	utility("seed", { 3 });
	EXPECT_SAME_VALUE(utility("randf", {}), Variant(double(float(output) * 2.3283064e-10f)));
}

// Weak references.

TEST(VariantUtilityTypes, WeakrefNamesAnObjectWithoutKeepingIt) {
	const Variant empty = utility("weakref", { Variant() });
	ASSERT_EQ(empty.get_type(), Variant::OBJECT);
	WeakRef *empty_ref = Object::cast_to<WeakRef>(empty.get_validated_object());
	ASSERT_NE(empty_ref, nullptr);
	EXPECT_EQ(empty_ref->get_ref(), Variant());

	Object *object = memnew<Object>();
	const Variant weak = utility("weakref", { Variant(object) });
	WeakRef *weak_ref = Object::cast_to<WeakRef>(weak.get_validated_object());
	ASSERT_NE(weak_ref, nullptr);
	EXPECT_EQ(weak_ref->get_ref().get_validated_object(), object);
	const Variant held(object);
	memdelete(object);
	EXPECT_EQ(weak_ref->get_ref(), Variant());
	// A freed object gives an empty weak reference, not nil.
	const Variant of_freed = utility("weakref", { held });
	ASSERT_NE(Object::cast_to<WeakRef>(of_freed.get_validated_object()), nullptr);
	EXPECT_EQ(Object::cast_to<WeakRef>(of_freed.get_validated_object())->get_ref(), Variant());

	Variant counted;
	{
		Ref<RefCounted> reference;
		reference.instantiate();
		counted = Variant(reference);
	}
	const Variant weak_counted = utility("weakref", { counted });
	WeakRef *weak_counted_ref = Object::cast_to<WeakRef>(weak_counted.get_validated_object());
	ASSERT_NE(weak_counted_ref, nullptr);
	EXPECT_EQ(weak_counted_ref->get_ref(), counted);
	// The weak reference holds no count: dropping the last value frees the object.
	counted = Variant();
	EXPECT_EQ(weak_counted_ref->get_ref(), Variant());
}

TEST(VariantUtilityTypes, WeakrefRefusesOtherTypesInTheCheckedCallOnly) {
	const UtilityCallResult refused = call_utility("weakref", { 5 });
	EXPECT_EQ(refused.error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(refused.error.argument, 0);
	EXPECT_EQ(refused.error.expected, Variant::OBJECT);
	EXPECT_EQ(refused.value, Variant());
	EXPECT_EQ(call_utility_validated("weakref", { 5 }), Variant());
	EXPECT_EQ(call_utility_ptr("weakref", { "x" }), Variant());
}

TEST(VariantUtilityTypes, TypeofReadsOnlyTheStoredType) {
	const struct {
		Variant value;
		int64_t type;
	} cases[] = {
		{ Variant(), 0 },
		{ Variant(1), 2 },
		{ Variant(1.0), 3 },
		{ Variant("a"), 4 },
		{ Variant(PackedInt64Array()), 31 },
	};
	for (const auto &c : cases) {
		expect_utility_value("typeof", { c.value }, Variant(c.type));
	}
	Object *object = memnew<Object>();
	const Variant held(object);
	memdelete(object);
	expect_utility_value("typeof", { held }, Variant(int64_t(Variant::OBJECT)));
}

TEST(VariantUtilityTypes, TypeConvertUsesTheValueConversions) {
	const struct {
		Variant value;
		int64_t type;
		Variant expected;
	} cases[] = {
		{ Variant(5), Variant::NIL, Variant() },
		{ Variant("false"), Variant::BOOL, Variant(true) },
		{ Variant(""), Variant::BOOL, Variant(false) },
		{ Variant(0.0), Variant::BOOL, Variant(false) },
		{ Variant(3.9), Variant::INT, Variant(int64_t(3)) },
		{ Variant(-3.9), Variant::INT, Variant(int64_t(-3)) },
		{ Variant("42"), Variant::INT, Variant(int64_t(42)) },
		{ Variant(array_of({ 1 })), Variant::INT, Variant(int64_t(0)) },
		{ Variant(2), Variant::FLOAT, Variant(2.0) },
		{ Variant(12), Variant::STRING, Variant("12") },
		{ Variant(Vector2i(1, 2)), Variant::VECTOR2, Variant(Vector2(1, 2)) },
		{ Variant("abc"), Variant::STRING_NAME, Variant(StringName("abc")) },
		{ Variant(1), Variant::PACKED_INT64_ARRAY, Variant(PackedInt64Array()) },
		// Only the low 32 bits of the type count.
		{ Variant(7), int64_t(4294967300), Variant("7") },
		// Numbers beyond the types give the value back unchanged.
		{ Variant(7), 40, Variant(7) },
		{ Variant(7), -1, Variant(7) },
	};
	for (const auto &c : cases) {
		expect_utility_value("type_convert", { c.value, c.type }, c.expected);
	}

	const Variant object_of_int = utility("type_convert", { 5, int64_t(Variant::OBJECT) });
	EXPECT_EQ(object_of_int.get_type(), Variant::OBJECT);
	EXPECT_EQ(object_of_int.get_validated_object(), nullptr);

	// Containers are shared, not copied.
	Array array;
	Array converted = Array(utility("type_convert", { array, int64_t(Variant::ARRAY) }));
	converted.push_back(1);
	EXPECT_EQ(array.size(), 1);
}

TEST(VariantUtilityTypes, TypeConvertToTypeMaxReports) {
	ReportCapture capture;
	EXPECT_SAME_VALUE(utility("type_convert", { 7, int64_t(Variant::VARIANT_MAX) }), Variant(7));
	EXPECT_EQ(capture.only().error,
			"Invalid type argument to type_convert(), use the TYPE_* constants. Returning the unconverted Variant.");
	EXPECT_EQ(capture.only().function, "type_convert");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_ERROR);
	capture.clear();
	utility("type_convert", { 7, 40 });
	EXPECT_EQ(capture.count(), 0u);
}

// Text.

TEST(VariantUtilityStrings, StrJoinsTextFormsWithNothingBetween) {
	expect_utility_value("str", { "ab", 1, true, Variant() }, Variant("ab1true<null>"));
	expect_utility_value("str", { "xy" }, Variant("xy"));
	expect_utility_value("str", { Vector2(1, 2) }, Variant(Variant(Vector2(1, 2)).stringify()));

	const UtilityCallResult none = call_utility("str", {}, CallableCallError(), Variant(3));
	EXPECT_EQ(none.error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(none.error.expected, 1);
	EXPECT_SAME_VALUE(none.value, Variant(""));
	EXPECT_SAME_VALUE(call_utility_validated("str", {}), Variant(""));
}

TEST(VariantUtilityStrings, ErrorStringReadsTheLow32Bits) {
	const struct {
		Variant code;
		const char *text;
	} cases[] = {
		{ Variant(0), "OK" },
		{ Variant(1), "Failed" },
		{ Variant(16), "File corrupt" },
		{ Variant(40), "Cyclic link detected" },
		{ Variant(48), "Printer on fire" },
		{ Variant(49), "(invalid error code)" },
		{ Variant(-1), "(invalid error code)" },
		{ Variant(int64_t(4294967297)), "Failed" },
		{ Variant(2.9), "Unavailable" },
		{ Variant("12"), "Can't open file" },
		{ Variant(Array()), "OK" },
	};
	for (const auto &c : cases) {
		expect_utility_value("error_string", { c.code }, Variant(c.text));
	}
}

TEST(VariantUtilityStrings, TypeStringNamesTypesAndReportsOthers) {
	expect_utility_value("type_string", { 4 }, Variant("String"));
	expect_utility_value("type_string", { 0 }, Variant("Nil"));
	expect_utility_value("type_string", { 38 }, Variant("PackedVector4Array"));
	expect_utility_value("type_string", { int64_t(4294967300) }, Variant("String"));

	const struct {
		int64_t type;
		const char *error;
	} cases[] = {
		{ 39, "Index (int)p_type = 39 is out of bounds ((int)Variant::VARIANT_MAX = 39)." },
		{ -1, "Index (int)p_type = -1 is out of bounds ((int)Variant::VARIANT_MAX = 39)." },
		{ int64_t(4294967295), "Index (int)p_type = -1 is out of bounds ((int)Variant::VARIANT_MAX = 39)." },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		const UtilityCallResult result = call_utility("type_string", { c.type });
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
		EXPECT_SAME_VALUE(result.value, Variant("<invalid type>"));
		EXPECT_EQ(capture.only().error, c.error);
		EXPECT_EQ(capture.only().message, "Invalid type argument to type_string(), use the TYPE_* constants.");
		EXPECT_EQ(capture.only().function, "type_string");
		EXPECT_EQ(capture.only().file, "core/variant/variant_utility");
		// The other two entry points make the same one report each.
		capture.clear();
		EXPECT_SAME_VALUE(call_utility_validated("type_string", { c.type }), Variant("<invalid type>"));
		EXPECT_SAME_VALUE(call_utility_ptr("type_string", { c.type }), Variant("<invalid type>"));
		EXPECT_EQ(capture.count(), 2u);
	}
}

// Printing, with the engine set up so that prints reach the handlers.
class VariantUtilityPrint : public testing::Test {
protected:
	struct Handled {
		std::string text;
		bool error;
		bool rich;
	};

	void SetUp() override {
		saved_set_up = CoreGlobals::set_up;
		CoreGlobals::set_up = true;
		add_print_handler(&recorder);
	}
	void TearDown() override {
		remove_print_handler(&recorder);
		CoreGlobals::set_up = saved_set_up;
	}

	// Standard output and error output of the call.
	std::pair<std::string, std::string> printed(const char *p_name, const std::vector<Variant> &p_args,
			CallableCallError *r_error = nullptr) {
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		const UtilityCallResult result = call_utility(p_name, p_args, CallableCallError(), Variant("kept"));
		std::string out = testing::internal::GetCapturedStdout();
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_EQ(result.value, Variant("kept")) << p_name;
		if (r_error != nullptr) {
			*r_error = result.error;
		} else {
			EXPECT_EQ(result.error.error, CallableCallError::CALL_OK) << p_name;
		}
		return { out, err };
	}

	static void record(void *p_user_data, const String &p_text, bool p_error, bool p_rich) {
		static_cast<std::vector<Handled> *>(p_user_data)->push_back({ text_of(p_text), p_error, p_rich });
	}

	bool saved_set_up = false;
	std::vector<Handled> handled;
	PrintHandlerRecord recorder{ record, &handled, nullptr };
};

TEST_F(VariantUtilityPrint, JoinsArgumentsAndRoutesTheText) {
	const struct {
		const char *name;
		std::vector<Variant> args;
		const char *out;
		const char *err;
	} cases[] = {
		{ "print", { "ab", "cd" }, "abcd\n", "" },
		{ "print", { "ab", Variant() }, "ab<null>\n", "" },
		{ "print", {}, "\n", "" },
		{ "prints", { "ab", 1, true }, "ab 1 true\n", "" },
		{ "prints", {}, "\n", "" },
		{ "printt", { "ab", "cd" }, "ab\tcd\n", "" },
		{ "printt", { "ab" }, "ab\n", "" },
		{ "printerr", { "e", 1 }, "", "e1\n" },
		{ "printerr", {}, "", "\n" },
		{ "printraw", {}, "", "" },
		{ "print_rich", { "[b]", "word", "[/b]" }, "\033[1mword\033[22m\033[0m\n", "" },
	};
	for (const auto &c : cases) {
		const auto [out, err] = printed(c.name, c.args);
		EXPECT_EQ(out, c.out) << c.name;
		EXPECT_EQ(err, c.err) << c.name;
	}
	ASSERT_EQ(handled.size(), 10u);
	EXPECT_EQ(handled[7].text, "e1");
	EXPECT_TRUE(handled[7].error);
	EXPECT_EQ(handled[8].text, "");
	EXPECT_TRUE(handled[8].error);
	// The handlers see the joined text before the tags are converted.
	EXPECT_EQ(handled[9].text, "[b]word[/b]");
	EXPECT_TRUE(handled[9].rich);
}

TEST_F(VariantUtilityPrint, PrintrawContinuesTheLineAndSkipsTheHandlers) {
	testing::internal::CaptureStdout();
	call_utility("printraw", { "ab" });
	call_utility("printraw", { "c", "d" });
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "abcd");
	EXPECT_TRUE(handled.empty());
}

TEST_F(VariantUtilityPrint, PrintVerboseFollowsTheOsFlag) {
	TestOS os;
	os.set_verbose(false);
	EXPECT_EQ(printed("print_verbose", { "quiet" }).first, "");
	os.set_verbose(true);
	EXPECT_EQ(printed("print_verbose", { "loud", 1 }).first, "loud1\n");
}

TEST_F(VariantUtilityPrint, PushReportsTheJoinedText) {
	const struct {
		const char *name;
		std::vector<Variant> args;
		const char *text;
		ErrorType type;
	} cases[] = {
		{ "push_error", { "code ", 7 }, "code 7", ERROR_TYPE_ERROR },
		{ "push_warning", { "xy" }, "xy", ERROR_TYPE_WARNING },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		const UtilityCallResult result = call_utility(c.name, c.args, CallableCallError(), Variant("kept"));
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(result.value, Variant("kept"));
		EXPECT_EQ(capture.only().error, c.text);
		EXPECT_EQ(capture.only().message, "");
		EXPECT_EQ(capture.only().function, c.name);
		EXPECT_EQ(capture.only().file, "core/variant/variant_utility");
		EXPECT_EQ(capture.only().type, c.type);
	}
}

TEST_F(VariantUtilityPrint, PushWithoutArgumentsStillReports) {
	for (const char *name : { "push_error", "push_warning" }) {
		ReportCapture capture;
		const UtilityCallResult result = call_utility(name, {});
		EXPECT_EQ(result.error.error, CallableCallError::CALL_TOO_FEW_ARGS) << name;
		EXPECT_EQ(result.error.expected, 1) << name;
		EXPECT_EQ(capture.only().error, "") << name;
		call_utility_validated(name, {});
		EXPECT_EQ(capture.count(), 2u) << name;
	}
}

// The printed form: the joined text, then the location of the pushing function itself.
TEST(VariantUtilityPush, PrintsTheTwoLineReportForm) {
	const std::string error = captured_stderr([] { call_utility("push_error", { "code ", 7 }); });
	expect_single_report(error, "code 7", "push_error", "core/variant/variant_utility");
	const std::string warning = captured_stderr([] { call_utility("push_warning", { "x", "y" }); });
	const std::string head = "WARNING: xy\n   at: push_warning (core/variant/variant_utility:";
	EXPECT_EQ(warning.compare(0, head.size(), head), 0) << warning;
	EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 2) << warning;
}

// Hashing, object ids and identity.

TEST(VariantUtilityObjects, HashIsTheValueHashZeroExtended) {
	EXPECT_SAME_VALUE(utility("hash", { Variant() }), Variant(int64_t(0)));
	for (const Variant &value : { Variant("text"), Variant(-1), Variant(2.5), Variant(Vector2(1, 2)) }) {
		const Variant hashed = utility("hash", { value });
		EXPECT_EQ(hashed.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(hashed), int64_t(value.hash()));
		EXPECT_GE(int64_t(hashed), 0);
	}
}

TEST(VariantUtilityObjects, InstancesAreFoundOnlyWhileTheyLive) {
	Object *object = memnew<Object>();
	const int64_t id = int64_t(uint64_t(object->get_instance_id()));
	const Variant found = utility("instance_from_id", { id });
	EXPECT_EQ(found.get_validated_object(), object);
	EXPECT_SAME_VALUE(utility("is_instance_id_valid", { id }), Variant(true));
	// The reference-counted flag is not compared.
	EXPECT_SAME_VALUE(utility("is_instance_id_valid", { int64_t(uint64_t(id) ^ (uint64_t(1) << 63)) }), Variant(true));
	EXPECT_SAME_VALUE(utility("is_instance_valid", { found }), Variant(true));
	EXPECT_SAME_VALUE(call_utility_ptr("instance_from_id", { id }), found);

	memdelete(object);
	ReportCapture capture;
	const Variant gone = utility("instance_from_id", { id });
	EXPECT_EQ(gone.get_type(), Variant::OBJECT);
	EXPECT_EQ(gone.get_validated_object(), nullptr);
	EXPECT_SAME_VALUE(utility("is_instance_id_valid", { id }), Variant(false));
	EXPECT_SAME_VALUE(utility("is_instance_valid", { found }), Variant(false));
	EXPECT_EQ(capture.count(), 0u);

	const Variant none = utility("instance_from_id", { 0 });
	EXPECT_EQ(none.get_type(), Variant::OBJECT);
	EXPECT_EQ(none.get_validated_object(), nullptr);
	for (const Variant &value : { Variant(), Variant(1), Variant("x") }) {
		EXPECT_SAME_VALUE(utility("is_instance_valid", { value }), Variant(false));
	}
}

TEST(VariantUtilityObjects, AnIdBeyondTheTableIsReported) {
	ReportCapture capture;
	EXPECT_SAME_VALUE(utility("is_instance_id_valid", { -1 }), Variant(false));
	EXPECT_EQ(capture.only().error, "Condition \"slot >= slot_max\" is true. Returning: nullptr");
	EXPECT_EQ(capture.only().function, "get_instance");
}

TEST(VariantUtilityObjects, RidAllocateIdDrawsFromTheSharedCounter) {
	const int64_t first = utility("rid_allocate_id", {});
	const uint64_t direct = rid_allocate_id();
	const int64_t third = utility("rid_allocate_id", {});
	EXPECT_EQ(uint64_t(first) + 1, direct);
	EXPECT_EQ(direct + 1, uint64_t(third));
}

TEST(VariantUtilityObjects, RidFromInt64KeepsTheBits) {
	EXPECT_SAME_VALUE(utility("rid_from_int64", { -1 }), Variant(::RID::from_uint64(UINT64_MAX)));
	EXPECT_SAME_VALUE(utility("rid_from_int64", { 77 }), Variant(::RID::from_uint64(77)));
}

TEST(VariantUtilityObjects, IsSameComparesByIdentity) {
	Array array = array_of({ 1, 2 });
	const Variant held(array);
	const Variant copy = held;
	const struct {
		Variant a;
		Variant b;
		bool same;
	} cases[] = {
		{ Variant(1), Variant(1.0), false },
		{ Variant(UTILITY_NAN), Variant(UTILITY_NAN), true },
		{ Variant(array_of({ 1, 2 })), Variant(array_of({ 1, 2 })), false },
		{ held, copy, true },
		{ Variant("ab"), Variant("ab"), true },
		{ Variant(Dictionary()), Variant(Dictionary()), false },
		{ Variant(static_cast<const Object *>(nullptr)), Variant(static_cast<const Object *>(nullptr)), true },
	};
	for (const auto &c : cases) {
		EXPECT_SAME_VALUE(utility("is_same", { c.a, c.b }), Variant(c.same)) << describe(c.a);
	}
}

} // namespace

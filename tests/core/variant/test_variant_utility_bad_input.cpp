// Every utility function fed wrong counts, wrong types, non-finite numbers, the smallest integer and
// freed objects through the checked call: the call errors the registry and bodies promise, results
// of the declared type, and no crash.
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<StringName> utility_names_in_order() {
	List<StringName> names;
	Variant::get_utility_function_list(&names);
	std::vector<StringName> result;
	for (const StringName &name : names) {
		result.push_back(name);
	}
	return result;
}

// A variant that still names an object which has since been freed.
Variant utility_freed_object_value() {
	Object *object = memnew<Object>();
	const Variant held(object);
	memdelete(object);
	return held;
}

std::vector<Variant> utility_hostile_values() {
	PackedByteArray garbage;
	for (int i = 0; i < 11; i++) {
		garbage.push_back(uint8_t(0xF0 + i));
	}
	Dictionary dictionary;
	dictionary[Variant("k")] = Variant(UTILITY_NAN);
	Array array;
	array.push_back(Variant());
	array.push_back(Variant(UTILITY_NAN));
	return {
		Variant(),
		Variant(UTILITY_NAN),
		Variant(UTILITY_INF),
		Variant(-UTILITY_INF),
		Variant(INT64_MIN),
		Variant(INT64_MAX),
		Variant("not a number"),
		Variant(array),
		Variant(dictionary),
		Variant(Callable()),
		Variant(garbage),
		utility_freed_object_value(),
	};
}

// Runs the checked call with the output and reports kept out of the test log.
UtilityCallResult utility_quiet_call(const StringName &p_name, const std::vector<Variant> &p_args) {
	testing::internal::CaptureStdout();
	UtilityCallResult result;
	{
		ReportCapture capture;
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		result.value = Variant("untouched");
		Variant::call_utility_function(p_name, &result.value, pointers.data(), int(pointers.size()), result.error);
	}
	testing::internal::GetCapturedStdout();
	return result;
}

// What a call that was not refused for its count may end with.
void expect_utility_sound_result(const StringName &p_name, const std::vector<Variant> &p_args, const UtilityCallResult &p_result) {
	const std::string label = text_of(p_name) + " with " + describe(p_args.empty() ? Variant() : p_args[0]) + " x" +
			std::to_string(p_args.size());
	const bool vararg = Variant::is_utility_function_vararg(p_name);
	const int error = p_result.error.error;
	if (vararg && int(p_args.size()) < Variant::get_utility_function_argument_count(p_name)) {
		// Only max and min ask for their declared count; the others run with fewer.
		EXPECT_TRUE(error == CallableCallError::CALL_OK || error == CallableCallError::CALL_TOO_FEW_ARGS) << label;
		return;
	}
	const bool refused = error == CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
	EXPECT_TRUE(error == CallableCallError::CALL_OK || refused) << label << ": error " << error;
	if (refused) {
		// A refusal returns nil or the text that names the accepted types.
		const Variant::Type type = p_result.value.get_type();
		EXPECT_TRUE(type == Variant::NIL || type == Variant::STRING) << label;
		EXPECT_GE(p_result.error.argument, 0) << label;
		EXPECT_LT(p_result.error.argument, int(p_args.size())) << label;
		return;
	}
	if (!Variant::has_utility_function_return_value(p_name)) {
		EXPECT_EQ(p_result.value, Variant("untouched")) << label;
		return;
	}
	const Variant::Type declared = Variant::get_utility_function_return_type(p_name);
	if (declared != Variant::NIL) {
		EXPECT_EQ(p_result.value.get_type(), declared) << label;
	}
}

TEST(VariantUtilityBadInput, WrongCountsAreRefusedBeforeTheCall) {
	const Variant argument(1);
	for (const StringName &name : utility_names_in_order()) {
		if (Variant::is_utility_function_vararg(name)) {
			continue;
		}
		const int count = Variant::get_utility_function_argument_count(name);
		for (const int given : { count - 1, count + 1, count + 5 }) {
			if (given < 0) {
				continue;
			}
			const UtilityCallResult result = utility_quiet_call(name, std::vector<Variant>(size_t(given), argument));
			EXPECT_EQ(result.error.error,
					given < count ? CallableCallError::CALL_TOO_FEW_ARGS : CallableCallError::CALL_TOO_MANY_ARGS)
					<< text_of(name) << " " << given;
			EXPECT_EQ(result.error.expected, count) << text_of(name);
			EXPECT_EQ(result.value, Variant("untouched")) << text_of(name);
		}
	}
}

// Each hostile value in every position at once, and after a good first argument.
TEST(VariantUtilityBadInput, HostileValuesGiveCallErrorsOrResultsOfTheDeclaredType) {
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<WeakRef>();
	ClassDB::register_class<EncodedObjectAsID>();
	const std::vector<Variant> values = utility_hostile_values();
	for (const StringName &name : utility_names_in_order()) {
		const bool vararg = Variant::is_utility_function_vararg(name);
		const int count = vararg ? 3 : Variant::get_utility_function_argument_count(name);
		for (const Variant &value : values) {
			std::vector<Variant> all_bad(size_t(count), value);
			expect_utility_sound_result(name, all_bad, utility_quiet_call(name, all_bad));
			if (count > 1) {
				std::vector<Variant> good_first = all_bad;
				good_first[0] = Variant(2);
				expect_utility_sound_result(name, good_first, utility_quiet_call(name, good_first));
			}
			if (vararg) {
				const std::vector<Variant> single = { value };
				expect_utility_sound_result(name, single, utility_quiet_call(name, single));
			}
		}
	}
}

// Bytes never turn into a live object without the caller's consent, at any depth.
TEST(VariantUtilityBadInput, BytesToVarNeverMakesAnObject) {
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<EncodedObjectAsID>();
	Ref<RefCounted> object;
	object.instantiate();
	Array nested;
	nested.push_back(Variant(object.ptr()));
	Dictionary holder;
	holder[Variant("inner")] = Variant(nested);

	for (const Variant &value : { Variant(object.ptr()), Variant(nested), Variant(holder) }) {
		const PackedByteArray whole = PackedByteArray(utility("var_to_bytes_with_objects", { value }));
		ASSERT_FALSE(whole.is_empty());
		const uint32_t objects_before = ObjectDB::get_object_count();
		UtilityCallResult result;
		{
			ReportCapture capture;
			result = call_utility("bytes_to_var", { whole });
			EXPECT_EQ(capture.reports().front().error, "Condition \"!p_allow_objects\" is true. Returning: ERR_UNAUTHORIZED");
			EXPECT_EQ(call_utility_validated("bytes_to_var", { whole }), Variant());
			EXPECT_EQ(call_utility_ptr("bytes_to_var", { whole }), Variant());
		}
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(result.value, Variant());
		EXPECT_EQ(ObjectDB::get_object_count(), objects_before);
	}

	// Truncated encodings of every length give nil with the decoder's report, never a partial value.
	const PackedByteArray whole = PackedByteArray(utility("var_to_bytes", { Variant(holder) }));
	for (int length = 0; length < whole.size(); length++) {
		PackedByteArray cut = whole;
		cut.resize(length);
		ReportCapture capture;
		EXPECT_EQ(utility("bytes_to_var", { cut }), Variant()) << length;
	}
}

} // namespace

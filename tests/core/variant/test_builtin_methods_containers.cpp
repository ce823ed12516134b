// The Array and Dictionary methods as scripts call them: index reports, read-only and typed
// containers, sharing between copies, ordering, slicing and the per-element calls.
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/counting_callable.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

Array container_ints(std::initializer_list<int> p_values) {
	Array array;
	for (int value : p_values) {
		array.push_back(value);
	}
	return array;
}

Variant container_call_on(Variant &r_base, const char *p_method, const std::vector<Variant> &p_arguments = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant result;
	CallableCallError error;
	r_base.callp(StringName(p_method), pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
	return result;
}

TEST(BuiltinMethodsContainers, ArrayGetAndSetReportBadIndicesAtTheFixedPlace) {
	Variant array = container_ints({ 10, 20, 30 });
	const std::string output = captured_stderr([&] { EXPECT_EQ(container_call_on(array, "get", { 5 }).get_type(), Variant::NIL); });
	EXPECT_EQ(output.rfind("ERROR: Index p_index = 5 is out of bounds (p_instance->size() = 3).\n"
						   "   at: func_Array_get (core/variant/variant_call:681)",
					  0),
			0u)
			<< output;
	expect_single_report(captured_stderr([&] { container_call_on(array, "set", { -1, 7 }); }),
			"Index p_index = -1 is out of bounds (p_instance->size() = 3).", "func_Array_set", "core/variant/variant_call");
	expect_method_cases({
			{ array, "get", { 2 }, 30 },
			{ array, "get", { "1" }, 20 },
	});
	EXPECT_TRUE(array == Variant(container_ints({ 10, 20, 30 })));
}

TEST(BuiltinMethodsContainers, ArrayMutationCountsNegativePositionsWhereTheMethodSaysSo) {
	ReportCapture capture;
	Variant array = container_ints({ 10, 20, 30 });
	EXPECT_EQ(int64_t(container_call_on(array, "insert", { -1, 5 })), 0);
	EXPECT_TRUE(array == Variant(container_ints({ 10, 20, 5, 30 })));
	container_call_on(array, "remove_at", { -1 });
	EXPECT_TRUE(array == Variant(container_ints({ 10, 20, 5 })));
	EXPECT_EQ(int64_t(container_call_on(array, "insert", { 4, 1 })), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_EQ(int64_t(container_call_on(array, "insert", { 3, 1 })), 0);
	EXPECT_TRUE(array == Variant(container_ints({ 10, 20, 5, 1 })));
	// The checked form keeps the low 32 bits of the size.
	EXPECT_EQ(int64_t(container_call_on(array, "resize", { int64_t(4294967298) })), 0);
	EXPECT_EQ(Array(array).size(), 2);
}

TEST(BuiltinMethodsContainers, ReadOnlyArraysRefuseEveryWrite) {
	Variant array = container_ints({ 1, 2, 3 });
	container_call_on(array, "make_read_only");
	ReportCapture capture;
	const std::vector<std::pair<const char *, std::vector<Variant>>> writes = { { "clear", {} }, { "set", { 0, 9 } },
		{ "push_back", { 9 } }, { "push_front", { 9 } }, { "append", { 9 } }, { "append_array", { Array({ 9 }) } },
		{ "remove_at", { 0 } }, { "fill", { 9 } }, { "erase", { 1 } }, { "sort", {} }, { "reverse", {} } };
	for (const auto &[method, arguments] : writes) {
		SCOPED_TRACE(method);
		capture.clear();
		container_call_on(array, method, arguments);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Array is in read-only state.");
	}
	EXPECT_EQ(int64_t(container_call_on(array, "resize", { 9 })), int64_t(ERR_LOCKED));
	EXPECT_EQ(int64_t(container_call_on(array, "insert", { 0, 9 })), int64_t(ERR_LOCKED));
	EXPECT_TRUE(array == Variant(container_ints({ 1, 2, 3 })));
	EXPECT_TRUE(bool(container_call_on(array, "is_read_only")));
	// A copy is writable.
	Variant copy = container_call_on(array, "duplicate");
	EXPECT_FALSE(bool(container_call_on(copy, "is_read_only")));
}

TEST(BuiltinMethodsContainers, CopiesShareUntilDuplicated) {
	Array inner = container_ints({ 1 });
	Variant outer = Array({ inner });
	Variant same = outer;
	container_call_on(same, "push_back", { 2 });
	EXPECT_EQ(Array(outer).size(), 2);

	Variant shallow = container_call_on(outer, "duplicate");
	Variant deep = container_call_on(outer, "duplicate", { true });
	Variant deep_mode = container_call_on(outer, "duplicate_deep");
	inner.push_back(5);
	EXPECT_EQ(Array(Array(shallow)[0]).size(), 2);
	EXPECT_EQ(Array(Array(deep)[0]).size(), 1);
	EXPECT_EQ(Array(Array(deep_mode)[0]).size(), 1);
	container_call_on(shallow, "push_back", { 3 });
	EXPECT_EQ(Array(outer).size(), 2);
}

TEST(BuiltinMethodsContainers, TypedArraysCheckTheirElements) {
	Variant typed = Array(Array(), Variant::INT, StringName(), Variant());
	ReportCapture capture;
	container_call_on(typed, "push_back", { "text" });
	// The element check's report, then the method's own.
	EXPECT_EQ(capture.count(), 2u);
	EXPECT_EQ(Array(typed).size(), 0);
	container_call_on(typed, "push_back", { 2.0 });
	expect_method_cases({
			{ typed, "is_typed", {}, true },
			{ typed, "get_typed_builtin", {}, int64_t(Variant::INT) },
			{ typed, "get_typed_class_name", {}, StringName() },
			{ typed, "is_same_typed", { Array() }, false },
			{ typed, "get", { 0 }, 2 },
	});
}

TEST(BuiltinMethodsContainers, SearchSortAndSlice) {
	ReportCapture capture;
	const Variant array = container_ints({ 5, 1, 4, 1, 3 });
	expect_method_cases({
			{ array, "find", { 1 }, 1 },
			{ array, "find", { 1, 2 }, 3 },
			{ array, "find", { 1, -1 }, -1 },
			{ array, "rfind", { 1 }, 3 },
			{ array, "rfind", { 1, -3 }, 1 },
			{ array, "count", { 1 }, 2 },
			{ array, "has", { 4 }, true },
			{ array, "min", {}, 1 },
			{ array, "max", {}, 5 },
			{ array, "slice", { 1, 3 }, container_ints({ 1, 4 }) },
			{ array, "slice", { -2 }, container_ints({ 1, 3 }) },
			{ array, "slice", { -1, 0, -2 }, container_ints({ 3, 4 }) },
			{ array, "slice", { 4, -6, -1 }, container_ints({ 3, 1, 4, 1, 5 }) },
			{ container_ints({ 1, 2, 2, 3 }), "bsearch", { 2 }, 1 },
			{ container_ints({ 1, 2, 2, 3 }), "bsearch", { 2, false }, 3 },
			{ Array(), "bsearch", { 2 }, 0 },
	});
	EXPECT_EQ(capture.count(), 0u);
	expect_same_value(call_builtin(array, "slice", { 0, 3, 0 }), Array());
	EXPECT_EQ(capture.count(), 1u);

	Variant sorted = array.duplicate();
	container_call_on(sorted, "sort");
	EXPECT_TRUE(sorted == Variant(container_ints({ 1, 1, 3, 4, 5 })));
	Variant descending = array.duplicate();
	container_call_on(descending, "sort_custom", { make_counting_callable([](const Variant **p_args, int) {
		return Variant(int64_t(*p_args[0]) > int64_t(*p_args[1]));
	}) });
	EXPECT_TRUE(descending == Variant(container_ints({ 5, 4, 3, 1, 1 })));
	const Callable greater_than = make_counting_callable([](const Variant **p_args, int) {
		return Variant(int64_t(*p_args[0]) > int64_t(*p_args[1]));
	});
	expect_method_cases({
			{ descending, "bsearch_custom", { 3, greater_than }, 2 },
			{ descending, "bsearch_custom", { 1, greater_than, false }, 5 },
	});
}

TEST(BuiltinMethodsContainers, FunctionalMethods) {
	const Variant array = container_ints({ 1, 2, 3, 4 });
	const Callable is_even = make_counting_callable([](const Variant **p_args, int) { return Variant(int64_t(*p_args[0]) % 2 == 0); });
	const Callable doubled = make_counting_callable([](const Variant **p_args, int) { return Variant(int64_t(*p_args[0]) * 2); });
	const Callable sum = make_counting_callable([](const Variant **p_args, int) {
		return Variant(int64_t(*p_args[0]) + int64_t(*p_args[1]));
	});
	expect_method_cases({
			{ array, "filter", { is_even }, container_ints({ 2, 4 }) },
			{ array, "map", { doubled }, container_ints({ 2, 4, 6, 8 }) },
			{ array, "reduce", { sum }, 10 },
			{ array, "reduce", { sum, 5 }, 15 },
			{ Array(), "reduce", { sum, 5 }, 5 },
			{ array, "any", { is_even }, true },
			{ array, "all", { is_even }, false },
			{ Array(), "all", { is_even }, true },
			{ Array(), "any", { is_even }, false },
			{ array, "find_custom", { is_even }, 1 },
			{ array, "rfind_custom", { is_even }, 3 },
	});
}

TEST(BuiltinMethodsContainers, EmptyArrayEndsReportAndGiveNull) {
	for (const char *method : { "front", "back", "pick_random" }) {
		SCOPED_TRACE(method);
		ReportCapture capture;
		EXPECT_EQ(call_builtin(Array(), method).get_type(), Variant::NIL);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Can't take value from empty array.");
	}
	ReportCapture capture;
	Variant empty = Array();
	EXPECT_EQ(container_call_on(empty, "pop_back").get_type(), Variant::NIL);
	EXPECT_EQ(capture.count(), 0u);
}

TEST(BuiltinMethodsContainers, ArrayHashIsUnsigned) {
	for (int seed = 0; seed < 64; seed++) {
		const int64_t hash = call_builtin(container_ints({ seed, seed * 7 }), "hash");
		EXPECT_GE(hash, 0);
		EXPECT_LE(hash, int64_t(UINT32_MAX));
	}
}

Dictionary container_dictionary(std::initializer_list<std::pair<Variant, Variant>> p_entries) {
	Dictionary dictionary;
	for (const auto &[key, value] : p_entries) {
		dictionary[key] = value;
	}
	return dictionary;
}

TEST(BuiltinMethodsContainers, DictionaryReadsAndWrites) {
	ReportCapture capture;
	Variant dictionary = container_dictionary({ { "k", 0 }, { "m", 2 } });
	EXPECT_EQ(container_call_on(dictionary, "get", { "missing" }).get_type(), Variant::NIL);
	EXPECT_FALSE(bool(container_call_on(dictionary, "has", { "missing" })));
	EXPECT_EQ(int64_t(container_call_on(dictionary, "get_or_add", { "n", 7 })), 7);
	EXPECT_EQ(int64_t(container_call_on(dictionary, "get_or_add", { "n", 8 })), 7);
	EXPECT_FALSE(bool(container_call_on(dictionary, "erase", { "missing" })));
	EXPECT_TRUE(bool(container_call_on(dictionary, "erase", { "n" })));
	EXPECT_EQ(capture.count(), 0u);

	container_call_on(dictionary, "merge", { container_dictionary({ { "k", 1 }, { "z", 3 } }) });
	EXPECT_EQ(int64_t(Dictionary(dictionary)["k"]), 0);
	container_call_on(dictionary, "merge", { container_dictionary({ { "k", 1 } }), true });
	EXPECT_EQ(int64_t(Dictionary(dictionary)["k"]), 1);
	expect_same_value(call_builtin(dictionary, "keys"), Array({ "k", "m", "z" }));
	expect_method_cases({
			{ dictionary, "has_all", { Array() }, true },
			{ dictionary, "has_all", { Array({ "k", "q" }) }, false },
			{ dictionary, "size", {}, 3 },
			{ dictionary, "find_key", { 3 }, "z" },
			{ dictionary, "recursive_equal", { dictionary, 0 }, true },
			{ dictionary, "is_same_typed", { Dictionary() }, true },
			{ dictionary, "get_typed_key_builtin", {}, 0 },
	});
	EXPECT_EQ(call_builtin(dictionary, "get_typed_key_script").get_validated_object(), nullptr);
}

TEST(BuiltinMethodsContainers, DictionaryReadOnlyAndTypedRefusals) {
	Variant dictionary = container_dictionary({ { 3, "c" }, { 1, "a" }, { 2, "b" } });
	container_call_on(dictionary, "sort");
	expect_same_value(call_builtin(dictionary, "keys"), container_ints({ 1, 2, 3 }));
	container_call_on(dictionary, "make_read_only");
	container_call_on(dictionary, "make_read_only");
	ReportCapture capture;
	EXPECT_FALSE(bool(container_call_on(dictionary, "set", { 4, "d" })));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().message, "Dictionary is in read-only state.");
	capture.clear();
	EXPECT_EQ(String(container_call_on(dictionary, "get_or_add", { 9, "new" })), "new");
	EXPECT_FALSE(bool(container_call_on(dictionary, "has", { 9 })));
	EXPECT_EQ(capture.count(), 0u);
	Variant merged = container_call_on(dictionary, "merged", { container_dictionary({ { 9, "i" } }) });
	EXPECT_FALSE(bool(container_call_on(merged, "is_read_only")));
	EXPECT_EQ(Dictionary(merged).size(), 4);
	EXPECT_EQ(Dictionary(dictionary).size(), 3);

	Dictionary typed;
	ContainerElementType int_keys;
	int_keys.builtin = Variant::INT;
	typed.set_typed(int_keys, ContainerElementType());
	Variant typed_value = typed;
	capture.clear();
	EXPECT_FALSE(bool(container_call_on(typed_value, "set", { Array(), 1 })));
	EXPECT_GE(capture.count(), 1u);
	EXPECT_EQ(typed.size(), 0);
	EXPECT_EQ(call_builtin(typed_value, "keys").operator Array().get_typed_builtin(), Variant::INT);
}

TEST(BuiltinMethodsContainers, DictionaryHashFollowsEntryOrder) {
	EXPECT_EQ(int64_t(call_builtin(Dictionary(), "hash")), int64_t(hash_fmix32(393116525u)));
	const Variant forward = container_dictionary({ { 1, "a" }, { 2, "b" } });
	const Variant again = container_dictionary({ { 1, "a" }, { 2, "b" } });
	const Variant backward = container_dictionary({ { 2, "b" }, { 1, "a" } });
	EXPECT_EQ(int64_t(call_builtin(forward, "hash")), int64_t(call_builtin(again, "hash")));
	EXPECT_NE(int64_t(call_builtin(forward, "hash")), int64_t(call_builtin(backward, "hash")));
	expect_same_value(call_builtin(container_dictionary({ { "a", NAN }, { "b", NAN } }), "find_key", { NAN }), "a");
}

} // namespace

// Callable: the three states, construction checks, calls on live and freed targets, custom callables'
// shared reference counts, equality, ordering, hashing and text form, and the sort comparator.
#include "core/variant/callable.h"

#include "core/object/object.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"
#include "tests/core/variant/call_target.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A custom callable named by an integer tag. It counts destructions and comparison calls, so tests
// can see who frees it and whether a comparison reached it.
class TaggedCustom : public CallableCustom {
public:
	static inline int destroyed = 0;
	static inline int compare_calls = 0;

	int tag;
	ObjectID object;
	// Objectless customs answer validity themselves; the others keep the base's object check.
	bool always_valid;

	explicit TaggedCustom(int p_tag, ObjectID p_object = ObjectID(), bool p_always_valid = true) :
			tag(p_tag), object(p_object), always_valid(p_always_valid) {}
	~TaggedCustom() override { destroyed++; }

	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) {
		compare_calls++;
		return static_cast<const TaggedCustom *>(p_a)->tag == static_cast<const TaggedCustom *>(p_b)->tag;
	}
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) {
		compare_calls++;
		return static_cast<const TaggedCustom *>(p_a)->tag < static_cast<const TaggedCustom *>(p_b)->tag;
	}

	uint32_t hash() const override { return uint32_t(tag) * 2654435761u; }
	String get_as_text() const override { return String("tagged#") + int_to_string(tag); }
	CompareEqualFunc get_equal_compare_func() const override { return equal; }
	CompareLessFunc get_less_compare_func() const override { return less; }
	bool is_valid() const override { return always_valid || CallableCustom::is_valid(); }
	ObjectID get_object() const override { return object; }
	void call(const Variant **, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		r_return_value = Variant(int64_t(tag * 100 + p_argcount));
		r_call_error.error = Callable::CallError::CALL_OK;
	}
};

// Same shape, other comparison functions: a different family of customs.
class OtherCustom : public TaggedCustom {
public:
	using TaggedCustom::TaggedCustom;

	static bool other_equal(const CallableCustom *p_a, const CallableCustom *p_b) { return equal(p_a, p_b); }
	static bool other_less(const CallableCustom *p_a, const CallableCustom *p_b) { return less(p_a, p_b); }

	CompareEqualFunc get_equal_compare_func() const override { return other_equal; }
	CompareLessFunc get_less_compare_func() const override { return other_less; }
};

class CallableTest : public CallTargetTest {
protected:
	void SetUp() override {
		TaggedCustom::destroyed = 0;
		TaggedCustom::compare_calls = 0;
	}
};

// A call record with every field set, so that a test sees which fields a call writes.
Callable::CallError dirty_error() {
	Callable::CallError error;
	error.error = Callable::CallError::CALL_TOO_MANY_ARGS;
	error.argument = 7;
	error.expected = 9;
	return error;
}

TEST_F(CallableTest, ExactlyOneStateHolds) {
	Object *target = make_target();
	const Callable null_callable;
	const Callable standard(target, StringName("record"));
	const Callable objectless(ObjectID(), StringName("record"));
	const Callable custom(memnew<TaggedCustom>(1));

	struct Case {
		const char *name;
		const Callable &callable;
		bool is_null, is_standard, is_custom;
	};
	const Case cases[] = {
		{ "null", null_callable, true, false, false },
		{ "standard", standard, false, true, false },
		{ "standard without object", objectless, false, true, false },
		{ "custom", custom, false, false, true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.callable.is_null(), c.is_null);
		EXPECT_EQ(c.callable.is_standard(), c.is_standard);
		EXPECT_EQ(c.callable.is_custom(), c.is_custom);
	}
}

TEST_F(CallableTest, NullCallableCallsNothing) {
	const Callable callable;
	EXPECT_EQ(text_of(callable), "null::null");
	EXPECT_EQ(callable.hash(), hash_fmix32(hash_murmur3_one_64(0, StringName().hash())));
	EXPECT_FALSE(callable.is_valid());
	EXPECT_EQ(callable.get_object(), nullptr);
	EXPECT_EQ(uint64_t(callable.get_object_id()), 0u);
	EXPECT_TRUE(callable.get_method() == StringName());

	Variant result = int64_t(5);
	Callable::CallError error = dirty_error();
	callable.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_NULL_INSTANCE);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);
	EXPECT_EQ(result.get_type(), Variant::NIL);

	error = dirty_error();
	EXPECT_EQ(callable.rpcp(1, nullptr, 0, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_NULL_INSTANCE);
}

TEST_F(CallableTest, StandardCallableReachesItsLiveTarget) {
	Object *target = make_target();
	const Callable callable(target, StringName("record"));
	EXPECT_TRUE(callable.is_valid());
	EXPECT_EQ(callable.get_object(), target);
	EXPECT_EQ(callable.get_object_id(), target->get_instance_id());
	EXPECT_TRUE(callable.get_method() == StringName("record"));
	EXPECT_EQ(text_of(callable), "Object::record");

	const Variant first = int64_t(10);
	const Variant second = int64_t(20);
	const Variant *arguments[] = { &first, &second };
	Variant result;
	Callable::CallError error;
	callable.callp(arguments, 2, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(int64_t(result), 2);
	EXPECT_EQ(only_call_integers(), (std::vector<int64_t>{ 10, 20 }));
}

TEST_F(CallableTest, UnknownMethodIsTheTargetsToReport) {
	Object *target = make_target();
	const Callable callable(target, StringName("missing"));
	EXPECT_FALSE(callable.is_valid());
	Variant result = int64_t(5);
	Callable::CallError error;
	callable.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(CallableTest, FreedTargetMakesTheCallableInvalidNotDangling) {
	Object *target = make_target();
	const Callable callable(target, StringName("record"));
	const ObjectID id = target->get_instance_id();
	free_target(target);

	ReportCapture capture;
	EXPECT_FALSE(callable.is_valid());
	EXPECT_EQ(callable.get_object(), nullptr);
	EXPECT_EQ(callable.get_object_id(), id);
	EXPECT_EQ(text_of(callable), "null::record");

	Variant result = int64_t(5);
	Callable::CallError error = dirty_error();
	callable.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_NULL_INSTANCE);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);
	EXPECT_EQ(result.get_type(), Variant::NIL);

	error = dirty_error();
	EXPECT_EQ(callable.rpcp(3, nullptr, 0, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_NULL_INSTANCE);

	bool valid = true;
	EXPECT_EQ(callable.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_EQ(callable.get_argument_count(), 0);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(CallableTest, ArgumentCountComesFromTheTarget) {
	Object *target = make_target();
	bool valid = false;
	EXPECT_EQ(Callable(target, StringName("less")).get_argument_count(&valid), 2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(Callable(target, StringName("record")).get_argument_count(), 1);

	// A custom that keeps the base's answer: no count, flag cleared.
	const Callable custom(memnew<TaggedCustom>(1));
	valid = true;
	EXPECT_EQ(custom.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
}

TEST_F(CallableTest, RefusedConstructionsReportAndStayNull) {
	Object *target = make_target();
	struct Case {
		const char *name;
		Callable (*make)(Object *);
		const char *message;
	};
	const Case cases[] = {
		{ "empty method on object", [](Object *p_target) { return Callable(p_target, StringName()); },
				"Method argument to Callable constructor must be a non-empty string." },
		{ "empty method and null object", [](Object *) { return Callable(static_cast<Object *>(nullptr), StringName()); },
				"Method argument to Callable constructor must be a non-empty string." },
		{ "null object", [](Object *) { return Callable(static_cast<Object *>(nullptr), StringName("record")); },
				"Object argument to Callable constructor must be non-null." },
		{ "empty method on id", [](Object *p_target) { return Callable(p_target->get_instance_id(), StringName()); },
				"Method argument to Callable constructor must be a non-empty string." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ReportCapture capture;
		const Callable callable = c.make(target);
		EXPECT_TRUE(callable.is_null());
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "Callable");
		EXPECT_EQ(report.file, "core/variant/callable");
		EXPECT_EQ(report.error, "Method/function failed.");
		EXPECT_EQ(report.message, c.message);
		EXPECT_EQ(report.type, ERROR_TYPE_ERROR);
	}
}

TEST_F(CallableTest, IdIsNotCheckedAtConstruction) {
	ReportCapture capture;
	const Callable callable(ObjectID(uint64_t(12345)), StringName("record"));
	EXPECT_TRUE(callable.is_standard());
	EXPECT_EQ(uint64_t(callable.get_object_id()), 12345u);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(CallableTest, CreateByValueType) {
	Object *target = make_target();

	const Callable from_nil = Callable::create(Variant(), StringName("record"));
	EXPECT_TRUE(from_nil.is_standard());
	EXPECT_EQ(uint64_t(from_nil.get_object_id()), 0u);

	const Callable from_object = Callable::create(Variant(target), StringName("record"));
	EXPECT_TRUE(from_object == Callable(target, StringName("record")));

	ReportCapture capture;
	const Callable refused = Callable::create(Variant(), StringName());
	EXPECT_TRUE(refused.is_null());
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "create");
	EXPECT_EQ(report.file, "core/variant/callable");
	EXPECT_EQ(report.error, "Condition \"p_method == StringName()\" is true. Returning: Callable()");
	EXPECT_EQ(report.message, "Method argument to Callable::create method must be a non-empty string.");
}

TEST_F(CallableTest, StandardIdentityUsesIdAndInternedName) {
	Object *first = make_target();
	Object *second = make_target();
	const StringName record("record");
	const Callable callable(first, record);

	EXPECT_EQ(callable.hash(), hash_fmix32(hash_murmur3_one_64(uint64_t(first->get_instance_id()), record.hash())));
	EXPECT_TRUE(callable == Callable(first->get_instance_id(), StringName("record")));
	EXPECT_EQ(callable.hash(), Callable(first->get_instance_id(), StringName("record")).hash());
	EXPECT_TRUE(callable != Callable(second, record));
	EXPECT_TRUE(callable != Callable(first, StringName("less")));
	EXPECT_TRUE(callable != Callable());
	EXPECT_TRUE(Callable() == Callable());
}

TEST_F(CallableTest, StandardOrderIsByIdThenByNameNode) {
	Object *first = make_target();
	Object *second = make_target();
	ASSERT_LT(uint64_t(first->get_instance_id()), uint64_t(second->get_instance_id()));
	const StringName alpha("alpha");
	const StringName omega("omega");

	// The lower id wins whatever the names.
	for (const StringName &name_of_first : { alpha, omega }) {
		for (const StringName &name_of_second : { alpha, omega }) {
			EXPECT_TRUE(Callable(first, name_of_first) < Callable(second, name_of_second));
			EXPECT_FALSE(Callable(second, name_of_second) < Callable(first, name_of_first));
		}
	}
	// Same id: by the address of the interned name, a strict order.
	const Callable a(first, alpha);
	const Callable b(first, omega);
	const bool alpha_node_first = alpha.data_unique_pointer() < omega.data_unique_pointer();
	EXPECT_EQ(a < b, alpha_node_first);
	EXPECT_EQ(b < a, !alpha_node_first);
	EXPECT_FALSE(a < a);
	// The null Callable has the word 0, so it precedes every standard Callable with an object.
	EXPECT_TRUE(Callable() < a);
}

TEST_F(CallableTest, CustomIsSharedByCopiesAndFreedByTheLast) {
	{
		const Callable original(memnew<TaggedCustom>(4));
		EXPECT_EQ(text_of(original), "tagged#4");
		EXPECT_EQ(original.hash(), 4u * 2654435761u);
		{
			const Callable copy = original;
			Callable assigned;
			assigned = copy;
			EXPECT_EQ(copy.get_custom(), original.get_custom());
			EXPECT_EQ(assigned.get_custom(), original.get_custom());
		}
		EXPECT_EQ(TaggedCustom::destroyed, 0);

		Variant result;
		Callable::CallError error;
		const Variant argument = int64_t(1);
		const Variant *arguments[] = { &argument };
		original.callp(arguments, 1, result, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		EXPECT_EQ(int64_t(result), 401);
	}
	EXPECT_EQ(TaggedCustom::destroyed, 1);
}

TEST_F(CallableTest, AssigningToItselfOrACopyKeepsTheCustom) {
	Callable callable(memnew<TaggedCustom>(2));
	const Callable &alias = callable;
	callable = alias;
	Callable copy = callable;
	callable = copy;
	copy = Callable();
	EXPECT_EQ(TaggedCustom::destroyed, 0);
	EXPECT_EQ(text_of(callable), "tagged#2");

	// Overwriting the last holder frees the custom.
	callable = Callable(ObjectID(), StringName("record"));
	EXPECT_EQ(TaggedCustom::destroyed, 1);
	EXPECT_TRUE(callable.is_standard());
}

TEST_F(CallableTest, CopiesOnManyThreadsReleaseTheCustomOnce) {
	{
		const Callable shared(memnew<TaggedCustom>(9));
		std::vector<std::thread> threads;
		for (int t = 0; t < 4; t++) {
			threads.emplace_back([&shared]() {
				for (int i = 0; i < 2000; i++) {
					Callable copy = shared;
					Callable other = copy;
					copy = Callable();
				}
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
		EXPECT_EQ(TaggedCustom::destroyed, 0);
	}
	EXPECT_EQ(TaggedCustom::destroyed, 1);
}

TEST_F(CallableTest, SecondAdoptionIsRefused) {
	TaggedCustom *custom = memnew<TaggedCustom>(6);
	const Callable first(custom);
	ReportCapture capture;
	const Callable second(custom);
	EXPECT_TRUE(second.is_null());
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "Callable");
	EXPECT_EQ(report.error, "Method/function failed.");
	EXPECT_EQ(report.message, "Callable custom is already referenced.");

	Variant result;
	Callable::CallError error;
	first.callp(nullptr, 0, result, error);
	EXPECT_EQ(int64_t(result), 600);
	EXPECT_EQ(TaggedCustom::destroyed, 0);
}

TEST_F(CallableTest, CustomTiedToAFreedObjectIsNotCalled) {
	Object *target = make_target();
	const Callable callable(memnew<TaggedCustom>(3, target->get_instance_id(), false));
	EXPECT_TRUE(callable.is_valid());
	EXPECT_EQ(callable.get_object(), target);
	free_target(target);

	EXPECT_FALSE(callable.is_valid());
	EXPECT_EQ(callable.get_object(), nullptr);
	Variant result = int64_t(1);
	Callable::CallError error = dirty_error();
	callable.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_NULL_INSTANCE);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(CallableTest, CustomEqualityGoesThroughASharedFunctionOnly) {
	const Callable one(memnew<TaggedCustom>(1));
	const Callable also_one(memnew<TaggedCustom>(1));
	const Callable two(memnew<TaggedCustom>(2));
	const Callable other_one(memnew<OtherCustom>(1));

	EXPECT_TRUE(one == one);
	EXPECT_EQ(TaggedCustom::compare_calls, 0);
	EXPECT_TRUE(one == also_one);
	EXPECT_TRUE(one != two);
	EXPECT_EQ(TaggedCustom::compare_calls, 2);

	// Different families are unequal without either function being asked.
	EXPECT_FALSE(one == other_one);
	EXPECT_TRUE(other_one != one);
	EXPECT_EQ(TaggedCustom::compare_calls, 2);
}

TEST_F(CallableTest, CustomNeverEqualsStandardAndSortsAfterIt) {
	Object *target = make_target();
	const Callable standard(target, StringName("record"));
	const Callable custom(memnew<TaggedCustom>(1, target->get_instance_id(), false));
	EXPECT_FALSE(standard == custom);
	EXPECT_FALSE(custom == standard);
	EXPECT_TRUE(standard < custom);
	EXPECT_FALSE(custom < standard);
	EXPECT_TRUE(Callable() < custom);
	EXPECT_FALSE(custom < Callable());
}

TEST_F(CallableTest, CustomOrderIsStrict) {
	const Callable one(memnew<TaggedCustom>(1));
	const Callable two(memnew<TaggedCustom>(2));
	const Callable other(memnew<OtherCustom>(0));

	EXPECT_FALSE(one < one);
	EXPECT_TRUE(one < two);
	EXPECT_FALSE(two < one);
	// Across families the function addresses decide; exactly one direction holds.
	EXPECT_NE(one < other, other < one);
	EXPECT_EQ(one < other, two < other);
}

TEST_F(CallableTest, GetCustomAndCustomMethodReport) {
	ReportCapture capture;
	EXPECT_EQ(Callable().get_custom(), nullptr);
	const ReportCapture::Report &custom_report = capture.only();
	EXPECT_EQ(custom_report.function, "get_custom");
	EXPECT_EQ(custom_report.error, "Condition \"!is_custom()\" is true. Returning: nullptr");
	EXPECT_EQ(custom_report.message, "Can't get custom on non-CallableCustom \"null::null\".");

	const Callable custom(memnew<TaggedCustom>(8));
	EXPECT_TRUE(custom.get_method() == StringName());
	ASSERT_EQ(capture.count(), 2u);
	const ReportCapture::Report &method_report = capture.reports()[1];
	EXPECT_EQ(method_report.function, "get_method");
	EXPECT_EQ(method_report.file, "core/variant/callable");
	EXPECT_EQ(method_report.error, "Method/function failed. Returning: StringName()");
	EXPECT_EQ(method_report.message, "Can't get method on CallableCustom \"tagged#8\".");
}

TEST_F(CallableTest, CustomBaseAnswers) {
	const Callable custom(memnew<TaggedCustom>(1));
	EXPECT_EQ(custom.get_bound_arguments_count(), 0);
	EXPECT_EQ(custom.get_unbound_arguments_count(), 0);
	EXPECT_EQ(custom.get_bound_arguments().size(), 0);
	EXPECT_EQ(custom.get_comparison_base(), &custom);

	Callable::CallError error = dirty_error();
	EXPECT_EQ(custom.rpcp(1, nullptr, 0, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);

	Vector<Variant> bound;
	bound.push_back(Variant(int64_t(1)));
	custom.collect_bound_arguments(bound);
	EXPECT_TRUE(bound.is_empty());
}

TEST_F(CallableTest, CallvPassesTheArrayElements) {
	Object *target = make_target();
	const Callable callable(target, StringName("record"));
	EXPECT_EQ(int64_t(callable.callv(Array())), 0);
	EXPECT_EQ(int64_t(callable.callv(Array({ int64_t(4), int64_t(5), int64_t(6) }))), 3);
	ASSERT_EQ(log.size(), 2u);
	EXPECT_TRUE(log[0].arguments.empty());
	ASSERT_EQ(log[1].arguments.size(), 3u);
	EXPECT_EQ(int64_t(log[1].arguments[2]), 6);

	// A failed call answers what the callee left: nil for a missing target.
	EXPECT_EQ(Callable().callv(Array({ int64_t(1) })).get_type(), Variant::NIL);
}

TEST_F(CallableTest, RpcGoesThroughTheTargetsRpcId) {
	Object *target = make_target(true);
	rpc_result = int64_t(ERR_BUSY);
	const Callable callable(target, StringName("record"));
	const Variant argument = int64_t(42);
	const Variant *arguments[] = { &argument };
	Callable::CallError error = dirty_error();
	EXPECT_EQ(callable.rpcp(7, arguments, 1, error), ERR_BUSY);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(error.argument, 7);

	ASSERT_EQ(log.size(), 1u);
	EXPECT_TRUE(log[0].method == StringName("rpc_id"));
	ASSERT_EQ(log[0].arguments.size(), 3u);
	EXPECT_EQ(int64_t(log[0].arguments[0]), 7);
	EXPECT_EQ(log[0].arguments[1].get_type(), Variant::STRING_NAME);
	EXPECT_TRUE(StringName(log[0].arguments[1]) == StringName("record"));
	EXPECT_EQ(int64_t(log[0].arguments[2]), 42);
}

TEST_F(CallableTest, RpcOnATargetWithoutRpcIdStillAnswersOk) {
	Object *target = make_target();
	Callable::CallError error = dirty_error();
	EXPECT_EQ(Callable(target, StringName("record")).rpcp(1, nullptr, 0, error), OK);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
}

TEST_F(CallableTest, SortComparatorAsksTheCallable) {
	Object *target = make_target();
	const Callable less(target, StringName("less"));
	const CallableSortComparator comparator{ less };
	EXPECT_TRUE(comparator(Variant(int64_t(1)), Variant(int64_t(2))));
	EXPECT_FALSE(comparator(Variant(int64_t(2)), Variant(int64_t(1))));
	ASSERT_EQ(log.size(), 2u);
	EXPECT_EQ(int64_t(log[1].arguments[0]), 2);
	EXPECT_EQ(int64_t(log[1].arguments[1]), 1);
}

TEST_F(CallableTest, SortComparatorReportsEveryFailedComparison) {
	const Callable null_callable;
	const CallableSortComparator comparator{ null_callable };
	ReportCapture capture;
	EXPECT_FALSE(comparator(Variant(int64_t(1)), Variant(int64_t(2))));
	EXPECT_FALSE(comparator(Variant(int64_t(2)), Variant(int64_t(1))));
	ASSERT_EQ(capture.count(), 2u);
	const ReportCapture::Report &report = capture.reports()[0];
	EXPECT_EQ(report.function, "operator()");
	EXPECT_EQ(report.file, "core/variant/callable");
	EXPECT_EQ(report.error, "Condition \"err.error != Callable::CallError::CALL_OK\" is true. Returning: false");
	EXPECT_EQ(report.message, "Error calling compare method: '': Instance is null");
}

} // namespace

// The constructors of the types that refer to something: names, paths, RIDs, objects, callables and
// signals, with the object references they take and the reports of the value types they reach.
#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/templates/rid.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/variant_construct_forms.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers "get_rid" with a fixed RID and counts the calls that reach it.
class RidOwner : public Object {
public:
	int calls = 0;
	Variant answer = RID::from_uint64(42);

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override {
		if (p_method == StringName("get_rid")) {
			calls++;
			r_error.error = CallableCallError::CALL_OK;
			return answer;
		}
		return Object::callp(p_method, p_args, p_argcount, r_error);
	}
};

Variant checked(Variant::Type p_type, const std::vector<Variant> &p_arguments, CallableCallError &r_error,
		const Variant &p_initial = Variant()) {
	return construct_checked(p_type, p_arguments, r_error, p_initial);
}

TEST(VariantConstructReferences, NamesAndPathsFromTexts) {
	CallableCallError error;
	const Variant interned = checked(Variant::STRING_NAME, { Variant(String("node")) }, error);
	EXPECT_EQ(interned.get_type(), Variant::STRING_NAME);
	EXPECT_EQ(interned.operator StringName(), StringName("node"));
	// A path's text form is interned by the conversion constructor.
	const Variant from_path = checked(Variant::STRING_NAME, { Variant(NodePath("a/b:c")) }, error);
	EXPECT_EQ(from_path.operator StringName(), StringName("a/b:c"));

	const Variant parsed = checked(Variant::NODE_PATH, { Variant(String("/root/a:b")) }, error);
	EXPECT_EQ(parsed.get_type(), Variant::NODE_PATH);
	EXPECT_EQ(text_of(parsed), "/root/a:b");
	const Variant from_name = checked(Variant::NODE_PATH, { Variant(StringName("x/y")) }, error);
	EXPECT_EQ(from_name.operator NodePath(), NodePath("x/y"));
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);

	// The empty constructors drop a name the result held.
	Variant held = StringName("held");
	Variant::get_validated_constructor(Variant::STRING_NAME, 0)(&held, nullptr);
	EXPECT_EQ(held.operator StringName(), StringName());
}

TEST(VariantConstructReferences, TheSameNameKeepsItsNode) {
	const StringName name("shared");
	Variant result = name;
	const void *node = name.data_unique_pointer();
	CallableCallError error;
	const Variant argument = name;
	const Variant *arguments[] = { &argument };
	Variant::construct(Variant::STRING_NAME, result, arguments, 1, error);
	EXPECT_EQ(VariantInternal::get<StringName>(&result)->data_unique_pointer(), node);
	Variant::get_validated_constructor(Variant::STRING_NAME, 1)(&result, arguments);
	EXPECT_EQ(VariantInternal::get<StringName>(&result)->data_unique_pointer(), node);
	EXPECT_EQ(result.operator StringName(), name);
}

TEST(VariantConstructReferences, RidsFromObjectsAskTheLiveObject) {
	RidOwner *owner = memnew<RidOwner>();
	CallableCallError error;
	EXPECT_EQ(checked(Variant::RID, { Variant(owner) }, error).operator ::RID(), RID::from_uint64(42));
	EXPECT_EQ(owner->calls, 1);

	owner->answer = int64_t(42);
	EXPECT_EQ(checked(Variant::RID, { Variant(owner) }, error).operator ::RID(), RID());
	EXPECT_EQ(checked(Variant::RID, { Variant(static_cast<const Object *>(nullptr)) }, error).operator ::RID(), RID());
	Object *plain = memnew<Object>();
	EXPECT_EQ(checked(Variant::RID, { Variant(plain) }, error).operator ::RID(), RID());
	memdelete(plain);

	// A freed object is not called.
	const Variant stale(owner);
	memdelete(owner);
	EXPECT_EQ(checked(Variant::RID, { stale }, error).operator ::RID(), RID());
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);

	const uint64_t id = 99;
	const void *raw[] = { &id };
	RID copied;
	Variant::get_ptr_constructor(Variant::RID, 1)(&copied, raw);
	EXPECT_EQ(copied, RID::from_uint64(99));
}

TEST(VariantConstructReferences, ObjectsTakeAndDropReferences) {
	Ref<RefCounted> first;
	first.instantiate();
	Ref<RefCounted> second;
	second.instantiate();
	EXPECT_EQ(first->get_reference_count(), 1);

	Variant result(first.ptr());
	EXPECT_EQ(first->get_reference_count(), 2);
	CallableCallError error;
	const Variant argument(second.ptr());
	const Variant *arguments[] = { &argument };
	Variant::construct(Variant::OBJECT, result, arguments, 1, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(result.operator Object *(), second.ptr());
	EXPECT_EQ(first->get_reference_count(), 1);
	EXPECT_EQ(second->get_reference_count(), 3);

	// Nil gives the null object and releases the held one.
	const Variant nil;
	const Variant *nil_argument[] = { &nil };
	Variant::construct(Variant::OBJECT, result, nil_argument, 1, error);
	EXPECT_EQ(result.get_type(), Variant::OBJECT);
	EXPECT_TRUE(result.is_null());
	EXPECT_EQ(second->get_reference_count(), 2);

	// A refused argument of the nil constructor still leaves the null object behind.
	Variant refused(first.ptr());
	const Variant number(int64_t(3));
	const Variant *number_argument[] = { &number };
	Variant::construct(Variant::OBJECT, refused, number_argument, 1, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_TRUE(refused.is_null());
	EXPECT_EQ(first->get_reference_count(), 1);

	// The raw forms copy the bare pointer and take no reference.
	Object *raw_result = nullptr;
	Object *source = second.ptr();
	const void *raw_arguments[] = { &source };
	Variant::get_ptr_constructor(Variant::OBJECT, 1)(&raw_result, raw_arguments);
	EXPECT_EQ(raw_result, second.ptr());
	const void *missing[] = { nullptr };
	Variant::get_ptr_constructor(Variant::OBJECT, 1)(&raw_result, missing);
	EXPECT_EQ(raw_result, nullptr);
	EXPECT_EQ(second->get_reference_count(), 2);

	Variant empty(second.ptr());
	EXPECT_EQ(second->get_reference_count(), 3);
	Variant::get_validated_constructor(Variant::OBJECT, 0)(&empty, nullptr);
	EXPECT_TRUE(empty.is_null());
	EXPECT_EQ(second->get_reference_count(), 2);
}

TEST(VariantConstructReferences, CallablesKeepTheObjectIdAndName) {
	Object *object = memnew<Object>();
	const StringName method("method");

	CallableCallError error;
	error.argument = 5;
	const Variant bound = checked(Variant::CALLABLE, { Variant(object), Variant(String("method")) }, error);
	const Callable callable = bound.operator Callable();
	EXPECT_EQ(callable.get_object_id(), object->get_instance_id());
	EXPECT_EQ(callable.get_method(), method);
	// Success leaves the caller's record alone.
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(error.argument, 5);

	// Without an object only the name is kept, and nothing is reported.
	{
		ReportCapture capture;
		const Variant unbound = checked(Variant::CALLABLE, { Variant(), Variant(method) }, error);
		EXPECT_EQ(unbound.operator Callable().get_object_id(), ObjectID());
		EXPECT_EQ(unbound.operator Callable().get_method(), method);
		const Variant validated =
				construct_validated({ Variant::CALLABLE, 2, { Variant(static_cast<const Object *>(nullptr)), Variant(method) } });
		EXPECT_EQ(validated.operator Callable().get_method(), method);
		EXPECT_EQ(capture.count(), 0u);
	}

	// The raw form checks the object itself.
	{
		ReportCapture capture;
		const Variant raw = construct_pointer(
				{ Variant::CALLABLE, 2, { Variant(static_cast<const Object *>(nullptr)), Variant(method) } });
		EXPECT_TRUE(raw.operator Callable().is_null());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Object argument to Callable constructor must be non-null.");
		EXPECT_EQ(capture.only().function, "Callable");
	}

	// An empty name is reported by the Callable itself; the constructor completes with the empty Callable.
	for (const Variant &empty_name : { Variant(StringName()), Variant(String()) }) {
		ReportCapture capture;
		CallableCallError unwritten;
		unwritten.argument = 9;
		const Variant empty = checked(Variant::CALLABLE, { Variant(object), empty_name }, unwritten, Variant(int64_t(1)));
		EXPECT_EQ(empty.get_type(), Variant::CALLABLE);
		EXPECT_TRUE(empty.operator Callable().is_null());
		EXPECT_EQ(unwritten.error, CallableCallError::CALL_OK);
		EXPECT_EQ(unwritten.argument, 9);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Method argument to Callable constructor must be a non-empty string.");
	}

	// A refusal keeps the old value.
	const Variant kept = checked(Variant::CALLABLE, { Variant(int64_t(1)), Variant(method) }, error, Variant(String("old")));
	EXPECT_EQ(text_of(kept), "old");
	memdelete(object);
}

TEST(VariantConstructReferences, SignalsAcceptAnEmptyNameButNotANullRawObject) {
	Object *object = memnew<Object>();
	{
		ReportCapture capture;
		CallableCallError error;
		const Variant unnamed = checked(Variant::SIGNAL, { Variant(object), Variant(StringName()) }, error);
		EXPECT_EQ(unnamed.operator Signal().get_object_id(), object->get_instance_id());
		EXPECT_EQ(unnamed.operator Signal().get_name(), StringName());
		const Variant ownerless = checked(Variant::SIGNAL, { Variant(), Variant(String("changed")) }, error);
		EXPECT_EQ(ownerless.operator Signal().get_object_id(), ObjectID());
		EXPECT_EQ(ownerless.operator Signal().get_name(), StringName("changed"));
		const Variant raw = construct_pointer({ Variant::SIGNAL, 2, { Variant(object), Variant(StringName()) } });
		EXPECT_EQ(raw.operator Signal().get_object_id(), object->get_instance_id());
		EXPECT_EQ(capture.count(), 0u);
	}
	{
		ReportCapture capture;
		const Variant raw = construct_pointer(
				{ Variant::SIGNAL, 2, { Variant(static_cast<const Object *>(nullptr)), Variant(StringName("changed")) } });
		EXPECT_TRUE(raw.operator Signal().is_null());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, "Parameter \"p_object\" is null.");
		EXPECT_EQ(capture.only().message, "Object argument to Signal constructor must be non-null.");
		EXPECT_EQ(capture.only().function, "Signal");
	}

	// The empty constructor drops the name the result held.
	Variant held = Signal(object, StringName("changed"));
	Variant::get_validated_constructor(Variant::SIGNAL, 0)(&held, nullptr);
	EXPECT_TRUE(held.operator Signal().is_null());
	memdelete(object);
}

} // namespace

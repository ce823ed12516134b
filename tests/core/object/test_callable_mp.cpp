// Callables over method pointers: identity, hashing and order, calls with conversions and count
// checks, calls after the object is gone, and use as signal targets.
#include "core/object/callable_mp.h"

#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MpBase : public Object {
	ZMCLASS(MpBase, Object);

public:
	std::string last;

	int64_t add(int64_t p_a, int64_t p_b) { return p_a + p_b; }
	String describe(const String &p_prefix, float p_value) const {
		return p_prefix + String::num(p_value, 1);
	}
	void remember(const String &p_text) { last = p_text.utf8().get_data(); }
	virtual String who() const { return "base"; }
};

class MpDerived : public MpBase {
	ZMCLASS(MpDerived, MpBase);

public:
	String who() const override { return "derived"; }
};

int64_t negate(int64_t p_value) {
	return -p_value;
}

int64_t twice(int64_t p_value) {
	return 2 * p_value;
}

Variant call(const Callable &p_callable, std::initializer_list<Variant> p_values, Callable::CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &value : p_values) {
		pointers.push_back(&value);
	}
	Variant result;
	p_callable.callp(pointers.data(), int(pointers.size()), result, r_error);
	return result;
}

uint32_t identity_words(const Callable &p_callable) {
	return static_cast<const CallableCustomMethodPointerBase *>(p_callable.get_custom())->get_identity_word_count();
}

class CallableMpTest : public testing::Test {
protected:
	MpBase *a = nullptr;
	MpBase *b = nullptr;

	void SetUp() override {
		a = memnew<MpBase>();
		b = memnew<MpBase>();
	}
	void TearDown() override {
		if (a) {
			memdelete(a);
		}
		if (b) {
			memdelete(b);
		}
	}
};

TEST_F(CallableMpTest, IdentityIsObjectAndMethod) {
	const Callable add_a = callable_mp(a, &MpBase::add);
	EXPECT_TRUE(add_a.is_custom());
	EXPECT_TRUE(add_a == callable_mp(a, &MpBase::add));
	EXPECT_EQ(add_a.hash(), callable_mp(a, &MpBase::add).hash());
	EXPECT_FALSE(add_a == callable_mp(b, &MpBase::add));
	EXPECT_FALSE(add_a == callable_mp(a, &MpBase::remember));
	EXPECT_NE(add_a.hash(), callable_mp(b, &MpBase::add).hash());

	// Different signatures and kinds share one identity scheme.
	const Callable describe_a = callable_mp(a, &MpBase::describe);
	EXPECT_FALSE(describe_a == add_a);
	EXPECT_TRUE(describe_a == callable_mp(a, &MpBase::describe));
	EXPECT_TRUE((describe_a < add_a) != (add_a < describe_a));

	EXPECT_EQ(identity_words(add_a), 8u);
	EXPECT_EQ(identity_words(describe_a), 8u);
	const Callable negate_static = callable_mp_static(&negate);
	EXPECT_EQ(identity_words(negate_static), 2u);
	EXPECT_TRUE(negate_static == callable_mp_static(&negate));
	EXPECT_FALSE(negate_static == callable_mp_static(&twice));
	// Fewer identity words sort first.
	EXPECT_TRUE(negate_static < add_a);
	EXPECT_FALSE(add_a < negate_static);

	// Never equal to the standard callable of the same name.
	EXPECT_FALSE(add_a == Callable(a, "add"));
}

TEST_F(CallableMpTest, QueriesAnswerForTheObject) {
	const Callable add_a = callable_mp(a, &MpBase::add);
	ReportCapture capture;
	EXPECT_TRUE(add_a.is_valid());
	EXPECT_EQ(add_a.get_object(), a);
	EXPECT_EQ(add_a.get_object_id(), a->get_instance_id());
	EXPECT_EQ(String(add_a), String());
	EXPECT_TRUE(add_a.get_method() == StringName());
	bool valid = false;
	EXPECT_EQ(add_a.get_argument_count(&valid), 2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(callable_mp_static(&negate).get_argument_count(&valid), 1);
	EXPECT_TRUE(callable_mp_static(&negate).is_valid());
	EXPECT_TRUE(callable_mp_static(&negate).get_object_id().is_null());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(CallableMpTest, CallsConvertArgumentsAndResults) {
	Callable::CallError call_error;
	EXPECT_EQ(int64_t(call(callable_mp(a, &MpBase::add), { 2, 40 }, call_error)), 42);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);

	EXPECT_EQ(String(call(callable_mp(a, &MpBase::describe), { "x=", 2.5 }, call_error)), "x=2.5");
	EXPECT_EQ(int64_t(call(callable_mp_static(&negate), { 5 }, call_error)), -5);

	const Variant nothing = call(callable_mp(a, &MpBase::remember), { "kept" }, call_error);
	EXPECT_EQ(nothing.get_type(), Variant::NIL);
	EXPECT_EQ(a->last, "kept");
}

TEST_F(CallableMpTest, WrongArgumentCountsAreRefused) {
	struct Case {
		std::initializer_list<Variant> arguments;
		Callable::CallError::Error error;
	};
	const Callable add_a = callable_mp(a, &MpBase::add);
	const Case cases[] = {
		{ {}, Callable::CallError::CALL_TOO_FEW_ARGS },
		{ { 1 }, Callable::CallError::CALL_TOO_FEW_ARGS },
		{ { 1, 2, 3 }, Callable::CallError::CALL_TOO_MANY_ARGS },
	};
	for (const Case &test_case : cases) {
		Callable::CallError call_error;
		const Variant result = call(add_a, test_case.arguments, call_error);
		EXPECT_EQ(call_error.error, test_case.error);
		EXPECT_EQ(call_error.expected, 2);
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
	Callable::CallError call_error;
	call(callable_mp_static(&negate), { 1, 2 }, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_TOO_MANY_ARGS);
	EXPECT_EQ(call_error.expected, 1);
}

TEST_F(CallableMpTest, VirtualMembersReachTheOverride) {
	MpDerived *derived = memnew<MpDerived>();
	Callable::CallError call_error;
	EXPECT_EQ(String(call(callable_mp(derived, &MpBase::who), {}, call_error)), "derived");
	EXPECT_EQ(String(call(callable_mp(a, &MpBase::who), {}, call_error)), "base");
	// An instance of a derived class with the base's member.
	EXPECT_EQ(int64_t(call(callable_mp(derived, &MpBase::add), { 1, 1 }, call_error)), 2);
	memdelete(derived);
}

TEST_F(CallableMpTest, CallAfterTheObjectIsGoneReportsAndLeavesTheRecord) {
	const Callable add_a = callable_mp(a, &MpBase::add);
	const uint64_t id = uint64_t(a->get_instance_id());
	memdelete(a);
	a = nullptr;

	EXPECT_FALSE(add_a.is_valid());
	EXPECT_EQ(add_a.get_object(), nullptr);
	EXPECT_TRUE(add_a.get_object_id().is_null());

	// Straight to the custom: reported, and nothing of the caller's is touched.
	ReportCapture capture;
	Callable::CallError call_error;
	call_error.error = Callable::CallError::CALL_NOT_CONST;
	Variant result = "untouched";
	const Variant one = 1;
	const Variant *arguments[] = { &one, &one };
	add_a.get_custom()->call(arguments, 2, result, call_error);
	EXPECT_EQ(capture.only().error, "Parameter \"ObjectDB::get_instance(ObjectID(data.object_id))\" is null.");
	EXPECT_EQ(capture.only().message, "Invalid Object id '" + std::to_string(id) + "', can't call method.");
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_NOT_CONST);
	EXPECT_EQ(String(result), "untouched");

	// Through the Callable: the invalid-call error, without a report.
	capture.clear();
	add_a.callp(arguments, 2, result, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_NULL_INSTANCE);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(capture.count(), 0u);

	// A new object never matches the old one's callable, even at the same address.
	MpBase *successor = memnew<MpBase>();
	EXPECT_FALSE(add_a == callable_mp(successor, &MpBase::add));
	memdelete(successor);
}

TEST_F(CallableMpTest, SignalConnectionsRecogniseAnEqualCallable) {
	a->add_user_signal(MethodInfo("said", PropertyInfo(Variant::STRING, "text")));
	ASSERT_EQ(a->connect("said", callable_mp(b, &MpBase::remember)), OK);
	EXPECT_TRUE(a->is_connected("said", callable_mp(b, &MpBase::remember)));
	a->emit_signal("said", String("hello"));
	EXPECT_EQ(b->last, "hello");

	a->disconnect("said", callable_mp(b, &MpBase::remember));
	EXPECT_FALSE(a->is_connected("said", callable_mp(b, &MpBase::remember)));

	// A freed target takes its method-pointer connection along.
	a->connect("said", callable_mp(b, &MpBase::remember));
	memdelete(b);
	b = nullptr;
	EXPECT_FALSE(a->has_connections("said"));
}

} // namespace

// Object's calls by name: lookup order, call errors, the const, array, variadic and deferred forms,
// "free", and the method queries.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

class CallSubject : public Object {
	ZMCLASS(CallSubject, Object);

public:
	int64_t bumps = 0;

	int64_t add3(int64_t p_a, int64_t p_b, int64_t p_c) { return p_a + p_b + p_c; }
	String greet(const String &p_name, const String &p_greeting) { return p_greeting + ", " + p_name; }
	int64_t get_bumps() const { return bumps; }
	void bump() { bumps++; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("add3", "a", "b", "c"), &CallSubject::add3);
		ClassDB::bind_method(D_METHOD("greet", "name", "greeting"), &CallSubject::greet, DEFVAL("Hello"));
		ClassDB::bind_method(D_METHOD("get_bumps"), &CallSubject::get_bumps);
		ClassDB::bind_method(D_METHOD("bump"), &CallSubject::bump);
	}
};

// Answers "add3" itself, failing with the error it is given.
class OverridingScript : public ScriptInstance {
public:
	CallableCallError::Error outcome = CallableCallError::CALL_OK;

	bool has_method(const StringName &p_method) const override { return p_method == StringName("add3"); }
	Variant callp(const StringName &p_method, const Variant **, int, CallableCallError &r_error) override {
		r_error.error = p_method == StringName("add3") ? outcome : CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant("script");
	}
};

struct Arguments {
	std::vector<Variant> values;
	std::vector<const Variant *> pointers;

	Arguments(std::initializer_list<Variant> p_values) : values(p_values) {
		for (const Variant &value : values) {
			pointers.push_back(&value);
		}
	}
	const Variant **ptr() { return pointers.data(); }
	int count() const { return int(pointers.size()); }
};

class ObjectCallTest : public testing::Test {
protected:
	CallSubject *subject = nullptr;
	MessageQueue *queue = nullptr;

	void SetUp() override {
		queue = memnew<MessageQueue>();
		subject = memnew<CallSubject>();
	}
	void TearDown() override {
		if (subject) {
			memdelete(subject);
		}
		memdelete(queue);
	}

	Variant call(const char *p_method, Arguments p_arguments, Callable::CallError &r_error) {
		return subject->callp(p_method, p_arguments.ptr(), p_arguments.count(), r_error);
	}
};

TEST_F(ObjectCallTest, CallByNameReachesTheBoundMethod) {
	Callable::CallError call_error;
	EXPECT_EQ(int64_t(call("add3", { 1, 2, 3 }, call_error)), 6);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	// The trailing default fills in.
	EXPECT_EQ(String(call("greet", { "you" }, call_error)), "Hello, you");
	EXPECT_EQ(String(call("greet", { "you", "Hi" }, call_error)), "Hi, you");
	// Methods of the ancestors are found too.
	subject->set_meta("tag", 5);
	EXPECT_EQ(int64_t(call("get_meta", { StringName("tag") }, call_error)), 5);
	// The native template form.
	EXPECT_EQ(int64_t(subject->call("add3", 10, 20, 30)), 60);
}

TEST_F(ObjectCallTest, CallErrorsOfCallsByName) {
	struct Case {
		const char *method;
		Arguments arguments;
		Callable::CallError::Error error;
		int32_t argument;
		int32_t expected;
	};
	Case cases[] = {
		{ "missing", {}, Callable::CallError::CALL_METHOD_NOT_FOUND, 0, 0 },
		{ "add3", { 1, 2 }, Callable::CallError::CALL_TOO_FEW_ARGS, 0, 3 },
		{ "greet", {}, Callable::CallError::CALL_TOO_FEW_ARGS, 0, 1 },
		// The script-facing "call" names its method by its first argument.
		{ "call", {}, Callable::CallError::CALL_TOO_FEW_ARGS, 0, 1 },
		{ "call", { 7 }, Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::STRING_NAME },
		{ "call", { "add3", 1 }, Callable::CallError::CALL_TOO_FEW_ARGS, 0, 3 },
	};
	for (Case &test_case : cases) {
		Callable::CallError call_error;
		const Variant result = call(test_case.method, test_case.arguments, call_error);
		EXPECT_EQ(call_error.error, test_case.error) << test_case.method;
		EXPECT_EQ(call_error.argument, test_case.argument) << test_case.method;
		EXPECT_EQ(call_error.expected, test_case.expected) << test_case.method;
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
	EXPECT_EQ(subject->bumps, 0);
}

TEST_F(ObjectCallTest, TypedBindingsConvertAndIgnoreExtraArguments) {
	Callable::CallError call_error;
	// Arguments past the parameters are ignored, and values are converted, not checked.
	EXPECT_EQ(int64_t(call("add3", { 1, 2, 3, 4 }, call_error)), 6);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(int64_t(call("add3", { 1.9, "2", true }, call_error)), 1 + 2 + 1);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(int64_t(call("call", { "add3", 4, 5, 6 }, call_error)), 15);
}

TEST_F(ObjectCallTest, ConstCallsRefuseWhatChangesTheObject) {
	const Object *constant = subject;
	Callable::CallError call_error;
	subject->bump();
	EXPECT_EQ(int64_t(constant->callp_const("get_bumps", nullptr, 0, call_error)), 1);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);

	constant->callp_const("bump", nullptr, 0, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_NOT_CONST);
	constant->callp_const("free", nullptr, 0, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_NOT_CONST);
	constant->callp_const("missing", nullptr, 0, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(subject->bumps, 1);
}

TEST_F(ObjectCallTest, ScriptInstanceAnswersFirst) {
	OverridingScript *script = memnew<OverridingScript>();
	subject->set_script_instance(script);
	Callable::CallError call_error;
	EXPECT_EQ(String(call("add3", { 1, 2, 3 }, call_error)), "script");

	// A script that has the method but fails keeps the failure; the native method is not tried.
	script->outcome = Callable::CallError::CALL_TOO_FEW_ARGS;
	EXPECT_EQ(String(call("add3", { 1, 2, 3 }, call_error)), "script");
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_TOO_FEW_ARGS);

	// Without the method the lookup goes on to the class database.
	script->outcome = Callable::CallError::CALL_METHOD_NOT_FOUND;
	EXPECT_EQ(int64_t(call("add3", { 1, 2, 3 }, call_error)), 6);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
}

TEST_F(ObjectCallTest, CallvUnpacksTheArrayAndReportsFailures) {
	Array arguments;
	arguments.push_back(1);
	arguments.push_back(2);
	arguments.push_back(3);
	EXPECT_EQ(int64_t(subject->callv("add3", arguments)), 6);
	subject->callv("bump", Array());
	EXPECT_EQ(subject->bumps, 1);

	ReportCapture capture;
	Array too_few;
	too_few.push_back(1);
	EXPECT_EQ(subject->callv("add3", too_few).get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: Variant()");
	EXPECT_EQ(capture.only().message,
			"Error calling method from 'callv': 'CallSubject::add3': Method expected 3 argument(s), but called with 1.");
}

TEST_F(ObjectCallTest, CallDeferredQueuesTheCall) {
	Callable::CallError call_error;
	EXPECT_EQ(call("call_deferred", { "bump" }, call_error).get_type(), Variant::NIL);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	call("call_deferred", { 3 }, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(subject->bumps, 0);

	queue->flush();
	EXPECT_EQ(subject->bumps, 1);
}

TEST_F(ObjectCallTest, MethodQueries) {
	EXPECT_TRUE(subject->has_method("free"));
	EXPECT_TRUE(subject->has_method("add3"));
	EXPECT_TRUE(subject->has_method("connect"));
	EXPECT_FALSE(subject->has_method("missing"));

	bool valid = false;
	EXPECT_EQ(subject->get_method_argument_count("free", &valid), 0);
	EXPECT_TRUE(valid);
	EXPECT_EQ(subject->get_method_argument_count("add3", &valid), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(subject->get_method_argument_count("greet", &valid), 2);
	EXPECT_EQ(subject->get_method_argument_count("missing", &valid), 0);
	EXPECT_FALSE(valid);

	List<MethodInfo> methods;
	subject->get_method_list(&methods);
	bool listed = false;
	for (const MethodInfo &method : methods) {
		listed = listed || method.name == "add3";
	}
	EXPECT_TRUE(listed);
}

TEST_F(ObjectCallTest, FreeByNameDeletesTheObject) {
	const ObjectID id = subject->get_instance_id();
	Callable::CallError call_error;
	EXPECT_EQ(call("free", {}, call_error).get_type(), Variant::NIL);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	subject = nullptr;

	// A reference-counted object goes with its last reference instead.
	Ref<RefCounted> shared;
	shared.instantiate();
	ReportCapture capture;
	shared->callp("free", nullptr, 0, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(capture.only().message, "Can't free a reference-counted object.");
	EXPECT_TRUE(shared.is_valid());
}

} // namespace

// Script instances on engine objects: creation and construction order, member access through the
// script chain, calls, notifications, text conversion and destruction.
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZMScriptInstanceTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	static Ref<ZMScript> compiled(const std::string &p_source) {
		Error error = OK;
		Ref<ZMScript> script = zm_runtime_script(p_source, &error);
		EXPECT_EQ(error, OK) << p_source;
		return script;
	}

	static Ref<ZMScript> inner(const Ref<ZMScript> &p_script, const char *p_name) {
		const Ref<ZMScript> *found = p_script->inner_classes.getptr(StringName(p_name));
		return found ? *found : Ref<ZMScript>();
	}

	static Variant call(Object *p_object, const char *p_method, const Vector<Variant> &p_args = Vector<Variant>()) {
		Vector<const Variant *> pointers;
		for (const Variant &argument : p_args) {
			pointers.push_back(&argument);
		}
		CallableCallError error;
		return p_object->callp(StringName(p_method), pointers.ptrw(), pointers.size(), error);
	}

	static Variant make_new(const Ref<ZMScript> &p_script, const Vector<Variant> &p_args, CallableCallError &r_error) {
		Vector<const Variant *> pointers;
		for (const Variant &argument : p_args) {
			pointers.push_back(&argument);
		}
		return p_script->_new(pointers.ptrw(), pointers.size(), r_error);
	}
};

const char *const zminstance_chain_source = R"(extends RefCounted
var log = []
class A extends RefCounted:
	var log = []
	var a = note("A")
	func note(what):
		log.append(what)
		return what
	func _init(x = "none"):
		log.append("A._init " + str(x))
	func _notification(what):
		if what == 77:
			log.append("A.n")
class B extends A:
	var b = note("B")
	func _notification(what):
		if what == 77:
			log.append("B.n")
class C extends B:
	var c = note("C")
	func _init(x):
		log.append("C._init " + str(x))
	func _notification(what):
		if what == 77:
			log.append("C.n")
class D extends B:
	pass
)";

TEST_F(ZMScriptInstanceTest, NewRunsInitialisersTopMostFirstThenOneConstructor) {
	Ref<ZMScript> script = compiled(zminstance_chain_source);
	ASSERT_TRUE(script->is_valid());
	struct Case {
		const char *class_name;
		Vector<Variant> args;
		const char *expected;
	};
	const Case cases[] = {
		{ "C", { 5 }, "[\"A\", \"B\", \"C\", \"C._init 5\"]" },
		{ "D", { 7 }, "[\"A\", \"B\", \"A._init 7\"]" },
		{ "D", {}, "[\"A\", \"B\", \"A._init none\"]" },
	};
	for (const Case &test : cases) {
		CallableCallError error;
		Variant object = make_new(inner(script, test.class_name), test.args, error);
		ASSERT_EQ(error.error, CallableCallError::CALL_OK) << test.class_name;
		Object *instance = object.get_validated_object();
		ASSERT_NE(instance, nullptr);
		EXPECT_EQ(String(Variant(instance->get("log"))).utf8().get_data(), std::string(test.expected))
				<< test.class_name;
	}
}

TEST_F(ZMScriptInstanceTest, NotificationsReachEveryLevelInBothOrders) {
	Ref<ZMScript> script = compiled(zminstance_chain_source);
	CallableCallError error;
	Variant object = make_new(inner(script, "C"), { 1 }, error);
	Object *instance = object.get_validated_object();
	ASSERT_NE(instance, nullptr);
	instance->set("log", Array());
	instance->get_script_instance()->notification(77, false);
	instance->get_script_instance()->notification(77, true);
	EXPECT_EQ(String(Variant(instance->get("log"))).utf8().get_data(),
			std::string("[\"A.n\", \"B.n\", \"C.n\", \"C.n\", \"B.n\", \"A.n\"]"));
}

TEST_F(ZMScriptInstanceTest, FailedConstructionIsUndoneAndReported) {
	Ref<ZMScript> script = compiled(zminstance_chain_source);
	{
		// Too many arguments for C's constructor.
		ReportCapture capture;
		CallableCallError error;
		const Variant object = make_new(inner(script, "C"), { 1, 2 }, error);
		EXPECT_EQ(object.get_type(), Variant::NIL);
		EXPECT_EQ(error.error, CallableCallError::CALL_TOO_MANY_ARGS);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message.rfind("Error constructing a ZMScriptInstance: ", 0), 0u)
				<< capture.only().message;
		EXPECT_NE(capture.only().message.find("_init"), std::string::npos) << capture.only().message;
		EXPECT_EQ(inner(script, "C")->live_instances.first(), nullptr);
	}
	{
		// Attaching needs a constructor callable without arguments.
		ReportCapture capture;
		Ref<RefCounted> target;
		target.instantiate();
		target->set_script(Variant(inner(script, "C").ptr()));
		EXPECT_EQ(target->get_script_instance(), nullptr);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_NE(capture.only().message.find("Error constructing a ZMScriptInstance: "), std::string::npos);
	}
	{
		// The script's engine class is not among the object's.
		Ref<ZMScript> resource_script = compiled("extends Resource\n");
		ReportCapture capture;
		Ref<RefCounted> target;
		target.instantiate();
		target->set_script(Variant(resource_script.ptr()));
		EXPECT_EQ(target->get_script_instance(), nullptr);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message,
				"Script inherits from native type 'Resource', so it can't be assigned to an object of type 'RefCounted'.");
	}
}

TEST_F(ZMScriptInstanceTest, ScriptThatFailsToCompileCannotMakeInstances) {
	Ref<ZMScript> script;
	{
		ReportCapture capture;
		Error error = OK;
		script = zm_runtime_script("extends RefCounted\nfunc f(:\n", &error);
		EXPECT_EQ(error, ERR_PARSE_ERROR);
		ASSERT_GE(capture.count(), 1u);
		EXPECT_EQ(capture.reports()[0].type, ERROR_TYPE_SCRIPT);
		EXPECT_EQ(capture.reports()[0].function, "ZMScript::reload");
	}
	EXPECT_FALSE(script->can_instantiate());
	CallableCallError error;
	EXPECT_EQ(make_new(script, {}, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	ReportCapture capture;
	Ref<RefCounted> target;
	target.instantiate();
	EXPECT_EQ(script->instance_create(target.ptr()), nullptr);
	EXPECT_EQ(capture.only().message, "Script is invalid!");
}

TEST_F(ZMScriptInstanceTest, PropertyWritesConvertOrRefuseAndRunSetters) {
	Ref<ZMScript> script = compiled(R"(extends RefCounted
var untyped
var number: float = 1.5
var count: int = 0
var guarded: int = 0:
	set(value):
		guarded = value * 10
static var shared: float = 0.5
var handled = {}
func _set(name, value):
	if name == "extra":
		handled[name] = value
		return true
	return 1
func _get(name):
	if name == "computed":
		return 42
	return null
)");
	Ref<RefCounted> target;
	target.instantiate();
	target->set_script(Variant(script.ptr()));
	ZMScriptInstance *instance = static_cast<ZMScriptInstance *>(target->get_script_instance());
	ASSERT_NE(instance, nullptr);
	struct Case {
		const char *name;
		Variant value;
		bool stored;
		Variant read_back;
	};
	const Case cases[] = {
		{ "untyped", Variant(Array()), true, Variant(Array()) },
		{ "number", 3, true, 3.0 },
		{ "count", Variant(Array()), false, 0 },
		{ "guarded", 4, true, 40 },
		{ "shared", 2, true, 2.0 },
		{ "extra", "x", true, Variant() },
		{ "nothing", 1, false, Variant() },
	};
	for (const Case &test : cases) {
		EXPECT_EQ(instance->set(StringName(test.name), test.value), test.stored) << test.name;
		if (test.read_back.get_type() == Variant::NIL) {
			continue;
		}
		Variant value;
		EXPECT_TRUE(instance->get(StringName(test.name), value)) << test.name;
		EXPECT_TRUE(value == test.read_back) << test.name << " read " << String(value).utf8().get_data();
		EXPECT_EQ(value.get_type(), test.read_back.get_type()) << test.name;
	}
	Variant value;
	EXPECT_TRUE(instance->get("computed", value));
	EXPECT_EQ(int(value), 42);
	EXPECT_FALSE(instance->get("missing", value));
	EXPECT_TRUE(instance->get("_set", value));
	EXPECT_EQ(value.get_type(), Variant::CALLABLE);
	EXPECT_EQ(Dictionary(Variant(target->get("handled"))).size(), 1);
}

TEST_F(ZMScriptInstanceTest, PropertyListHoldsEachLevelsMembersByIndexThenItsOwnEntries) {
	Ref<ZMScript> script = compiled(R"(extends RefCounted
class Base extends RefCounted:
	var b2 = 2
	var b1 = 1
class Derived extends Base:
	var d = 3
	func _get_property_list():
		return [{"name": "listed", "type": TYPE_INT}, {"type": TYPE_INT}, {"name": "", "type": TYPE_INT},
				{"name": "odd", "type": 39}, {"name": "", "type": TYPE_INT, "usage": 0}]
)");
	CallableCallError error;
	Variant object = make_new(inner(script, "Derived"), {}, error);
	Object *instance = object.get_validated_object();
	ASSERT_NE(instance, nullptr);
	List<PropertyInfo> properties;
	ReportCapture capture;
	instance->get_script_instance()->get_property_list(&properties);
	std::string names;
	for (const PropertyInfo &info : properties) {
		names += std::string(info.name.utf8().get_data()) + ",";
	}
	EXPECT_EQ(names, "d,listed,,b2,b1,");
	EXPECT_EQ(capture.count(), 3u) << "one report per malformed entry";
}

TEST_F(ZMScriptInstanceTest, CallsReadyAndTextConversion) {
	Ref<ZMScript> script = compiled(R"(extends RefCounted
var order = []
class Base extends RefCounted:
	var order = []
	func note(what):
		order.append(what)
		return what
	func twice(x):
		return x * 2
	func _to_string():
		return 5
class Leaf extends Base:
	func _ready():
		note("ready")
	func twice(x):
		return x * 3
	func three(a, b, c):
		return a
)");
	CallableCallError error;
	Variant object = make_new(inner(script, "Leaf"), {}, error);
	Object *instance = object.get_validated_object();
	ASSERT_NE(instance, nullptr);
	ScriptInstance *script_instance = instance->get_script_instance();
	call(instance, "_ready");
	EXPECT_EQ(String(Variant(instance->get("order"))).utf8().get_data(),
			std::string("[\"ready\"]"));
	EXPECT_EQ(int(call(instance, "twice", { 2 })), 6) << "the derived level hides the base's function";
	bool valid = false;
	EXPECT_EQ(script_instance->get_method_argument_count("three", &valid), 3);
	EXPECT_TRUE(valid);
	List<MethodInfo> methods;
	script_instance->get_method_list(&methods);
	int twice_count = 0;
	for (const MethodInfo &info : methods) {
		twice_count += info.name == "twice" ? 1 : 0;
	}
	EXPECT_EQ(twice_count, 2);
	CallableCallError missing;
	script_instance->callp("absent", nullptr, 0, missing);
	EXPECT_EQ(missing.error, CallableCallError::CALL_METHOD_NOT_FOUND);

	ReportCapture capture;
	bool text_valid = true;
	EXPECT_EQ(script_instance->to_string(&text_valid), String());
	EXPECT_FALSE(text_valid);
	EXPECT_EQ(capture.only().message, "Wrong type for _to_string, must be a String.");
}

TEST_F(ZMScriptInstanceTest, ReloadRefusesWhileInstancesLiveUnlessKeepingState) {
	Ref<ZMScript> script = compiled("extends RefCounted\nvar x = 1\n");
	Ref<RefCounted> target;
	target.instantiate();
	target->set_script(Variant(script.ptr()));
	ASSERT_NE(target->get_script_instance(), nullptr);
	{
		ReportCapture capture;
		EXPECT_EQ(script->reload(false), ERR_ALREADY_IN_USE);
		EXPECT_EQ(capture.only().message, "Cannot reload script while instances exist.");
		EXPECT_TRUE(script->is_valid());
	}
	EXPECT_EQ(script->reload(true), OK);
	target->set_script(Variant());
	EXPECT_EQ(script->live_instances.first(), nullptr);
	EXPECT_EQ(script->reload(false), OK);
}

TEST_F(ZMScriptInstanceTest, KeepStateReloadMovesLiveMembersByName) {
	Ref<ZMScript> script = compiled("extends RefCounted\nvar a = 1\nvar b = 2\nfunc sum():\n\treturn a + b\n");
	Ref<RefCounted> target;
	target.instantiate();
	target->set_script(Variant(script.ptr()));
	target->set("a", 10);
	target->set("b", 20);
	script->set_source_code("extends RefCounted\nvar added = 5\nvar b = 0\nvar a = 0\nvar c\n"
							"func sum():\n\treturn a + b + added\n");
	ASSERT_EQ(script->reload(true), OK);
	ZMScriptInstance *instance = static_cast<ZMScriptInstance *>(target->get_script_instance());
	ASSERT_EQ(instance->members.size(), script->member_indices.size());
	EXPECT_EQ(int(target->get("a")), 10);
	EXPECT_EQ(int(target->get("b")), 20);
	EXPECT_EQ(Variant(target->get("added")).get_type(), Variant::NIL) << "a new member starts empty";
	target->set("added", 3);
	EXPECT_EQ(int(call(target.ptr(), "sum")), 33) << "the new code reads the moved slots";
}

TEST_F(ZMScriptInstanceTest, ClassLevelAccessThroughTheScript) {
	Ref<ZMScript> script = compiled(R"(extends RefCounted
const K = 1
static var counter: float = 0.0
static func add(x):
	counter += x
	return counter
func plain():
	return 0
class Inner extends RefCounted:
	const K = 2
)");
	bool valid = false;
	EXPECT_EQ(int(script->get("K", &valid)), 1);
	EXPECT_TRUE(valid);
	script->set("counter", 3, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(Variant(script->get("counter")).get_type(), Variant::FLOAT);
	script->set("counter", Array(), &valid);
	EXPECT_FALSE(valid) << "no float is made from an Array";
	CallableCallError error;
	const Variant two = 2;
	const Variant *argument = &two;
	EXPECT_EQ(double(script->callp("add", &argument, 1, error)), 5.0);
	ReportCapture capture;
	EXPECT_EQ(script->callp("plain", nullptr, 0, error).get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().message, "Can't call non-static function 'plain' in script.");
	EXPECT_EQ(Object::cast_to<ZMScript>(Variant(script->get("Inner")).get_validated_object()),
			inner(script, "Inner").ptr());
	EXPECT_TRUE(script->has_method("plain"));
	EXPECT_TRUE(script->has_static_method("add"));
	EXPECT_FALSE(script->has_static_method("plain"));
}

} // namespace

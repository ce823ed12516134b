// MethodBind and the binder templates: identity, type tables, descriptions, the three call paths,
// defaults and call errors, variadic and static binders, signature hashes and compatibility bindings.
#include "core/object/method_bind.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MBProbe : public Object {
	ZMCLASS(MBProbe, Object);

public:
	enum Shade {
		SHADE_DARK,
		SHADE_LIGHT,
	};
	enum Option {
		OPTION_A = 1,
		OPTION_B = 2,
	};

	int64_t total = 0;
	String last_text;

	int64_t add3(int64_t p_a, int64_t p_b, int64_t p_c) { return total = p_a + p_b + p_c; }
	void set_text(const String &p_text) { last_text = p_text; }
	void set_number(int64_t p_number) { total = p_number; }
	bool is_empty_text() const { return last_text.is_empty(); }
	Variant echo(const Variant &p_value) const { return p_value; }
	Variant pick(const StringName &p_key, const Variant &p_default) const { return p_default.get_type() == Variant::NIL ? Variant(p_key) : p_default; }
	Error fail_with(int32_t p_code) { return Error(p_code); }
	Shade invert(Shade p_shade) const { return p_shade == SHADE_DARK ? SHADE_LIGHT : SHADE_DARK; }
	int64_t options(BitField<Option> p_options) const { return p_options; }
	Object *self() { return this; }
	MBProbe *as_probe() { return this; }
	virtual String speak() const { return "probe"; }
	static int64_t twice(int64_t p_value) { return 2 * p_value; }
	static void nothing() {}
	// Reports its own errors, as variadic methods do.
	Variant sum(const Variant **p_args, int32_t p_argcount, CallableCallError &r_error) {
		if (p_argcount > 3) {
			r_error.error = CallableCallError::CALL_TOO_MANY_ARGS;
			r_error.expected = 3;
			return Variant();
		}
		int64_t result = 0;
		for (int32_t i = 0; i < p_argcount; i++) {
			if (p_args[i]->get_type() != Variant::INT) {
				r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
				r_error.argument = i;
				r_error.expected = Variant::INT;
				return Variant();
			}
			result += int64_t(*p_args[i]);
		}
		return result;
	}
	Error shout(const Variant **, int32_t, CallableCallError &) { return ERR_BUSY; }

protected:
	static void _bind_methods();
};

class MBLoudProbe : public MBProbe {
	ZMCLASS(MBLoudProbe, MBProbe);

public:
	String speak() const override { return "LOUD"; }
};

} // namespace

VARIANT_ENUM_CAST(MBProbe::Shade)
VARIANT_BITFIELD_CAST(MBProbe::Option)

void MBProbe::_bind_methods() {
	ClassDB::bind_method(D_METHOD("add3", "a", "b", "c"), &MBProbe::add3, DEFVAL(20), DEFVAL(300));
	ClassDB::bind_method(D_METHOD("set_text", "text"), &MBProbe::set_text);
	ClassDB::bind_method(D_METHOD("is_empty_text"), &MBProbe::is_empty_text);
	ClassDB::bind_method(D_METHOD("echo", "value"), &MBProbe::echo);
	ClassDB::bind_method(D_METHOD("pick", "key", "default"), &MBProbe::pick, DEFVAL(Variant()));
	ClassDB::bind_method(D_METHOD("fail_with", "code"), &MBProbe::fail_with);
	ClassDB::bind_method(D_METHOD("invert", "shade"), &MBProbe::invert);
	ClassDB::bind_method(D_METHOD("options", "options"), &MBProbe::options);
	ClassDB::bind_method(D_METHOD("self"), &MBProbe::self);
	ClassDB::bind_method(D_METHOD("as_probe"), &MBProbe::as_probe);
	ClassDB::bind_method(D_METHOD("speak"), &MBProbe::speak);
	ClassDB::bind_static_method("MBProbe", D_METHOD("twice", "value"), &MBProbe::twice);
	ClassDB::bind_static_method("MBProbe", D_METHOD("nothing"), &MBProbe::nothing);
	ClassDB::bind_vararg_method("sum", &MBProbe::sum, MethodInfo("sum", PropertyInfo(Variant::INT, "first")));
	ClassDB::bind_vararg_method("shout", &MBProbe::shout, MethodInfo("shout"), false);
}

namespace {

class MethodBindTest : public testing::Test {
protected:
	MBProbe *probe = nullptr;

	static void SetUpTestSuite() {
		ClassDB::register_class<MBProbe>();
		ClassDB::register_class<MBLoudProbe>();
	}
	void SetUp() override { probe = memnew<MBProbe>(); }
	void TearDown() override { memdelete(probe); }

	static MethodBind *bind(const char *p_name) {
		MethodBind *method = ClassDB::get_method("MBProbe", p_name);
		EXPECT_NE(method, nullptr) << p_name;
		return method;
	}

	static Variant call(Object *p_object, const char *p_name, std::vector<Variant> p_args, CallableCallError &r_error) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		return bind(p_name)->call(p_object, pointers.data(), int32_t(pointers.size()), r_error);
	}
};

TEST_F(MethodBindTest, IdsFollowConstructionOrder) {
	const int32_t first = bind("add3")->get_method_id();
	EXPECT_EQ(bind("set_text")->get_method_id(), first + 1);
	EXPECT_EQ(bind("is_empty_text")->get_method_id(), first + 2);
	// A refused binding still used up its id.
	{
		ReportCapture capture;
		EXPECT_EQ(ClassDB::bind_method(D_METHOD("add3"), &MBProbe::add3), nullptr);
	}
	MethodBind *next = create_method_bind(&MBProbe::add3);
	EXPECT_GT(next->get_method_id(), bind("shout")->get_method_id() + 1);
	memdelete(next);
}

TEST_F(MethodBindTest, TypeTableHoldsTheResultFirst) {
	MethodBind *add3 = bind("add3");
	ASSERT_EQ(add3->get_argument_count(), 3);
	EXPECT_EQ(add3->get_argument_type(-1), Variant::INT);
	for (int32_t i = 0; i < 3; i++) {
		EXPECT_EQ(add3->get_argument_type(i), Variant::INT);
	}
	MethodBind *set_text = bind("set_text");
	EXPECT_EQ(set_text->get_argument_type(-1), Variant::NIL);
	EXPECT_EQ(set_text->get_argument_type(0), Variant::STRING);
	EXPECT_FALSE(set_text->has_return());
	EXPECT_TRUE(add3->has_return());
}

TEST_F(MethodBindTest, DescriptionsOfParametersAndResults) {
	struct Case {
		const char *method;
		int32_t index;
		Variant::Type type;
		const char *class_name;
		uint32_t usage;
	};
	const Case cases[] = {
		{ "echo", -1, Variant::NIL, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT },
		{ "echo", 0, Variant::NIL, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT },
		{ "fail_with", -1, Variant::INT, "Error", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM },
		{ "invert", 0, Variant::INT, "MBProbe.Shade", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM },
		{ "options", 0, Variant::INT, "MBProbe.Option", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_BITFIELD },
		{ "self", -1, Variant::OBJECT, "Object", PROPERTY_USAGE_DEFAULT },
		{ "as_probe", -1, Variant::OBJECT, "MBProbe", PROPERTY_USAGE_DEFAULT },
		{ "pick", 0, Variant::STRING_NAME, "", PROPERTY_USAGE_DEFAULT },
		// Past the parameters: the result's description, or the empty one without a result.
		{ "pick", 5, Variant::NIL, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT },
		{ "set_text", 5, Variant::NIL, "", PROPERTY_USAGE_DEFAULT },
		{ "add3", 7, Variant::INT, "", PROPERTY_USAGE_DEFAULT },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.index));
		const PropertyInfo info = bind(c.method)->gen_argument_type_info(c.index);
		EXPECT_EQ(info.type, c.type);
		EXPECT_EQ(text_of(info.class_name), c.class_name);
		EXPECT_EQ(info.usage, c.usage);
		EXPECT_EQ(text_of(info.name), "");
	}
}

TEST_F(MethodBindTest, CheckedArgumentInfoReportsBadIndexes) {
	MethodBind *add3 = bind("add3");
	ReportCapture capture;
	for (int32_t index : { -1, 3 }) {
		const PropertyInfo info = add3->get_argument_info(index);
		EXPECT_EQ(info.type, Variant::NIL);
		EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	}
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "get_argument_info");
	EXPECT_EQ(capture.reports()[1].error, "Index p_argument = 3 is out of bounds (get_argument_count() = 3).");
	EXPECT_EQ(add3->get_return_info().type, Variant::INT);
}

TEST_F(MethodBindTest, CallFillsDefaultsAndReportsMissingArguments) {
	struct Case {
		std::vector<Variant> args;
		CallableCallError::Error error;
		int64_t result;
	};
	const Case cases[] = {
		{ { 1, 2, 3 }, CallableCallError::CALL_OK, 6 },
		{ { 1, 2 }, CallableCallError::CALL_OK, 303 },
		{ { 1 }, CallableCallError::CALL_OK, 321 },
		{ { 1, 2, 3, 4000 }, CallableCallError::CALL_OK, 6 },
		{ { "5", 2.9, true }, CallableCallError::CALL_OK, 8 },
		{ {}, CallableCallError::CALL_TOO_FEW_ARGS, 0 },
	};
	MethodBind *add3 = bind("add3");
	EXPECT_EQ(add3->get_default_argument_count(), 2);
	EXPECT_EQ(add3->get_default_argument_ptr(0), nullptr);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.args.size());
		CallableCallError error;
		error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		probe->total = -1;
		const Variant result = call(probe, "add3", c.args, error);
		EXPECT_EQ(error.error, c.error);
		if (c.error == CallableCallError::CALL_OK) {
			EXPECT_EQ(result, Variant(c.result));
			EXPECT_EQ(probe->total, c.result);
		} else {
			EXPECT_EQ(error.expected, 1);
			EXPECT_EQ(result.get_type(), Variant::NIL);
			EXPECT_EQ(probe->total, -1);
		}
	}
}

TEST_F(MethodBindTest, ResultsBecomeVariants) {
	CallableCallError error;
	EXPECT_EQ(call(probe, "fail_with", { int64_t(ERR_BUSY) }, error), Variant(int64_t(ERR_BUSY)));
	EXPECT_EQ(call(probe, "invert", { int64_t(MBProbe::SHADE_DARK) }, error), Variant(int64_t(MBProbe::SHADE_LIGHT)));
	EXPECT_EQ(call(probe, "options", { int64_t(3) }, error), Variant(int64_t(3)));
	EXPECT_EQ(call(probe, "is_empty_text", {}, error), Variant(true));
	EXPECT_EQ(static_cast<Object *>(call(probe, "self", {}, error)), probe);
	const Variant picked = call(probe, "pick", { StringName("key") }, error);
	EXPECT_EQ(picked.get_type(), Variant::STRING_NAME);
	EXPECT_EQ(call(probe, "pick", { StringName("key"), 5 }, error), Variant(5));
	EXPECT_EQ(call(probe, "set_text", { "hello" }, error).get_type(), Variant::NIL);
	EXPECT_EQ(text_of(probe->last_text), "hello");
}

TEST_F(MethodBindTest, ValidatedAndPointerCallsAgreeWithCall) {
	const Variant a = int64_t(1), b = int64_t(20), c = int64_t(300);
	const Variant *args[] = { &a, &b, &c };
	Variant result = int64_t(0);
	bind("add3")->validated_call(probe, args, &result);
	EXPECT_EQ(result, Variant(int64_t(321)));

	const int64_t x = 4, y = 5, z = 6;
	const void *pointers[] = { &x, &y, &z };
	int64_t native_result = 0;
	bind("add3")->ptrcall(probe, pointers, &native_result);
	EXPECT_EQ(native_result, 15);

	const String text = "native";
	const void *text_args[] = { &text };
	bind("set_text")->ptrcall(probe, text_args, nullptr);
	EXPECT_EQ(text_of(probe->last_text), "native");
	bool empty = true;
	bind("is_empty_text")->ptrcall(probe, nullptr, &empty);
	EXPECT_FALSE(empty);

	const Variant code = int64_t(ERR_BUSY);
	const Variant *code_args[] = { &code };
	Variant error_result = int64_t(0);
	bind("fail_with")->validated_call(probe, code_args, &error_result);
	EXPECT_EQ(error_result, Variant(int64_t(ERR_BUSY)));
}

TEST_F(MethodBindTest, EffectiveFlagsFollowTheKindOfBinding) {
	struct Case {
		const char *method;
		uint32_t flags;
	};
	const Case cases[] = {
		{ "add3", METHOD_FLAG_NORMAL },
		{ "is_empty_text", METHOD_FLAG_NORMAL | METHOD_FLAG_CONST },
		{ "twice", METHOD_FLAG_NORMAL | METHOD_FLAG_STATIC },
		{ "sum", METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(bind(c.method)->get_method_flags(), c.flags) << c.method;
		EXPECT_EQ(bind(c.method)->get_hint_flags(), uint32_t(METHOD_FLAGS_DEFAULT)) << c.method;
	}
}

TEST_F(MethodBindTest, StaticBindingsIgnoreTheObject) {
	CallableCallError error;
	EXPECT_EQ(call(nullptr, "twice", { int64_t(21) }, error), Variant(int64_t(42)));
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(text_of(bind("twice")->get_instance_class()), "MBProbe");
	EXPECT_EQ(call(nullptr, "nothing", {}, error).get_type(), Variant::NIL);
}

TEST_F(MethodBindTest, VirtualMembersReachTheOverride) {
	MBLoudProbe *loud = memnew<MBLoudProbe>();
	CallableCallError error;
	EXPECT_EQ(text_of(call(loud, "speak", {}, error)), "LOUD");
	EXPECT_EQ(text_of(call(probe, "speak", {}, error)), "probe");
	memdelete(loud);
}

TEST_F(MethodBindTest, VariadicBindingsPassTheListThrough) {
	MethodBind *sum = bind("sum");
	EXPECT_TRUE(sum->is_vararg());
	EXPECT_EQ(sum->get_argument_count(), 1);
	EXPECT_EQ(sum->gen_argument_type(-1), Variant::NIL);
	EXPECT_EQ(sum->get_argument_type(0), Variant::INT);
	EXPECT_EQ(text_of(sum->gen_argument_type_info(0).name), "first");
	const PropertyInfo extra = sum->gen_argument_type_info(3);
	EXPECT_EQ(text_of(extra.name), "arg_3");
	EXPECT_EQ(extra.type, Variant::NIL);
	EXPECT_EQ(extra.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
	EXPECT_EQ(bind("shout")->gen_argument_type(-1), Variant::INT);
	EXPECT_EQ(text_of(bind("shout")->get_return_info().class_name), "Error");

	struct Case {
		std::vector<Variant> args;
		CallableCallError::Error error;
		int32_t argument;
		int32_t expected;
		Variant result;
	};
	const Case cases[] = {
		{ { 1, 2, 3 }, CallableCallError::CALL_OK, 0, 0, Variant(int64_t(6)) },
		{ {}, CallableCallError::CALL_OK, 0, 0, Variant(int64_t(0)) },
		{ { 1, 2, 3, 4 }, CallableCallError::CALL_TOO_MANY_ARGS, 0, 3, Variant() },
		{ { 1, "two" }, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 1, Variant::INT, Variant() },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.args.size());
		CallableCallError error;
		const Variant result = call(probe, "sum", c.args, error);
		EXPECT_EQ(error.error, c.error);
		EXPECT_EQ(result, c.result);
		if (c.error != CallableCallError::CALL_OK) {
			EXPECT_EQ(error.argument, c.argument);
			EXPECT_EQ(error.expected, c.expected);
		}
	}
	CallableCallError error;
	EXPECT_EQ(call(probe, "shout", {}, error), Variant(int64_t(ERR_BUSY)));
}

TEST_F(MethodBindTest, VariadicBindingsRefuseTheFastPaths) {
	ReportCapture capture;
	Variant result = int64_t(7);
	bind("sum")->validated_call(probe, nullptr, &result);
	bind("sum")->ptrcall(probe, nullptr, &result);
	EXPECT_EQ(result, Variant(int64_t(7)));
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "validated_call");
	EXPECT_EQ(capture.reports()[0].file, "./core/object/method_bind");
	EXPECT_EQ(capture.reports()[0].error, "Method/function failed.");
	EXPECT_EQ(capture.reports()[0].message, "Validated call can't be used with vararg methods. This is a bug.");
	EXPECT_EQ(capture.reports()[1].function, "ptrcall");
	EXPECT_EQ(capture.reports()[1].message, "ptrcall can't be used with vararg methods. This is a bug.");
}

TEST_F(MethodBindTest, VariadicNameClashesAreRefused) {
	ReportCapture capture;
	EXPECT_EQ(ClassDB::bind_vararg_method("sum", &MBProbe::sum), nullptr);
	EXPECT_EQ(capture.only().message, "Method already bound: 'MBProbe::sum'.");
}

TEST_F(MethodBindTest, SignatureHashIgnoresNamesButNotTypesOrDefaults) {
	MethodBind *plain = create_method_bind(&MBProbe::set_text);
	MethodBind *renamed = create_method_bind(&MBProbe::set_text);
	MethodBind *other_type = create_method_bind(&MBProbe::set_number);
	renamed->set_name("renamed");
	EXPECT_EQ(plain->get_hash(), renamed->get_hash());
	EXPECT_EQ(plain->get_hash(), bind("set_text")->get_hash());
	EXPECT_NE(plain->get_hash(), other_type->get_hash());

	Vector<Variant> defaults;
	defaults.push_back("default");
	renamed->set_default_arguments(defaults);
	EXPECT_EQ(renamed->get_default_argument_count(), 1);
	EXPECT_NE(plain->get_hash(), renamed->get_hash());
	memdelete(plain);
	memdelete(renamed);
	memdelete(other_type);
}

TEST_F(MethodBindTest, CompatibilityBindingsAreFoundByHash) {
	// An older signature of "echo" that took an integer and returned nothing.
	MethodBind *old_echo = ClassDB::bind_compatibility_method(D_METHOD("echo", "value"), &MBProbe::set_text);
	ASSERT_NE(old_echo, nullptr);
	MethodBind *current = bind("echo");
	EXPECT_EQ(ClassDB::get_method("MBProbe", "echo"), current);

	bool exists = false;
	bool deprecated = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("MBLoudProbe", "echo", current->get_hash(), &exists, &deprecated),
			current);
	EXPECT_TRUE(exists);
	EXPECT_FALSE(deprecated);
	exists = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("MBProbe", "echo", old_echo->get_hash(), &exists, &deprecated),
			old_echo);
	EXPECT_TRUE(exists);
	EXPECT_TRUE(deprecated);
	exists = false;
	deprecated = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("MBProbe", "echo", 12345u, &exists, &deprecated), nullptr);
	EXPECT_TRUE(exists);
	EXPECT_FALSE(deprecated);
}

TEST_F(MethodBindTest, BindingForAnUnregisteredClassIsRefused) {
	ReportCapture capture;
	MethodBind *orphan = create_static_method_bind(&MBProbe::twice);
	orphan->set_instance_class("MBNowhere");
	EXPECT_EQ(ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, orphan, false, "twice", nullptr, 0), nullptr);
	EXPECT_EQ(capture.only().message, "Couldn't bind method 'twice' for instance 'MBNowhere'.");
}

TEST(MethodBindNamesTest, QualifiedEnumNamesBecomeClassInfoNames) {
	struct Case {
		const char *qualified;
		const char *expected;
	};
	const Case cases[] = {
		{ "Object::ConnectFlags", "Object.ConnectFlags" },
		{ "Mode", "Mode" },
		{ "Outer::Inner::Mode", "Inner.Mode" },
		{ "::Leading::Mode", "Leading.Mode" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(qualified_enum_to_class_info_name(c.qualified)), c.expected) << c.qualified;
	}
}

} // namespace

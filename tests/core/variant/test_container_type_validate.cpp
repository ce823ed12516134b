// The element-type record of typed containers: acceptance, strict conversion, object and script checks.
#include "core/variant/container_type_validate.h"

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ValidateNode : public Object {
	ZMCLASS(ValidateNode, Object);
};

class ValidateControl : public ValidateNode {
	ZMCLASS(ValidateControl, ValidateNode);
};

class ValidateResource : public Object {
	ZMCLASS(ValidateResource, Object);
};

// Names live for the whole test; reports go to a handler.
class ContainerTypeValidateTest : public ::testing::Test {
protected:
	ReportCapture capture;

	static ContainerTypeValidate record(Variant::Type p_type, const StringName &p_class_name = StringName()) {
		ContainerTypeValidate result;
		result.type = p_type;
		result.class_name = p_class_name;
		result.context = "TypedArray";
		return result;
	}

	// The one report of a refusal: a failed method returning false, under the given function.
	void expect_refusal(const char *p_function, const std::string &p_message) {
		ASSERT_EQ(capture.count(), 1u);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, p_function);
		EXPECT_EQ(report.file, "core/variant/container_type_validate");
		EXPECT_EQ(report.error, "Method/function failed. Returning: false");
		EXPECT_EQ(report.message, p_message);
		capture.clear();
	}
};

TEST_F(ContainerTypeValidateTest, UntypedAcceptsEverythingUnchanged) {
	ContainerTypeValidate untyped;
	EXPECT_STREQ(untyped.context, "container");
	ValidateNode *node = memnew<ValidateNode>();
	Variant values[] = { Variant(), Variant(1), Variant(2.5), Variant("text"), Variant(node), Variant(Array()) };
	for (Variant &value : values) {
		const Variant::Type before = value.get_type();
		EXPECT_TRUE(untyped.validate(value, "push_back"));
		EXPECT_EQ(value.get_type(), before);
	}
	memdelete(node);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ContainerTypeValidateTest, StrictConversionsAreAccepted) {
	struct Case {
		Variant::Type target;
		Variant value;
	};
	PackedInt32Array packed;
	packed.push_back(7);
	const Case cases[] = {
		{ Variant::FLOAT, Variant(1) },
		{ Variant::INT, Variant(2.75) },
		{ Variant::INT, Variant(true) },
		{ Variant::FLOAT, Variant(true) },
		{ Variant::STRING, Variant(StringName("name")) },
		{ Variant::STRING, Variant(NodePath("a/b")) },
		{ Variant::STRING_NAME, Variant(String("name")) },
		{ Variant::NODE_PATH, Variant(String("a/b")) },
		{ Variant::VECTOR2, Variant(Vector2i(1, 2)) },
		{ Variant::VECTOR2I, Variant(Vector2(1, 2)) },
		{ Variant::ARRAY, Variant(packed) },
	};
	for (const Case &c : cases) {
		Variant value = c.value;
		EXPECT_TRUE(record(c.target).validate(value, "push_back")) << Variant::get_type_name(c.target).utf8().get_data();
		EXPECT_EQ(value.get_type(), c.target);
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ContainerTypeValidateTest, ConversionsKeepTheValue) {
	Variant to_float = 1;
	ASSERT_TRUE(record(Variant::FLOAT).validate(to_float));
	EXPECT_EQ(double(to_float), 1.0);

	Variant to_int = 2.75;
	ASSERT_TRUE(record(Variant::INT).validate(to_int));
	EXPECT_EQ(int64_t(to_int), 2);

	Variant to_vector = Vector2i(3, -4);
	ASSERT_TRUE(record(Variant::VECTOR2).validate(to_vector));
	EXPECT_EQ(Vector2(to_vector), Vector2(3, -4));
}

TEST_F(ContainerTypeValidateTest, RefusesWhatDoesNotConvertStrictly) {
	Variant number = 5;
	EXPECT_FALSE(record(Variant::STRING).validate(number, "push_back"));
	EXPECT_EQ(number.get_type(), Variant::INT);
	expect_refusal("_internal_validate",
			"Attempted to push_back a variable of type 'int' into a TypedArray of type 'String'.");

	Variant into_object = 5;
	EXPECT_FALSE(record(Variant::OBJECT).validate(into_object, "use 'has'"));
	expect_refusal("_internal_validate",
			"Attempted to use 'has' a variable of type 'int' into a TypedArray of type 'Object'.");

	// Only the listed sources convert: a String does not become an int.
	Variant text = "12";
	EXPECT_FALSE(record(Variant::INT).validate(text, "insert"));
	EXPECT_EQ(text.get_type(), Variant::STRING);
	expect_refusal("_internal_validate", "Attempted to insert a variable of type 'String' into a TypedArray of type 'int'.");
}

TEST_F(ContainerTypeValidateTest, ObjectRecordChecksTheClassChain) {
	const ContainerTypeValidate nodes = record(Variant::OBJECT, StringName("ValidateNode"));

	Variant nil;
	EXPECT_TRUE(nodes.validate(nil, "push_back"));
	Variant null_object = static_cast<Object *>(nullptr);
	EXPECT_TRUE(nodes.validate(null_object, "push_back"));

	ValidateNode *node = memnew<ValidateNode>();
	ValidateControl *control = memnew<ValidateControl>();
	ValidateResource *resource = memnew<ValidateResource>();

	Variant node_value = node;
	EXPECT_TRUE(nodes.validate(node_value, "push_back"));
	Variant control_value = control;
	EXPECT_TRUE(nodes.validate(control_value, "push_back"));
	EXPECT_EQ(capture.count(), 0u);

	Variant resource_value = resource;
	EXPECT_FALSE(nodes.validate(resource_value, "push_back"));
	expect_refusal("_internal_validate_object",
			"Attempted to push_back an object of type 'ValidateResource' into a TypedArray, which does not inherit "
			"from 'ValidateNode'.");
	EXPECT_FALSE(nodes.validate_object(resource_value, "assign"));
	expect_refusal("_internal_validate_object",
			"Attempted to assign an object of type 'ValidateResource' into a TypedArray, which does not inherit "
			"from 'ValidateNode'.");

	// Without a class name any object passes.
	EXPECT_TRUE(record(Variant::OBJECT).validate(resource_value, "push_back"));

	memdelete(node);
	memdelete(control);
	memdelete(resource);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ContainerTypeValidateTest, ScriptRecordRefusesObjectsWithoutTheScript) {
	ContainerTypeValidate scripted = record(Variant::OBJECT, StringName("ValidateNode"));
	scripted.script = Ref<RefCounted>(memnew<RefCounted>());

	ValidateNode *node = memnew<ValidateNode>();
	Variant value = node;
	EXPECT_FALSE(scripted.validate(value, "push_back"));
	// The message names the class of the record's script object.
	expect_refusal("_internal_validate_object",
			"Attempted to push_back an object into a TypedArray, that does not inherit from 'RefCounted'.");
	memdelete(node);
}

TEST_F(ContainerTypeValidateTest, EqualityIsByTypeClassAndScriptIdentity) {
	EXPECT_EQ(record(Variant::INT), record(Variant::INT));
	EXPECT_NE(record(Variant::INT), record(Variant::FLOAT));
	EXPECT_NE(record(Variant::OBJECT, StringName("ValidateNode")), record(Variant::OBJECT));

	ContainerTypeValidate first = record(Variant::OBJECT, StringName("ValidateNode"));
	ContainerTypeValidate second = first;
	EXPECT_EQ(first, second);
	second.script = Ref<RefCounted>(memnew<RefCounted>());
	EXPECT_NE(first, second);
	first.script = Ref<RefCounted>(memnew<RefCounted>());
	EXPECT_NE(first, second);
	first.script = second.script;
	EXPECT_EQ(first, second);
}

TEST_F(ContainerTypeValidateTest, CanReference) {
	const ContainerTypeValidate any_object = record(Variant::OBJECT);
	const ContainerTypeValidate nodes = record(Variant::OBJECT, StringName("ValidateNode"));

	EXPECT_TRUE(any_object.can_reference(nodes));
	EXPECT_TRUE(nodes.can_reference(nodes));
	EXPECT_FALSE(nodes.can_reference(any_object));
	EXPECT_FALSE(nodes.can_reference(record(Variant::INT)));
	EXPECT_TRUE(record(Variant::INT).can_reference(record(Variant::INT)));

	ContainerTypeValidate scripted = nodes;
	scripted.script = Ref<RefCounted>(memnew<RefCounted>());
	EXPECT_TRUE(nodes.can_reference(scripted));
	EXPECT_FALSE(scripted.can_reference(nodes));
	EXPECT_TRUE(scripted.can_reference(scripted));
	EXPECT_EQ(capture.count(), 0u);
}

} // namespace

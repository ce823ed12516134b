// The Variant constructor lists: registered signatures, the lookups by index and their reports, the
// choice of a constructor for an argument list, and the agreement of the three call forms.
#include "core/variant/variant.h"

#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/variant_construct_families.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/variant_construct_forms.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string type_name(Variant::Type p_type) {
	return text_of(Variant::get_type_name(p_type));
}

// "Rect2(x: float, y: float, width: float, height: float)".
std::string signature_of(const MethodInfo &p_info) {
	std::string text = text_of(p_info.name) + "(";
	for (int64_t i = 0; i < p_info.arguments.size(); i++) {
		const PropertyInfo &argument = p_info.arguments[i];
		text += (i > 0 ? ", " : "") + text_of(argument.name) + ": " + type_name(argument.type);
	}
	return text + ")";
}

// Every constructor of every type, in registration order.
const char *const registered_signatures[] = {
	"Nil()",
	"Nil(from: Nil)",
	"bool()",
	"bool(from: bool)",
	"bool(from: int)",
	"bool(from: float)",
	"int()",
	"int(from: int)",
	"int(from: float)",
	"int(from: bool)",
	"int(from: String)",
	"float()",
	"float(from: float)",
	"float(from: int)",
	"float(from: bool)",
	"float(from: String)",
	"String()",
	"String(from: String)",
	"String(from: StringName)",
	"String(from: NodePath)",
	"Vector2()",
	"Vector2(from: Vector2)",
	"Vector2(from: Vector2i)",
	"Vector2(x: float, y: float)",
	"Vector2i()",
	"Vector2i(from: Vector2i)",
	"Vector2i(from: Vector2)",
	"Vector2i(x: int, y: int)",
	"Rect2()",
	"Rect2(from: Rect2)",
	"Rect2(from: Rect2i)",
	"Rect2(position: Vector2, size: Vector2)",
	"Rect2(x: float, y: float, width: float, height: float)",
	"Rect2i()",
	"Rect2i(from: Rect2i)",
	"Rect2i(from: Rect2)",
	"Rect2i(position: Vector2i, size: Vector2i)",
	"Rect2i(x: int, y: int, width: int, height: int)",
	"Vector3()",
	"Vector3(from: Vector3)",
	"Vector3(from: Vector3i)",
	"Vector3(x: float, y: float, z: float)",
	"Vector3i()",
	"Vector3i(from: Vector3i)",
	"Vector3i(from: Vector3)",
	"Vector3i(x: int, y: int, z: int)",
	"Transform2D()",
	"Transform2D(from: Transform2D)",
	"Transform2D(rotation: float, position: Vector2)",
	"Transform2D(rotation: float, scale: Vector2, skew: float, position: Vector2)",
	"Transform2D(x_axis: Vector2, y_axis: Vector2, origin: Vector2)",
	"Vector4()",
	"Vector4(from: Vector4)",
	"Vector4(from: Vector4i)",
	"Vector4(x: float, y: float, z: float, w: float)",
	"Vector4i()",
	"Vector4i(from: Vector4i)",
	"Vector4i(from: Vector4)",
	"Vector4i(x: int, y: int, z: int, w: int)",
	"Plane()",
	"Plane(from: Plane)",
	"Plane(normal: Vector3)",
	"Plane(normal: Vector3, d: float)",
	"Plane(normal: Vector3, point: Vector3)",
	"Plane(point1: Vector3, point2: Vector3, point3: Vector3)",
	"Plane(a: float, b: float, c: float, d: float)",
	"Quaternion()",
	"Quaternion(from: Quaternion)",
	"Quaternion(from: Basis)",
	"Quaternion(axis: Vector3, angle: float)",
	"Quaternion(arc_from: Vector3, arc_to: Vector3)",
	"Quaternion(x: float, y: float, z: float, w: float)",
	"AABB()",
	"AABB(from: AABB)",
	"AABB(position: Vector3, size: Vector3)",
	"Basis()",
	"Basis(from: Basis)",
	"Basis(from: Quaternion)",
	"Basis(axis: Vector3, angle: float)",
	"Basis(x_axis: Vector3, y_axis: Vector3, z_axis: Vector3)",
	"Transform3D()",
	"Transform3D(from: Transform3D)",
	"Transform3D(basis: Basis, origin: Vector3)",
	"Transform3D(x_axis: Vector3, y_axis: Vector3, z_axis: Vector3, origin: Vector3)",
	"Transform3D(from: Projection)",
	"Projection()",
	"Projection(from: Projection)",
	"Projection(from: Transform3D)",
	"Projection(x_axis: Vector4, y_axis: Vector4, z_axis: Vector4, w_axis: Vector4)",
	"Color()",
	"Color(from: Color)",
	"Color(from: Color, alpha: float)",
	"Color(r: float, g: float, b: float)",
	"Color(r: float, g: float, b: float, a: float)",
	"Color(code: String)",
	"Color(code: String, alpha: float)",
	"StringName()",
	"StringName(from: StringName)",
	"StringName(from: String)",
	"NodePath()",
	"NodePath(from: NodePath)",
	"NodePath(from: String)",
	"RID()",
	"RID(from: RID)",
	"Object()",
	"Object(from: Object)",
	"Object(from: Nil)",
	"Callable()",
	"Callable(from: Callable)",
	"Callable(object: Object, method: StringName)",
	"Signal()",
	"Signal(from: Signal)",
	"Signal(object: Object, signal: StringName)",
	"Dictionary()",
	"Dictionary(from: Dictionary)",
	("Dictionary(base: Dictionary, key_type: int, key_class_name: StringName, key_script: Nil, value_type: int, "
	 "value_class_name: StringName, value_script: Nil)"),
	"Array()",
	"Array(from: Array)",
	"Array(base: Array, type: int, class_name: StringName, script: Nil)",
	"Array(from: PackedByteArray)",
	"Array(from: PackedInt32Array)",
	"Array(from: PackedInt64Array)",
	"Array(from: PackedFloat32Array)",
	"Array(from: PackedFloat64Array)",
	"Array(from: PackedStringArray)",
	"Array(from: PackedVector2Array)",
	"Array(from: PackedVector3Array)",
	"Array(from: PackedColorArray)",
	"Array(from: PackedVector4Array)",
	"PackedByteArray()",
	"PackedByteArray(from: PackedByteArray)",
	"PackedByteArray(from: Array)",
	"PackedInt32Array()",
	"PackedInt32Array(from: PackedInt32Array)",
	"PackedInt32Array(from: Array)",
	"PackedInt64Array()",
	"PackedInt64Array(from: PackedInt64Array)",
	"PackedInt64Array(from: Array)",
	"PackedFloat32Array()",
	"PackedFloat32Array(from: PackedFloat32Array)",
	"PackedFloat32Array(from: Array)",
	"PackedFloat64Array()",
	"PackedFloat64Array(from: PackedFloat64Array)",
	"PackedFloat64Array(from: Array)",
	"PackedStringArray()",
	"PackedStringArray(from: PackedStringArray)",
	"PackedStringArray(from: Array)",
	"PackedVector2Array()",
	"PackedVector2Array(from: PackedVector2Array)",
	"PackedVector2Array(from: Array)",
	"PackedVector3Array()",
	"PackedVector3Array(from: PackedVector3Array)",
	"PackedVector3Array(from: Array)",
	"PackedColorArray()",
	"PackedColorArray(from: PackedColorArray)",
	"PackedColorArray(from: Array)",
	"PackedVector4Array()",
	"PackedVector4Array(from: PackedVector4Array)",
	"PackedVector4Array(from: Array)",
};

TEST(VariantConstruct, EveryTypeListsItsSignaturesInIndexOrder) {
	std::vector<std::string> listed;
	int total = 0;
	for (int number = 0; number < Variant::VARIANT_MAX; number++) {
		const Variant::Type type = Variant::Type(number);
		List<MethodInfo> methods;
		Variant::get_constructor_list(type, &methods);
		EXPECT_EQ(methods.size(), Variant::get_constructor_count(type)) << type_name(type);
		total += Variant::get_constructor_count(type);

		int index = 0;
		for (const MethodInfo &info : methods) {
			listed.push_back(signature_of(info));
			EXPECT_EQ(info.return_val.type, type);
			EXPECT_TRUE(info.return_val.name.is_empty());
			EXPECT_EQ(info.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
			EXPECT_EQ(info.flags, uint32_t(METHOD_FLAG_NORMAL));
			EXPECT_EQ(info.id, 0);
			EXPECT_TRUE(info.default_arguments.is_empty());
			EXPECT_EQ(info.arguments.size(), Variant::get_constructor_argument_count(type, index));
			for (int i = 0; i < int(info.arguments.size()); i++) {
				const PropertyInfo &argument = info.arguments[i];
				EXPECT_EQ(argument.type, Variant::get_constructor_argument_type(type, index, i));
				EXPECT_EQ(text_of(argument.name), text_of(Variant::get_constructor_argument_name(type, index, i)));
				EXPECT_EQ(argument.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
				EXPECT_EQ(argument.hint, PROPERTY_HINT_NONE);
				EXPECT_TRUE(argument.hint_string.is_empty());
				EXPECT_EQ(argument.class_name, StringName());
			}
			index++;
		}
	}
	EXPECT_EQ(total, 159);
	EXPECT_EQ(listed, std::vector<std::string>(std::begin(registered_signatures), std::end(registered_signatures)));
}

TEST(VariantConstruct, ListingAppendsAfterWhatTheListHolds) {
	List<MethodInfo> methods;
	methods.push_back(MethodInfo("kept"));
	Variant::get_constructor_list(Variant::RECT2, &methods);
	Variant::get_constructor_list(Variant::RECT2, &methods);
	ASSERT_EQ(methods.size(), 11);
	std::vector<std::string> names = { text_of(methods.front()->get().name) };
	for (const List<MethodInfo>::Element *element = methods.front()->next(); element; element = element->next()) {
		names.push_back(text_of(element->get().name));
	}
	EXPECT_EQ(names.front(), "kept");
	EXPECT_EQ(names, std::vector<std::string>({ "kept", "Rect2", "Rect2", "Rect2", "Rect2", "Rect2", "Rect2", "Rect2",
							 "Rect2", "Rect2", "Rect2" }));
	EXPECT_EQ(signature_of(methods.back()->get()), "Rect2(x: float, y: float, width: float, height: float)");
}

TEST(VariantConstruct, ArgumentTypeGettersOutsideTheArguments) {
	struct Case {
		Variant::Type type;
		int constructor;
		int argument;
		Variant::Type expected;
	};
	const Case cases[] = {
		{ Variant::INT, 1, 5, Variant::NIL },
		{ Variant::INT, 4, 3, Variant::STRING },
		{ Variant::INT, 4, 5, Variant::STRING },
		{ Variant::FLOAT, 4, 3, Variant::STRING },
		{ Variant::BOOL, 2, 1, Variant::NIL },
		{ Variant::BOOL, 0, 0, Variant::NIL },
		{ Variant::RECT2I, 4, 3, Variant::INT },
		{ Variant::RECT2I, 4, 4, Variant::NIL },
		{ Variant::VECTOR2, 3, -1, Variant::NIL },
		{ Variant::VECTOR3, 2, 0, Variant::VECTOR3I },
		{ Variant::VECTOR3, 2, 1, Variant::NIL },
		{ Variant::TRANSFORM2D, 3, 1, Variant::VECTOR2 },
		{ Variant::TRANSFORM2D, 3, 2, Variant::FLOAT },
		{ Variant::PLANE, 3, 2, Variant::NIL },
		{ Variant::QUATERNION, 4, -1, Variant::NIL },
		{ Variant::COLOR, 6, 2, Variant::NIL },
		{ Variant::OBJECT, 1, 3, Variant::OBJECT },
		{ Variant::OBJECT, 1, -1, Variant::OBJECT },
		{ Variant::OBJECT, 2, 0, Variant::NIL },
		{ Variant::CALLABLE, 2, 0, Variant::OBJECT },
		{ Variant::CALLABLE, 2, 2, Variant::STRING_NAME },
		{ Variant::SIGNAL, 2, -1, Variant::STRING_NAME },
		{ Variant::DICTIONARY, 2, 7, Variant::NIL },
		{ Variant::DICTIONARY, 2, 3, Variant::NIL },
		{ Variant::DICTIONARY, 2, 5, Variant::STRING_NAME },
		{ Variant::ARRAY, 2, -1, Variant::NIL },
		{ Variant::ARRAY, 2, 4, Variant::NIL },
		{ Variant::ARRAY, 3, 7, Variant::PACKED_BYTE_ARRAY },
		{ Variant::ARRAY, 12, -1, Variant::PACKED_VECTOR4_ARRAY },
		{ Variant::PACKED_INT32_ARRAY, 1, 1, Variant::NIL },
		{ Variant::PACKED_INT32_ARRAY, 1, -1, Variant::NIL },
		{ Variant::PACKED_INT32_ARRAY, 2, 1, Variant::ARRAY },
		{ Variant::PACKED_COLOR_ARRAY, 2, -1, Variant::ARRAY },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(Variant::get_constructor_argument_type(test_case.type, test_case.constructor, test_case.argument),
				test_case.expected)
				<< type_name(test_case.type) << " " << test_case.constructor << " argument " << test_case.argument;
	}
}

// Each lookup names itself in the report and answers its neutral value.
TEST(VariantConstruct, LookupsReportABadTypeOrIndex) {
	struct Case {
		const char *function;
		int index;
		bool bad_type;
		int size;
		std::function<bool()> neutral;
	};
	const Variant::Type bad = Variant::Type(39);
	const Case cases[] = {
		{ "get_constructor_count", 39, true, 39, [&] { return Variant::get_constructor_count(bad) == -1; } },
		{ "get_validated_constructor", 39, true, 39,
				[&] { return Variant::get_validated_constructor(bad, 0) == nullptr; } },
		{ "get_validated_constructor", -1, false, 4,
				[] { return Variant::get_validated_constructor(Variant::STRING, -1) == nullptr; } },
		{ "get_ptr_constructor", 3, false, 3,
				[] { return Variant::get_ptr_constructor(Variant::PACKED_BYTE_ARRAY, 3) == nullptr; } },
		{ "get_ptr_constructor", -1, true, 39,
				[] { return Variant::get_ptr_constructor(Variant::Type(-1), 0) == nullptr; } },
		{ "get_constructor_argument_count", 13, false, 13,
				[] { return Variant::get_constructor_argument_count(Variant::ARRAY, 13) == -1; } },
		{ "get_constructor_argument_type", 9, false, 5,
				[] { return Variant::get_constructor_argument_type(Variant::INT, 9, 0) == Variant::VARIANT_MAX; } },
		{ "get_constructor_argument_type", 39, true, 39,
				[&] { return Variant::get_constructor_argument_type(bad, 0, 0) == Variant::VARIANT_MAX; } },
		{ "get_constructor_argument_name", 7, false, 7,
				[] { return Variant::get_constructor_argument_name(Variant::COLOR, 7, 0).is_empty(); } },
		{ "get_constructor_list", 39, true, 39, [&] {
			 List<MethodInfo> methods;
			 Variant::get_constructor_list(bad, &methods);
			 return methods.is_empty();
		 } },
	};
	for (const Case &test_case : cases) {
		ReportCapture capture;
		EXPECT_TRUE(test_case.neutral()) << test_case.function;
		ASSERT_EQ(capture.count(), 1u) << test_case.function;
		const std::string expected = test_case.bad_type
				? "Index p_type = " + std::to_string(test_case.index) + " is out of bounds (Variant::VARIANT_MAX = 39)."
				: "Index p_constructor = " + std::to_string(test_case.index) +
						" is out of bounds ((int)construct_data[p_type].size() = " + std::to_string(test_case.size) +
						").";
		EXPECT_EQ(capture.only().error, expected) << test_case.function;
		EXPECT_EQ(capture.only().function, test_case.function);
		EXPECT_EQ(capture.only().file, "core/variant/variant_construct");
	}
}

TEST(VariantConstruct, ConstructWithABadTypeChangesNothing) {
	for (int number : { int(Variant::VARIANT_MAX), -1 }) {
		CallableCallError error;
		error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		error.argument = 7;
		Variant result = String("old");
		ReportCapture capture;
		Variant::construct(Variant::Type(number), result, nullptr, 0, error);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "construct");
		EXPECT_EQ(capture.only().file, "core/variant/variant_construct");
		EXPECT_EQ(capture.only().error,
				"Index p_type = " + std::to_string(number) + " is out of bounds (Variant::VARIANT_MAX = 39).");
		EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
		EXPECT_EQ(error.argument, 7);
		EXPECT_EQ(text_of(result), "old");
	}
}

TEST(VariantConstruct, NoArgumentsGiveTheEmptyValueOfEveryType) {
	for (int number = 0; number < Variant::VARIANT_MAX; number++) {
		const Variant::Type type = Variant::Type(number);
		CallableCallError error;
		error.error = CallableCallError::CALL_TOO_MANY_ARGS;
		const Variant result = construct_checked(type, {}, error, Variant(String("old")));
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << type_name(type);
		EXPECT_EQ(result.get_type(), type) << type_name(type);
		EXPECT_TRUE(result.is_zero()) << type_name(type) << ": " << text_of(result.stringify());
		EXPECT_TRUE(result.hash_compare(Variant::make_default(type))) << type_name(type);
	}
	EXPECT_TRUE(Variant::make_default(Variant::OBJECT).is_null());
	// Each empty container is a new one.
	EXPECT_FALSE(Variant::make_default(Variant::ARRAY).identity_compare(Variant::make_default(Variant::ARRAY)));
}

// The first record whose declared types pass the strict test runs, even when a later one matches exactly;
// a refusal by the chosen record is final.
TEST(VariantConstruct, TheFirstAcceptingConstructorIsChosen) {
	struct Case {
		Variant::Type type;
		std::vector<Variant> arguments;
		Variant expected;
	};
	const Case cases[] = {
		{ Variant::INT, { Variant(3.5) }, Variant(int64_t(3)) },
		{ Variant::INT, { Variant(-3.99) }, Variant(int64_t(-3)) },
		{ Variant::INT, { Variant(true) }, Variant(int64_t(1)) },
		{ Variant::INT, { Variant(String("42")) }, Variant(int64_t(42)) },
		{ Variant::BOOL, { Variant(int64_t(5)) }, Variant(true) },
		{ Variant::BOOL, { Variant(0.0) }, Variant(false) },
		{ Variant::VECTOR2, { Variant(int64_t(1)), Variant(int64_t(2)) }, Variant(Vector2(1, 2)) },
		{ Variant::VECTOR2, { Variant(Vector2i(3, 4)) }, Variant(Vector2(3, 4)) },
		{ Variant::VECTOR2I, { Variant(Vector2(-1.5f, 2.5f)) }, Variant(Vector2i(-1, 2)) },
		{ Variant::COLOR, { Variant(String("bad")) }, Variant(Color(11.0f / 15, 10.0f / 15, 13.0f / 15, 1)) },
		{ Variant::STRING, { Variant(StringName("name")) }, Variant(String("name")) },
		{ Variant::STRING_NAME, { Variant(String("name")) }, Variant(StringName("name")) },
		{ Variant::NODE_PATH, { Variant(StringName("a/b")) }, Variant(NodePath("a/b")) },
		{ Variant::OBJECT, { Variant() }, Variant(static_cast<const Object *>(nullptr)) },
	};
	for (const Case &test_case : cases) {
		CallableCallError error;
		const Variant result = construct_checked(test_case.type, test_case.arguments, error);
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << type_name(test_case.type);
		EXPECT_TRUE(result.hash_compare(test_case.expected))
				<< type_name(test_case.type) << " gave " << text_of(result.stringify());
	}
}

TEST(VariantConstruct, NoMatchingConstructorLeavesTheResultAndTheRecordFields) {
	struct Case {
		Variant::Type type;
		std::vector<Variant> arguments;
	};
	const Variant number(int64_t(1));
	const Variant vector(Vector3(1, 2, 3));
	const Variant text(String("1"));
	const Case cases[] = {
		{ Variant::VECTOR2, { number, number, number } },
		{ Variant::RECT2, { number, number, number } },
		{ Variant::BOOL, { Variant() } },
		{ Variant::INT, { Variant() } },
		{ Variant::FLOAT, { Variant() } },
		{ Variant::BOOL, { text } },
		{ Variant::INT, { vector } },
		{ Variant::VECTOR3, { text, text, text } },
		{ Variant::PLANE, { Variant(Quaternion()) } },
		{ Variant::PLANE, { Variant(1.0) } },
		{ Variant::CALLABLE, { Variant() } },
		{ Variant::SIGNAL, { Variant() } },
		{ Variant::DICTIONARY, { Variant(Array()) } },
		{ Variant::PACKED_BYTE_ARRAY, { Variant() } },
		{ Variant::STRING, { number, number } },
	};
	for (const Case &test_case : cases) {
		CallableCallError error;
		const Variant result = construct_checked(test_case.type, test_case.arguments, error, Variant(String("old")));
		EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND) << type_name(test_case.type);
		EXPECT_EQ(error.argument, 0);
		EXPECT_EQ(error.expected, 0);
		EXPECT_EQ(text_of(result), "old") << type_name(test_case.type);
	}
}

// Argument refusals by the chosen constructor's checked form, with the record's fields.
TEST(VariantConstruct, RefusedArgumentsNameTheArgumentAndTheExpectedType) {
	struct Case {
		Variant::Type type;
		std::vector<Variant> arguments;
		int argument;
		Variant::Type expected;
		Variant::Type result_type;
	};
	const Variant number(int64_t(1));
	const Variant name(StringName("name"));
	const Variant text(String("text"));
	const Variant nil;
	const Variant array{ Array() };
	const Variant dictionary{ Dictionary() };
	const Case cases[] = {
		{ Variant::NIL, { number }, 0, Variant::NIL, Variant::STRING },
		{ Variant::INT, { Variant(NodePath("a")) }, 0, Variant::STRING, Variant::STRING },
		{ Variant::FLOAT, { Variant(NodePath("a")) }, 0, Variant::STRING, Variant::STRING },
		// The nil form leaves the null object even when it refuses.
		{ Variant::OBJECT, { number }, 0, Variant::NIL, Variant::OBJECT },
		{ Variant::ARRAY, { Variant(PackedByteArray()), number, name, nil }, 0, Variant::ARRAY, Variant::STRING },
		{ Variant::ARRAY, { array, Variant(true), name, nil }, 1, Variant::INT, Variant::STRING },
		{ Variant::ARRAY, { array, Variant(2.0), text, nil }, 1, Variant::INT, Variant::STRING },
		{ Variant::DICTIONARY, { dictionary, Variant(false), name, nil, number, name, nil }, 1, Variant::INT,
				Variant::STRING },
		{ Variant::DICTIONARY, { dictionary, number, text, nil, number, name, nil }, 2, Variant::STRING_NAME,
				Variant::STRING },
		{ Variant::DICTIONARY, { dictionary, number, name, nil, Variant(1.0), name, nil }, 4, Variant::INT,
				Variant::STRING },
		{ Variant::DICTIONARY, { dictionary, number, name, nil, number, text, nil }, 5, Variant::STRING_NAME,
				Variant::STRING },
	};
	for (const Case &test_case : cases) {
		CallableCallError error;
		const Variant result = construct_checked(test_case.type, test_case.arguments, error, Variant(String("old")));
		EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE) << type_name(test_case.type);
		EXPECT_EQ(error.argument, test_case.argument) << type_name(test_case.type);
		EXPECT_EQ(error.expected, test_case.expected) << type_name(test_case.type);
		EXPECT_EQ(result.get_type(), test_case.result_type) << type_name(test_case.type);
		if (test_case.result_type == Variant::STRING) {
			EXPECT_EQ(text_of(result), "old");
		}
	}
}

// Checked forms whose refusals the strict test keeps Variant::construct from reaching; other callers of
// the records' checked forms can still pass such arguments.
TEST(VariantConstruct, CheckedFormsRefuseWhatTheStrictTestWouldStop) {
	using CheckedForm = void (*)(Variant &, const Variant **, Callable::CallError &);
	struct Case {
		const char *label;
		CheckedForm checked;
		std::vector<Variant> arguments;
		int argument;
		Variant::Type expected;
		Variant::Type result_type;
	};
	Object *object = memnew<Object>();
	const Variant number(int64_t(1));
	const Variant name(StringName("name"));
	const Variant nil;
	const Variant path(NodePath("a"));
	const Case cases[] = {
		{ "Callable(int, name)", ConstructorObjectMember<Callable>::construct, { number, name }, 0, Variant::OBJECT,
				Variant::STRING },
		{ "Callable(int, int)", ConstructorObjectMember<Callable>::construct, { number, number }, 0, Variant::OBJECT,
				Variant::STRING },
		{ "Callable(object, int)", ConstructorObjectMember<Callable>::construct, { Variant(object), number }, 1,
				Variant::STRING_NAME, Variant::STRING },
		{ "Signal(String, name)", ConstructorObjectMember<Signal>::construct, { Variant(String("x")), name }, 0,
				Variant::OBJECT, Variant::STRING },
		{ "Signal(nil, path)", ConstructorObjectMember<Signal>::construct, { nil, path }, 1, Variant::STRING_NAME,
				Variant::STRING },
		{ "Array(array, int, path, nil)", ConstructorTypedArray::construct, { Variant(Array()), number, path, nil }, 2,
				Variant::STRING_NAME, Variant::STRING },
		{ "Dictionary(int, ...)", ConstructorTypedDictionary::construct,
				{ number, number, name, nil, number, name, nil }, 0, Variant::DICTIONARY, Variant::STRING },
		{ "Object(int)", ConstructorObjectFrom::construct, { number }, 0, Variant::OBJECT, Variant::NIL },
		{ "Array(PackedInt32Array) as bytes", ConstructorArrayFromPacked<PackedByteArray>::construct,
				{ Variant(PackedInt32Array()) }, 0, Variant::PACKED_BYTE_ARRAY, Variant::STRING },
		{ "PackedInt32Array(Dictionary)", ConstructorPackedFromArray<PackedInt32Array>::construct,
				{ Variant(Dictionary()) }, 0, Variant::ARRAY, Variant::STRING },
	};
	for (const Case &test_case : cases) {
		std::vector<const Variant *> pointers;
		for (const Variant &argument : test_case.arguments) {
			pointers.push_back(&argument);
		}
		Variant result = String("old");
		CallableCallError error;
		ReportCapture capture;
		test_case.checked(result, pointers.data(), error);
		EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE) << test_case.label;
		EXPECT_EQ(error.argument, test_case.argument) << test_case.label;
		EXPECT_EQ(error.expected, test_case.expected) << test_case.label;
		EXPECT_EQ(result.get_type(), test_case.result_type) << test_case.label;
		EXPECT_EQ(capture.count(), 0u) << test_case.label;
	}

	// Success does not write the record.
	const Variant elements{ Array{ Variant(int64_t(1)) } };
	const Variant *from[] = { &elements };
	Variant result;
	CallableCallError error;
	error.error = CallableCallError::CALL_TOO_MANY_ARGS;
	error.argument = 4;
	ConstructorPackedFromArray<PackedInt32Array>::construct(result, from, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_MANY_ARGS);
	EXPECT_EQ(error.argument, 4);
	EXPECT_EQ(text_of(result.stringify()), "[1]");
	memdelete(object);
}

// The validated and pointer forms, given exact argument types, build what the checked form builds.
TEST(VariantConstruct, ValidatedAndPointerFormsAgreeWithTheCheckedForm) {
	Object *object = memnew<Object>();
	Array numbers;
	numbers.push_back(int64_t(-1));
	numbers.push_back(2.5);
	numbers.push_back(String("7"));
	const Array typed_base{ Variant(int64_t(-1)), Variant(2.5), Variant(true) };
	Dictionary entries;
	entries[int64_t(1)] = int64_t(2);
	const double nan = std::numeric_limits<double>::quiet_NaN();

	const FormCase cases[] = {
		{ Variant::BOOL, 1, { Variant(true) } },
		{ Variant::BOOL, 2, { Variant(int64_t(-5)) } },
		{ Variant::BOOL, 3, { Variant(nan) } },
		{ Variant::INT, 1, { Variant(int64_t(7)) } },
		{ Variant::INT, 2, { Variant(-3.99) } },
		{ Variant::INT, 3, { Variant(true) } },
		{ Variant::INT, 4, { Variant(String("-12")) } },
		{ Variant::FLOAT, 2, { Variant(int64_t(9007199254740993)) } },
		{ Variant::FLOAT, 3, { Variant(false) } },
		{ Variant::FLOAT, 4, { Variant(String("2.5")) } },
		{ Variant::STRING, 1, { Variant(String("text")) } },
		{ Variant::STRING, 2, { Variant(StringName("name")) } },
		{ Variant::STRING, 3, { Variant(NodePath("/a/b:c")) } },
		{ Variant::VECTOR2, 2, { Variant(Vector2i(16777217, -3)) } },
		{ Variant::VECTOR2, 3, { Variant(0.1), Variant(1e39) } },
		{ Variant::VECTOR2I, 2, { Variant(Vector2(-1.5f, 2.5f)) } },
		{ Variant::VECTOR2I, 3, { Variant(int64_t(4294967297)), Variant(int64_t(-1)) } },
		{ Variant::RECT2, 2, { Variant(Rect2i(1, 2, 3, 4)) } },
		{ Variant::RECT2, 3, { Variant(Vector2(1, 2)), Variant(Vector2(-3, 4)) } },
		{ Variant::RECT2, 4, { Variant(1.0), Variant(2.0), Variant(3.0), Variant(4.0) } },
		{ Variant::RECT2I, 2, { Variant(Rect2(1.9f, -2.9f, 3.5f, 4.5f)) } },
		{ Variant::RECT2I, 3, { Variant(Vector2i(1, 2)), Variant(Vector2i(3, 4)) } },
		{ Variant::RECT2I, 4, { Variant(int64_t(1)), Variant(int64_t(2147483648)), Variant(int64_t(3)), Variant(int64_t(4)) } },
		{ Variant::VECTOR3, 2, { Variant(Vector3i(16777217, 1, 2)) } },
		{ Variant::VECTOR3, 3, { Variant(1.0), Variant(2.0), Variant(-1e39) } },
		{ Variant::VECTOR3I, 2, { Variant(Vector3(1.9f, -1.9f, 0.5f)) } },
		{ Variant::VECTOR3I, 3, { Variant(int64_t(4294967301)), Variant(int64_t(2147483648)), Variant(int64_t(-1)) } },
		{ Variant::VECTOR4, 2, { Variant(Vector4i(16777217, 1, 2, 3)) } },
		{ Variant::VECTOR4, 3, { Variant(1.0), Variant(2.0), Variant(3.0), Variant(4.0) } },
		{ Variant::VECTOR4I, 2, { Variant(Vector4(1.9f, -1.9f, 2.5f, -0.5f)) } },
		{ Variant::VECTOR4I, 3, { Variant(int64_t(1)), Variant(int64_t(2)), Variant(int64_t(3)), Variant(int64_t(-4)) } },
		{ Variant::TRANSFORM2D, 1, { Variant(Transform2D(1, 2, 3, 4, 5, 6)) } },
		{ Variant::TRANSFORM2D, 2, { Variant(1.5707963267948966), Variant(Vector2(5, 6)) } },
		{ Variant::TRANSFORM2D, 3, { Variant(0.5), Variant(Vector2(2, 3)), Variant(0.25), Variant(Vector2(5, 6)) } },
		{ Variant::TRANSFORM2D, 4, { Variant(Vector2(1, 2)), Variant(Vector2(3, 4)), Variant(Vector2(5, 6)) } },
		{ Variant::PLANE, 1, { Variant(Plane(1, 2, 3, 4)) } },
		{ Variant::PLANE, 2, { Variant(Vector3(0, 0, 2)) } },
		{ Variant::PLANE, 3, { Variant(Vector3(0, 0, 2)), Variant(0.1) } },
		{ Variant::PLANE, 4, { Variant(Vector3(0, 0, 2)), Variant(Vector3(1, 1, 1)) } },
		{ Variant::PLANE, 5, { Variant(Vector3(0, 0, 5)), Variant(Vector3(1, 0, 5)), Variant(Vector3(0, 1, 5)) } },
		{ Variant::PLANE, 6, { Variant(1.0), Variant(2.0), Variant(3.0), Variant(4.0) } },
		{ Variant::QUATERNION, 2, { Variant(Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1)) } },
		{ Variant::QUATERNION, 3, { Variant(Vector3(0, 0, 2)), Variant(3.0) } },
		{ Variant::QUATERNION, 4, { Variant(Vector3(1, 0, 0)), Variant(Vector3(0, 1, 0)) } },
		{ Variant::QUATERNION, 5, { Variant(0.1), Variant(2.0), Variant(3.0), Variant(4.0) } },
		{ Variant::AABB, 1, { Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))) } },
		{ Variant::AABB, 2, { Variant(Vector3(1, 2, 3)), Variant(Vector3(-1, -2, -3)) } },
		{ Variant::BASIS, 1, { Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)) } },
		{ Variant::BASIS, 2, { Variant(Quaternion(1, 0, 0, 0)) } },
		{ Variant::BASIS, 3, { Variant(Vector3(0, 0, 2)), Variant(1.5707963267948966) } },
		{ Variant::BASIS, 4, { Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 5, 6)), Variant(Vector3(7, 8, 9)) } },
		{ Variant::TRANSFORM3D, 2, { Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)), Variant(Vector3(1, 2, 3)) } },
		{ Variant::TRANSFORM3D, 3,
				{ Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 5, 6)), Variant(Vector3(7, 8, 9)),
						Variant(Vector3(10, 11, 12)) } },
		{ Variant::TRANSFORM3D, 4,
				{ Variant(Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12),
						Vector4(13, 14, 15, 16))) } },
		{ Variant::PROJECTION, 2, { Variant(Transform3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)) } },
		{ Variant::PROJECTION, 3,
				{ Variant(Vector4(1, 2, 3, 4)), Variant(Vector4(5, 6, 7, 8)), Variant(Vector4(9, 10, 11, 12)),
						Variant(Vector4(13, 14, 15, 16)) } },
		{ Variant::COLOR, 2, { Variant(Color(1, 0.5f, 0.25f, 1)), Variant(0.5) } },
		{ Variant::COLOR, 3, { Variant(2.0), Variant(-1.0), Variant(0.5) } },
		{ Variant::COLOR, 4, { Variant(2.0), Variant(-1.0), Variant(0.5), Variant(0.25) } },
		{ Variant::COLOR, 5, { Variant(String("#80ff0000")) } },
		{ Variant::COLOR, 5, { Variant(String("Dark-Green")) } },
		{ Variant::COLOR, 6, { Variant(String("#ff000080")), Variant(1.0) } },
		{ Variant::STRING_NAME, 1, { Variant(StringName("name")) } },
		{ Variant::STRING_NAME, 2, { Variant(String("text")) } },
		{ Variant::NODE_PATH, 1, { Variant(NodePath("a/b")) } },
		{ Variant::NODE_PATH, 2, { Variant(String("/root/node:property")) } },
		{ Variant::RID, 1, { Variant(RID::from_uint64(77)) } },
		{ Variant::OBJECT, 0, {} },
		{ Variant::OBJECT, 1, { Variant(object) } },
		{ Variant::OBJECT, 2, { Variant() } },
		{ Variant::CALLABLE, 1, { Variant(Callable(object, StringName("method"))) } },
		{ Variant::CALLABLE, 2, { Variant(object), Variant(StringName("method")) } },
		{ Variant::SIGNAL, 1, { Variant(Signal(object, StringName("changed"))) } },
		{ Variant::SIGNAL, 2, { Variant(object), Variant(StringName("changed")) } },
		{ Variant::DICTIONARY, 1, { Variant(entries) } },
		{ Variant::DICTIONARY, 2,
				{ Variant(entries), Variant(int64_t(Variant::INT)), Variant(StringName()), Variant(),
						Variant(int64_t(Variant::FLOAT)), Variant(StringName()), Variant() } },
		{ Variant::ARRAY, 1, { Variant(numbers) } },
		{ Variant::ARRAY, 2, { Variant(typed_base), Variant(int64_t(Variant::INT)), Variant(StringName()), Variant() } },
		{ Variant::ARRAY, 3, { Variant(PackedByteArray{ 255, 0 }) } },
		{ Variant::ARRAY, 4, { Variant(PackedInt32Array{ -1, 2 }) } },
		{ Variant::ARRAY, 6, { Variant(PackedFloat32Array{ 0.1f }) } },
		{ Variant::ARRAY, 8, { Variant(PackedStringArray{ String("a"), String("b") }) } },
		{ Variant::ARRAY, 11, { Variant(PackedColorArray{ Color(1, 0, 0, 1) }) } },
		{ Variant::ARRAY, 12, { Variant(PackedVector4Array{ Vector4(1, 2, 3, 4) }) } },
		{ Variant::PACKED_BYTE_ARRAY, 0, {} },
		{ Variant::PACKED_BYTE_ARRAY, 1, { Variant(PackedByteArray{ 1, 2 }) } },
		{ Variant::PACKED_BYTE_ARRAY, 2, { Variant(numbers) } },
		{ Variant::PACKED_INT32_ARRAY, 2, { Variant(numbers) } },
		{ Variant::PACKED_INT64_ARRAY, 2, { Variant(numbers) } },
		{ Variant::PACKED_FLOAT32_ARRAY, 2, { Variant(numbers) } },
		{ Variant::PACKED_FLOAT64_ARRAY, 2, { Variant(numbers) } },
		{ Variant::PACKED_STRING_ARRAY, 1, { Variant(PackedStringArray{ String("x") }) } },
		{ Variant::PACKED_STRING_ARRAY, 2, { Variant(numbers) } },
		{ Variant::PACKED_VECTOR2_ARRAY, 2, { Variant(Array{ Variant(Vector3(1, 2, 3)), Variant(Vector2i(4, 5)) }) } },
		{ Variant::PACKED_VECTOR3_ARRAY, 2, { Variant(Array{ Variant(Vector2(1, 2)), Variant(Vector4i(1, 2, 3, 4)) }) } },
		{ Variant::PACKED_COLOR_ARRAY, 2, { Variant(Array{ Variant(int64_t(4278190335)), Variant(String("#00ff00")) }) } },
		{ Variant::PACKED_VECTOR4_ARRAY, 2, { Variant(Array{ Variant(Vector3(1, 2, 3)) }) } },
	};
	for (const FormCase &test_case : cases) {
		const std::string label = type_name(test_case.type) + " " + std::to_string(test_case.constructor);
		ASSERT_EQ(int(test_case.arguments.size()),
				Variant::get_constructor_argument_count(test_case.type, test_case.constructor))
				<< label;
		CallableCallError error;
		const Variant checked = construct_checked(test_case.type, test_case.arguments, error, Variant(String("old")));
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << label;
		const Variant validated = construct_validated(test_case, Variant(String("old")));
		const Variant pointer = construct_pointer(test_case);
		EXPECT_EQ(checked.get_type(), test_case.type) << label;
		EXPECT_TRUE(same_typed_value(checked, validated))
				<< label << ": checked " << text_of(checked.stringify()) << ", validated " << text_of(validated.stringify());
		EXPECT_TRUE(same_typed_value(checked, pointer))
				<< label << ": checked " << text_of(checked.stringify()) << ", pointer " << text_of(pointer.stringify());
	}
	memdelete(object);
}

} // namespace

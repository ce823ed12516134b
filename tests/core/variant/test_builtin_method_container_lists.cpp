// The registered method lists of Dictionary, Array and the packed arrays against the golden lists,
// the older signatures reached by hash, and every method run through its checked, validated and
// pointer call forms with the same arguments.
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/object/property_info.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/builtin_method_golden_containers.h"
#include "tests/core/variant/counting_callable.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr Variant::Type container_list_types[] = { Variant::RID, Variant::NODE_PATH, Variant::CALLABLE, Variant::SIGNAL, Variant::TRANSFORM2D, Variant::BASIS, Variant::AABB,
	Variant::TRANSFORM3D, Variant::PROJECTION, Variant::DICTIONARY, Variant::ARRAY, Variant::PACKED_BYTE_ARRAY,
	Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY, Variant::PACKED_FLOAT32_ARRAY,
	Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY,
	Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };

std::string container_type_name(Variant::Type p_type) {
	return Variant::get_type_name(p_type).utf8().get_data();
}

Variant container_list_empty_value(Variant::Type p_type) {
	Variant value;
	CallableCallError error;
	Variant::construct(p_type, value, nullptr, 0, error);
	return value;
}

std::vector<std::string> container_listed_names(Variant::Type p_type) {
	List<MethodInfo> list;
	container_list_empty_value(p_type).get_method_list(&list);
	std::vector<std::string> names;
	for (const MethodInfo &info : list) {
		names.push_back(String(info.name).utf8().get_data());
	}
	return names;
}

TEST(BuiltinMethodContainerLists, NamesInRegistrationOrder) {
	for (Variant::Type type : container_list_types) {
		SCOPED_TRACE(container_type_name(type));
		std::vector<std::string> expected;
		for (const GoldenContainerRow &row : golden_container_rows_of(type)) {
			expected.push_back(row.name);
		}
		EXPECT_EQ(container_listed_names(type), expected);
	}
	EXPECT_EQ(container_listed_names(Variant::DICTIONARY).size(), 34u);
	EXPECT_EQ(container_listed_names(Variant::NODE_PATH).size(), 11u);
	EXPECT_EQ(container_listed_names(Variant::CALLABLE).size(), 21u);
	EXPECT_EQ(container_listed_names(Variant::SIGNAL).size(), 10u);
	EXPECT_EQ(container_listed_names(Variant::TRANSFORM2D).size(), 21u);
	EXPECT_EQ(container_listed_names(Variant::BASIS).size(), 21u);
	EXPECT_EQ(container_listed_names(Variant::AABB).size(), 25u);
	EXPECT_EQ(container_listed_names(Variant::TRANSFORM3D).size(), 13u);
	EXPECT_EQ(container_listed_names(Variant::PROJECTION).size(), 26u);
	EXPECT_EQ(container_listed_names(Variant::ARRAY).size(), 51u);
	EXPECT_EQ(container_listed_names(Variant::PACKED_INT32_ARRAY).size(), 23u);
	EXPECT_EQ(container_listed_names(Variant::PACKED_COLOR_ARRAY).front(), "get");
}

void expect_container_description(const GoldenContainerRow &p_row, const MethodInfo &p_info) {
	uint32_t flags = METHOD_FLAG_NORMAL;
	if (p_row.kind == CONTAINER_CONST) {
		flags |= METHOD_FLAG_CONST;
	} else if (p_row.kind == CONTAINER_STATIC) {
		flags |= METHOD_FLAG_STATIC;
	}
	if (p_row.vararg) {
		flags |= METHOD_FLAG_VARARG;
	}
	EXPECT_EQ(p_info.flags, flags);
	EXPECT_EQ(p_info.return_val.type, p_row.returns);
	ASSERT_EQ(size_t(p_info.arguments.size()), p_row.arguments.size());
	int index = 0;
	for (const PropertyInfo &argument : p_info.arguments) {
		EXPECT_EQ(argument.type, p_row.arguments[index]);
		EXPECT_EQ(String(argument.name), "arg" + int_to_string(index + 1));
		index++;
	}
	ASSERT_EQ(size_t(p_info.default_arguments.size()), p_row.defaults.size());
	for (size_t i = 0; i < p_row.defaults.size(); i++) {
		EXPECT_EQ(p_info.default_arguments[i].get_type(), p_row.defaults[i].get_type()) << i;
		EXPECT_TRUE(p_info.default_arguments[i] == p_row.defaults[i]) << i;
	}
}

TEST(BuiltinMethodContainerLists, RecordsMatchTheGoldenRows) {
	for (Variant::Type type : container_list_types) {
		for (const GoldenContainerRow &row : golden_container_rows_of(type)) {
			const StringName name(row.name);
			SCOPED_TRACE(container_type_name(type) + "." + row.name);
			expect_container_description(row, Variant::get_builtin_method_info(type, name));
			EXPECT_EQ(Variant::get_builtin_method_argument_count(type, name), int(row.arguments.size()));
			EXPECT_EQ(Variant::get_builtin_method_return_type(type, name), row.returns);
			EXPECT_EQ(Variant::is_builtin_method_vararg(type, name), row.vararg);
			EXPECT_EQ(Variant::get_builtin_method_hash(type, name), golden_container_hash(row));
			for (size_t i = 0; i < row.arguments.size(); i++) {
				EXPECT_EQ(Variant::get_builtin_method_argument_type(type, name, int(i)), row.arguments[i]);
			}
		}
	}
}

// Each packed type keeps the non-const `duplicate` and `bsearch`: twenty older signatures in all.
TEST(BuiltinMethodContainerLists, OlderSignaturesAreReachedByTheirHash) {
	int older = 0;
	for (Variant::Type type : golden_packed_types) {
		SCOPED_TRACE(container_type_name(type));
		for (const GoldenContainerRow &row : golden_packed_common_rows(type)) {
			ASSERT_NE(row.kind, CONTAINER_STATIC);
			const StringName name(row.name);
			const uint32_t current = golden_container_hash(row);
			const Variant::PTRBuiltInMethod current_entry =
					Variant::get_ptr_builtin_method_with_compatibility(type, name, current);
			EXPECT_NE(current_entry, nullptr) << row.name;
			EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(type, name, current + 1), nullptr);
			const bool kept = std::string(row.name) == "duplicate" || std::string(row.name) == "bsearch";
			const Variant::PTRBuiltInMethod older_entry =
					Variant::get_ptr_builtin_method_with_compatibility(type, name, golden_container_hash(row, false));
			if (kept) {
				ASSERT_NE(older_entry, nullptr) << row.name;
				EXPECT_NE(older_entry, current_entry) << row.name;
				older++;
			} else if (row.kind == CONTAINER_CONST) {
				EXPECT_EQ(older_entry, nullptr) << row.name;
			}
		}
	}
	EXPECT_EQ(older, 20);
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::ARRAY, StringName("duplicate"),
					  golden_container_hash(golden_array_rows()[34], false)),
			nullptr);
}

// ---- One harness for the three call forms ----

Variant container_sample_base(Variant::Type p_type) {
	switch (p_type) {
		case Variant::RID:
			return RID::from_uint64(7);
		case Variant::CALLABLE: {
			// One target for every call, so copies compare equal.
			static const Callable target =
					make_counting_callable([](const Variant **, int p_count) { return Variant(int64_t(p_count)); });
			return target;
		}
		case Variant::SIGNAL:
			return Signal();
		case Variant::NODE_PATH:
			return NodePath(String("/root/a:b:c"));
		case Variant::TRANSFORM2D:
			return Transform2D().rotated(0.5f).translated(Vector2(2, 3)).scaled(Vector2(1, 2));
		case Variant::BASIS:
			return Basis(Vector3(0, 1, 0), 0.5f).scaled(Vector3(1, 2, 3));
		case Variant::AABB:
			return AABB(Vector3(-1, 0, 1), Vector3(2, 3, 4));
		case Variant::TRANSFORM3D:
			return Transform3D(Basis(Vector3(1, 0, 0), 0.3f), Vector3(1, 2, 3));
		case Variant::PROJECTION:
			return Projection::create_perspective(60, 1.5f, 0.1f, 100);
		case Variant::DICTIONARY: {
			Dictionary dictionary;
			dictionary[1] = "a";
			dictionary["k"] = Array({ 1, 2 });
			dictionary[2] = true;
			return dictionary;
		}
		case Variant::ARRAY:
			return Array({ 3, 1, 2, "x" });
		case Variant::PACKED_BYTE_ARRAY: {
			PackedByteArray bytes;
			for (int i = 0; i < 16; i++) {
				bytes.push_back(uint8_t(i * 17 + 3));
			}
			return bytes;
		}
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array({ 3, -1, 2 });
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array({ 3, -1, int64_t(1) << 40 });
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array({ 0.5f, -2.0f, 0.1f });
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array({ 0.5, -2.0, 0.1 });
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray({ String("b"), String(), String("a") });
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array({ Vector2(1, 2), Vector2(0, 5), Vector2(1, -1) });
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array({ Vector3(1, 2, 3), Vector3(0, 0, 0), Vector3(1, -1, 0.5f) });
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray({ Color(1, 0, 0), Color(0.2f, 0.4f, 0.6f, 0.8f) });
		default:
			return PackedVector4Array({ Vector4(1, 2, 3, 4), Vector4(-1, 0, 0, 0) });
	}
}

Variant container_sample_argument(Variant::Type p_type) {
	switch (p_type) {
		case Variant::NIL:
			return 2;
		case Variant::BOOL:
			return true;
		case Variant::INT:
			return 1;
		case Variant::FLOAT:
			return 0.5;
		case Variant::STRING:
			return String("a");
		case Variant::STRING_NAME:
			return StringName("length");
		case Variant::VECTOR2:
			return Vector2(1, -1);
		case Variant::VECTOR3:
			return Vector3(1, -1, 0.5f);
		case Variant::VECTOR4:
			return Vector4(-1, 0, 0, 0);
		case Variant::COLOR:
			return Color(1, 0, 0);
		case Variant::ARRAY:
			return Array({ 1, "k" });
		case Variant::PLANE:
			return Plane(Vector3(0, 1, 0), 1);
		case Variant::RECT2:
			return Rect2(0, 0, 1, 2);
		case Variant::CALLABLE:
			return make_counting_callable([](const Variant **, int) { return Variant(true); });
		default:
			return container_sample_base(p_type);
	}
}

struct ContainerFormOutcome {
	Variant result;
	Variant base_after;
	size_t reports = 0;
};

struct ContainerCallSetup {
	Variant base;
	std::vector<Variant> arguments;
	std::vector<const Variant *> pointers;

	explicit ContainerCallSetup(const GoldenContainerRow &p_row) :
			base(container_sample_base(p_row.type).duplicate(true)) {
		for (Variant::Type type : p_row.arguments) {
			arguments.push_back(container_sample_argument(type));
		}
		for (const Variant &argument : arguments) {
			pointers.push_back(&argument);
		}
	}
};

Variant container_typed_result(const GoldenContainerRow &p_row) {
	Variant result;
	VariantInternal::initialize(&result, p_row.returns);
	return result;
}

ContainerFormOutcome container_run_checked(const GoldenContainerRow &p_row, ReportCapture &r_capture) {
	ContainerCallSetup setup(p_row);
	r_capture.clear();
	ContainerFormOutcome outcome;
	CallableCallError error;
	if (p_row.kind == CONTAINER_STATIC) {
		Variant::call_static(p_row.type, StringName(p_row.name), setup.pointers.data(), int(setup.pointers.size()),
				outcome.result, error);
	} else {
		setup.base.callp(StringName(p_row.name), setup.pointers.data(), int(setup.pointers.size()), outcome.result, error);
	}
	// A call with any arguments passes on its target's own call error.
	if (!p_row.vararg) {
		EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	}
	outcome.reports = r_capture.count();
	outcome.base_after = setup.base;
	return outcome;
}

ContainerFormOutcome container_run_validated(const GoldenContainerRow &p_row, ReportCapture &r_capture) {
	ContainerCallSetup setup(p_row);
	const Variant::ValidatedBuiltInMethod method = Variant::get_validated_builtin_method(p_row.type, StringName(p_row.name));
	ContainerFormOutcome outcome;
	outcome.result = container_typed_result(p_row);
	r_capture.clear();
	method(p_row.kind == CONTAINER_STATIC ? nullptr : &setup.base, setup.pointers.data(), int(setup.pointers.size()),
			&outcome.result);
	outcome.reports = r_capture.count();
	outcome.base_after = setup.base;
	return outcome;
}

ContainerFormOutcome container_run_pointer(const GoldenContainerRow &p_row, ReportCapture &r_capture) {
	ContainerCallSetup setup(p_row);
	const Variant::PTRBuiltInMethod method = Variant::get_ptr_builtin_method_with_compatibility(p_row.type,
			StringName(p_row.name), golden_container_hash(p_row));
	std::vector<const void *> raw;
	for (size_t i = 0; i < setup.arguments.size(); i++) {
		raw.push_back(p_row.arguments[i] == Variant::NIL ? static_cast<const void *>(&setup.arguments[i])
														 : VariantInternal::get_opaque_pointer(&setup.arguments[i]));
	}
	ContainerFormOutcome outcome;
	outcome.result = container_typed_result(p_row);
	void *raw_result = p_row.returns == Variant::NIL ? &outcome.result : VariantInternal::get_opaque_pointer(&outcome.result);
	r_capture.clear();
	void *raw_base = p_row.kind == CONTAINER_STATIC ? nullptr : VariantInternal::get_opaque_pointer(&setup.base);
	method(raw_base, raw.data(), raw_result, int(raw.size()));
	outcome.reports = r_capture.count();
	outcome.base_after = setup.base;
	return outcome;
}

void expect_same_container_outcome(const ContainerFormOutcome &p_expected, const ContainerFormOutcome &p_actual,
		const char *p_form, bool p_compare_values) {
	SCOPED_TRACE(p_form);
	EXPECT_EQ(p_actual.reports, p_expected.reports);
	if (!p_compare_values) {
		return;
	}
	EXPECT_EQ(p_actual.result.get_type(), p_expected.result.get_type());
	EXPECT_TRUE(p_actual.result == p_expected.result)
			<< p_actual.result.stringify().utf8().get_data() << " vs " << p_expected.result.stringify().utf8().get_data();
	EXPECT_TRUE(p_actual.base_after == p_expected.base_after) << p_actual.base_after.stringify().utf8().get_data();
}

TEST(BuiltinMethodContainerLists, EveryMethodAgreesAcrossTheThreeForms) {
	ReportCapture capture;
	for (Variant::Type type : container_list_types) {
		for (const GoldenContainerRow &row : golden_container_rows_of(type)) {
			SCOPED_TRACE(container_type_name(type) + "." + row.name);
			const ContainerFormOutcome checked = container_run_checked(row, capture);
			if (row.has_return && row.returns != Variant::NIL) {
				EXPECT_EQ(checked.result.get_type(), row.returns);
			}
			if (row.kind != CONTAINER_WRITE) {
				EXPECT_TRUE(checked.base_after == container_sample_base(type)) << "a const method changed its base";
			}
			// Random draws differ from call to call.
			const bool deterministic = std::string(row.name) != "shuffle" && std::string(row.name) != "pick_random";
			expect_same_container_outcome(checked, container_run_validated(row, capture), "validated", deterministic);
			expect_same_container_outcome(checked, container_run_pointer(row, capture), "pointer", deterministic);
		}
	}
}

} // namespace

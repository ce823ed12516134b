// Every operator on every pair of sample values, in all three forms: under the sanitizers nothing may
// crash or reach undefined behaviour, and a valid result always has the registered type.
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// One value of every type, in type order: ordinary values, with content.
std::vector<Variant> ordinary_samples(Object *p_object) {
	Dictionary dictionary;
	dictionary[Variant(int64_t(1))] = String("one");
	return {
		Variant(),
		Variant(true),
		Variant(int64_t(7)),
		Variant(2.5),
		Variant(String("%s")),
		Variant(Vector2(1, 2)),
		Variant(Vector2i(3, -4)),
		Variant(Rect2(1, 2, 3, 4)),
		Variant(Rect2i(1, 2, 3, 4)),
		Variant(Vector3(1, 2, 3)),
		Variant(Vector3i(1, -2, 3)),
		Variant(Transform2D(0.5f, Vector2(1, 2))),
		Variant(Vector4(1, 2, 3, 4)),
		Variant(Vector4i(1, 2, -3, 4)),
		Variant(Plane(0, 1, 0, 2)),
		Variant(Quaternion(0, 0.6f, 0, 0.8f)),
		Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))),
		Variant(Basis(2, 0, 0, 0, 3, 0, 0, 0, 4)),
		Variant(Transform3D(Basis(1, 2, 0, 0, 1, 0, 0, 0, 1), Vector3(1, 2, 3))),
		Variant(Projection(Vector4(2, 0, 0, 0), Vector4(0, 2, 0, 0), Vector4(0, 0, 2, 0), Vector4(1, 1, 1, 1))),
		Variant(Color(0.25, 0.5, 0.75, 1)),
		Variant(StringName("name")),
		Variant(NodePath("a/b:c")),
		Variant(RID::from_uint64(42)),
		Variant(p_object),
		Variant(Callable(p_object, StringName("method"))),
		Variant(Signal(p_object, StringName("signal"))),
		Variant(dictionary),
		Variant(Array({ Variant(int64_t(1)), Variant(String("x")) })),
		Variant(PackedByteArray{ 1, 255 }),
		Variant(PackedInt32Array{ -1, 2 }),
		Variant(PackedInt64Array{ INT64_MIN, 3 }),
		Variant(PackedFloat32Array{ 0.5f, -1 }),
		Variant(PackedFloat64Array{ 2.5, 7 }),
		Variant(PackedStringArray{ String("name"), String("%s") }),
		Variant(PackedVector2Array{ Vector2(1, 2) }),
		Variant(PackedVector3Array{ Vector3(1, 2, 3) }),
		Variant(PackedColorArray{ Color(1, 0, 0) }),
		Variant(PackedVector4Array{ Vector4(1, 2, 3, 4) }),
	};
}

// Extremes: the most negative integers, NaN and infinities, singular matrices, empty containers.
std::vector<Variant> extreme_samples() {
	Transform2D singular_2d;
	singular_2d.columns[0] = Vector2();
	return {
		Variant(),
		Variant(false),
		Variant(int64_t(INT64_MIN)),
		Variant(std::numeric_limits<double>::quiet_NaN()),
		Variant(String("%d %q %")),
		Variant(Vector2(NAN_FLOAT, -0.0f)),
		Variant(Vector2i(INT32_MIN, -1)),
		Variant(Rect2(INF_FLOAT, 0, -INF_FLOAT, NAN_FLOAT)),
		Variant(Rect2i(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN)),
		Variant(Vector3(INF_FLOAT, -INF_FLOAT, NAN_FLOAT)),
		Variant(Vector3i(INT32_MIN, -1, INT32_MAX)),
		Variant(singular_2d),
		Variant(Vector4(-INF_FLOAT, 0, NAN_FLOAT, 1)),
		Variant(Vector4i(INT32_MIN, -1, 0, INT32_MAX)),
		Variant(Plane(NAN_FLOAT, INF_FLOAT, 0, -INF_FLOAT)),
		Variant(Quaternion(0, 0, 0, 0)),
		Variant(AABB(Vector3(NAN_FLOAT, 0, 0), Vector3(-1, -1, -1))),
		Variant(Basis(0, 0, 0, 0, 0, 0, 0, 0, 0)),
		Variant(Transform3D(Basis(0, 0, 0, 0, 0, 0, 0, 0, 0), Vector3(INF_FLOAT, 0, 0))),
		Variant(Projection(Vector4(), Vector4(), Vector4(), Vector4())),
		Variant(Color(NAN_FLOAT, -1, 2, 0)),
		Variant(StringName()),
		Variant(NodePath()),
		Variant(RID()),
		Variant(static_cast<Object *>(nullptr)),
		Variant(Callable()),
		Variant(Signal()),
		Variant(Dictionary()),
		Variant(Array()),
		Variant(PackedByteArray()),
		Variant(PackedInt32Array{ INT32_MIN }),
		Variant(PackedInt64Array()),
		Variant(PackedFloat32Array{ NAN_FLOAT }),
		Variant(PackedFloat64Array()),
		Variant(PackedStringArray()),
		Variant(PackedVector2Array()),
		Variant(PackedVector3Array{ Vector3(NAN_FLOAT, 0, 0) }),
		Variant(PackedColorArray()),
		Variant(PackedVector4Array()),
	};
}

// Zeros: every divisor a zero, and values that are zero in 32 bits only.
std::vector<Variant> zero_samples() {
	std::vector<Variant> samples = extreme_samples();
	samples[Variant::BOOL] = Variant(false);
	samples[Variant::INT] = Variant(int64_t(0));
	samples[Variant::FLOAT] = Variant(-0.0);
	samples[Variant::STRING] = Variant(String());
	samples[Variant::VECTOR2] = Variant(Vector2());
	samples[Variant::VECTOR2I] = Variant(Vector2i(0, 1));
	samples[Variant::VECTOR3I] = Variant(Vector3i(1, 0, 1));
	samples[Variant::VECTOR4I] = Variant(Vector4i());
	samples[Variant::COLOR] = Variant(Color(0, 0, 0, 0));
	return samples;
}

void evaluate_every_cell(const std::vector<Variant> &p_lefts, const std::vector<Variant> &p_rights,
		bool p_pointer_form) {
	ASSERT_EQ(p_lefts.size(), size_t(Variant::VARIANT_MAX));
	ASSERT_EQ(p_rights.size(), size_t(Variant::VARIANT_MAX));
	for (int op = 0; op < Variant::OP_MAX; op++) {
		for (const Variant &left : p_lefts) {
			for (const Variant &right : p_rights) {
				const Variant::Operator operator_value = Variant::Operator(op);
				const Variant::Type return_type =
						Variant::get_operator_return_type(operator_value, left.get_type(), right.get_type());
				const CheckedResult checked = evaluate_checked(operator_value, left, right);
				if (return_type == Variant::NIL) {
					EXPECT_FALSE(checked.valid);
					EXPECT_EQ(checked.value.get_type(), Variant::NIL);
					continue;
				}
				if (checked.valid) {
					EXPECT_EQ(checked.value.get_type(), return_type) << op << " " << left.get_type() << " " << right.get_type();
				} else {
					EXPECT_EQ(checked.value.get_type(), Variant::STRING);
				}
				EXPECT_EQ(evaluate_validated(operator_value, left, right).get_type(), return_type);
				if (p_pointer_form) {
					EXPECT_EQ(evaluate_pointer(operator_value, left, right).get_type(), return_type);
				}
			}
		}
	}
}

TEST(VariantOpAllPairs, EveryOperatorOnEveryPairOfSamples) {
	Object *object = memnew<Object>();
	{
		const std::vector<Variant> sets[] = { ordinary_samples(object), extreme_samples(), zero_samples() };
		ReportCapture capture;
		for (const std::vector<Variant> &lefts : sets) {
			for (const std::vector<Variant> &rights : sets) {
				evaluate_every_cell(lefts, rights, true);
			}
		}
	}
	memdelete(object);
}

// A freed object is resolved through its id in the Variant and validated forms; the pointer form
// must not be handed one.
TEST(VariantOpAllPairs, FreedObjectsInTheCheckedForms) {
	Object *object = memnew<Object>();
	std::vector<Variant> samples = ordinary_samples(object);
	memdelete(object);
	ReportCapture capture;
	evaluate_every_cell(samples, samples, false);
}

} // namespace

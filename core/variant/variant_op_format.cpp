// The string formatting operator: a String or StringName format % the values of any type.
#include "core/variant/variant_op_evaluators.h"

#include "core/variant/variant_format.h"

#include <span>

namespace {

const String &format_of(const String &p_format) {
	return p_format;
}
String format_of(const StringName &p_format) {
	return p_format;
}

// An Array operand supplies its own elements as the values, read in place; any other operand is one
// value, so nil must be consumed by the format too, and an Array meant as one value is wrapped by
// the caller.
template <typename T>
String format(const String &p_format, const Variant &p_values, bool *r_error) {
	if constexpr (std::is_same_v<T, Array>) {
		const std::span<const Variant> values = VariantInternal::get<Array>(&p_values)->element_span();
		return p_format.sprintf(values.data(), int64_t(values.size()), r_error);
	} else if constexpr (std::is_same_v<T, Object *>) {
		// The object as it is now: a freed one is formatted as a null object.
		const Variant object(p_values.get_validated_object());
		return p_format.sprintf(&object, 1, r_error);
	} else {
		return p_format.sprintf(&p_values, 1, r_error);
	}
}

template <typename T>
String format_raw(const String &p_format, const void *p_values) {
	if constexpr (std::is_same_v<T, Array>) {
		const std::span<const Variant> values = static_cast<const Array *>(p_values)->element_span();
		return p_format.sprintf(values.data(), int64_t(values.size()), nullptr);
	} else if constexpr (std::is_same_v<T, NilOperand>) {
		const Variant nil;
		return p_format.sprintf(&nil, 1, nullptr);
	} else {
		const Variant value(Operand<T>::of_raw(p_values));
		return p_format.sprintf(&value, 1, nullptr);
	}
}

template <typename F, typename T>
class OperatorEvaluatorFormat {
public:
	static constexpr Variant::Type left_type = variant_type_of<F>;
	static constexpr Variant::Type right_type = Operand<T>::type;
	static constexpr Variant::Type return_type = Variant::STRING;

	// The flag serves as sprintf's error flag, then reads as validity; a failure leaves the
	// description of the problem as the result.
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		const String formatted = format<T>(format_of(*VariantInternal::get<F>(&p_left)), p_right, &r_valid);
		r_valid = !r_valid;
		r_result = Variant(formatted);
	}

	// A failure leaves the format text unchanged as the result and is reported.
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		const String &format_text = format_of(*VariantInternal::get<F>(p_left));
		bool error = false;
		const String formatted = format<T>(format_text, *p_right, &error);
		if (!error) {
			*VariantInternal::get<String>(r_result) = formatted;
			return;
		}
		*VariantInternal::get<String>(r_result) = format_text;
		variant_op_reports::validated_evaluate(vformat("String formatting error: %s.", formatted));
	}

	// Whatever the outcome, the result is what sprintf returned; nothing is reported.
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		*static_cast<String *>(r_result) = format_raw<T>(format_of(*static_cast<const F *>(p_left)), p_right);
	}
};

template <typename F, typename... T>
void register_format_with() {
	(register_operator<OperatorEvaluatorFormat<F, T>>(Variant::OP_MODULE), ...);
}

template <typename F>
void register_format() {
	register_format_with<F, NilOperand, bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3,
			Vector3i, Transform2D, Vector4, Vector4i, Plane, Quaternion, AABB, Basis, Transform3D, Projection, Color,
			StringName, NodePath, RID, Object *, Callable, Signal, Dictionary, Array>();
	register_format_with<F, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
			PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray,
			PackedVector4Array>();
}

} // namespace

void register_string_format_operators() {
	register_format<String>();
	register_format<StringName>();
}

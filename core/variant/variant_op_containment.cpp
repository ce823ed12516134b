// The containment operator `in`: substrings, dictionary keys, array and packed-array elements, and
// the readable properties of objects.
#include "core/variant/variant_op_evaluators.h"

#include "core/math/math_funcs.h"
#include "core/object/object.h"

namespace {

// Texts. A name is searched as its text, whose buffer it shares. The empty text is contained in
// nothing, not even in the empty text.
const String &text_of(const String &p_text) {
	return p_text;
}
String text_of(const StringName &p_name) {
	return p_name;
}

template <typename A, typename B>
struct InText {
	using Left = A;
	using Right = B;
	using Result = bool;
	static bool compute(const A &p_needle, const B &p_text) { return text_of(p_text).find(text_of(p_needle)) != -1; }
};

// Dictionaries and Arrays: the value is looked up as a Variant with the containers' own key equality,
// under which values of different types never match except a String and a StringName of the same text.
// The Variant and validated forms look up the left Variant itself.
template <typename C>
bool contains(const C &p_container, const Variant &p_value) {
	if constexpr (std::is_same_v<C, Dictionary>) {
		return p_container.has(p_value);
	} else {
		return p_container.find(p_value, 0) != -1;
	}
}

template <typename T>
Variant variant_of_raw(const void *p_value) {
	if constexpr (std::is_same_v<T, NilOperand>) {
		return Variant();
	} else {
		return Variant(Operand<T>::of_raw(p_value));
	}
}

template <typename T, typename C>
class OperatorEvaluatorInContainer {
public:
	static constexpr Variant::Type left_type = Operand<T>::type;
	static constexpr Variant::Type right_type = variant_type_of<C>;
	static constexpr Variant::Type return_type = Variant::BOOL;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		prepare_result<bool>(r_result);
		*VariantInternal::get<bool>(&r_result) = contains(*VariantInternal::get<C>(&p_right), p_left);
		r_valid = true;
	}

	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		*VariantInternal::get<bool>(r_result) = contains(*VariantInternal::get<C>(p_right), *p_left);
	}

	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		const Variant value = variant_of_raw<T>(p_left);
		*static_cast<bool *>(r_result) = contains(*static_cast<const C *>(p_right), value);
	}
};

// Packed arrays: the value is converted once to the element type (numbers wrap or truncate, with no
// range check) and the raw elements are scanned for the first equal one.
template <typename E>
E element_of(int64_t p_value) {
	if constexpr (std::is_same_v<E, uint8_t>) {
		return uint8_t(uint64_t(p_value));
	} else if constexpr (std::is_same_v<E, int32_t>) {
		return int_operand::low_32_bits(p_value);
	} else {
		return E(p_value);
	}
}

template <typename E>
E element_of(double p_value) {
	if constexpr (std::is_same_v<E, uint8_t>) {
		return uint8_t(uint32_t(Math::truncate_to_int32(p_value)));
	} else if constexpr (std::is_same_v<E, int32_t>) {
		return Math::truncate_to_int32(p_value);
	} else if constexpr (std::is_same_v<E, int64_t>) {
		return int_operand::truncate(p_value);
	} else {
		return E(p_value);
	}
}

template <typename E>
E element_of(const StringName &p_value) {
	return p_value;
}

template <typename E, typename T>
const E &element_of(const T &p_value) {
	return p_value;
}

template <typename T, typename E>
struct InPackedArray {
	using Left = T;
	using Right = Vector<E>;
	using Result = bool;
	static bool compute(const T &p_value, const Vector<E> &p_array) {
		const E &value = element_of<E>(p_value);
		const E *elements = p_array.ptr();
		const int64_t count = p_array.size();
		for (int64_t i = 0; i < count; i++) {
			if (elements[i] == value) {
				return true;
			}
		}
		return false;
	}
};

// Objects: the name is contained when reading it finds a property (the getter runs). An object
// Variant that names no live object fails in the Variant form and is reported by the others.
const StringName &name_of(const StringName &p_name) {
	return p_name;
}
StringName name_of(const String &p_name) {
	return StringName(p_name);
}

template <typename T>
class OperatorEvaluatorInObject {
	static bool has_property(const Object *p_object, const T &p_name) {
		bool found = false;
		p_object->get(name_of(p_name), &found);
		return found;
	}

public:
	static constexpr Variant::Type left_type = variant_type_of<T>;
	static constexpr Variant::Type right_type = Variant::OBJECT;
	static constexpr Variant::Type return_type = Variant::BOOL;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		const Object *object = p_right.get_validated_object();
		if (object == nullptr) {
			r_result = Variant("Invalid base object for 'in'");
			r_valid = false;
			return;
		}
		r_result = has_property(object, *VariantInternal::get<T>(&p_left));
		r_valid = true;
	}

	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		const Object *object = p_right->get_validated_object();
		if (object == nullptr) {
			*VariantInternal::get<bool>(r_result) = false;
			variant_op_reports::validated_evaluate("Invalid base object for 'in'.");
			return;
		}
		*VariantInternal::get<bool>(r_result) = has_property(object, *VariantInternal::get<T>(p_left));
	}

	// The pointer is trusted to name a live object.
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		const Object *object = Operand<Object *>::of_raw(p_right);
		if (object == nullptr) {
			*static_cast<bool *>(r_result) = false;
			variant_op_reports::validated_evaluate("Invalid base object for 'in'.");
			return;
		}
		*static_cast<bool *>(r_result) = has_property(object, *static_cast<const T *>(p_left));
	}
};

template <typename C, typename... T>
void register_in_container() {
	(register_operator<OperatorEvaluatorInContainer<T, C>>(Variant::OP_IN), ...);
}

template <typename C>
void register_every_type_in() {
	register_in_container<C, NilOperand, bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3,
			Vector3i, Transform2D, Vector4, Vector4i, Plane, Quaternion, AABB, Basis, Transform3D, Projection, Color,
			StringName, NodePath, RID, Object *, Callable, Signal, Dictionary, Array>();
	register_in_container<C, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
			PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray,
			PackedVector4Array>();
}

template <typename E>
void register_numbers_in_packed() {
	register_rule<InPackedArray<int64_t, E>>(Variant::OP_IN);
	register_rule<InPackedArray<double, E>>(Variant::OP_IN);
}

} // namespace

void register_containment_operators() {
	register_rule<InText<String, String>>(Variant::OP_IN);
	register_rule<InText<StringName, String>>(Variant::OP_IN);
	register_rule<InText<String, StringName>>(Variant::OP_IN);
	register_rule<InText<StringName, StringName>>(Variant::OP_IN);

	register_every_type_in<Dictionary>();
	register_every_type_in<Array>();

	register_numbers_in_packed<uint8_t>();
	register_numbers_in_packed<int32_t>();
	register_numbers_in_packed<int64_t>();
	register_numbers_in_packed<float>();
	register_numbers_in_packed<double>();
	register_rule<InPackedArray<String, String>>(Variant::OP_IN);
	register_rule<InPackedArray<StringName, String>>(Variant::OP_IN);
	register_rule<InPackedArray<Vector2, Vector2>>(Variant::OP_IN);
	register_rule<InPackedArray<Vector3, Vector3>>(Variant::OP_IN);
	register_rule<InPackedArray<Color, Color>>(Variant::OP_IN);
	register_rule<InPackedArray<Vector4, Vector4>>(Variant::OP_IN);
	register_operator<OperatorEvaluatorInObject<String>>(Variant::OP_IN);
	register_operator<OperatorEvaluatorInObject<StringName>>(Variant::OP_IN);
}

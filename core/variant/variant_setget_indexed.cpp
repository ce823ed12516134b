// Indexed and keyed access to values: the two accessor tables, their lookups, and Variant::set/get.
#include "core/variant/variant_setget.h"

#include "core/object/object.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_internal.h"
#include "core/variant/variant_setget_accept.h"

namespace {

using variant_setget::NumberStorage;
using variant_setget::accept_written_value;

IndexedAccessors indexed_accessors[Variant::VARIANT_MAX];
KeyedAccessors keyed_accessors[Variant::VARIANT_MAX];

// Fixed-size math types: every negative index is out of bounds.
template <int64_t N>
struct FixedBounds {
	template <typename B>
	static bool adjust(const B &, int64_t &r_index) {
		return uint64_t(r_index) < uint64_t(N);
	}
	template <typename B>
	static void adjust_unchecked(const B &, int64_t &) {}
};

// Strings, arrays and packed arrays: a negative index counts from the end, once.
struct FromEndBounds {
	template <typename B>
	static bool adjust(const B &p_base, int64_t &r_index) {
		const int64_t size = int64_t(element_count(p_base));
		if (r_index < 0) {
			r_index += size;
		}
		return r_index >= 0 && r_index < size;
	}
	template <typename B>
	static void adjust_unchecked(const B &p_base, int64_t &r_index) {
		if (r_index < 0) {
			r_index += int64_t(element_count(p_base));
		}
	}

private:
	static int64_t element_count(const String &p_string) { return p_string.length(); }
	static int64_t element_count(const Array &p_array) { return p_array.size(); }
	template <typename E>
	static int64_t element_count(const Vector<E> &p_vector) {
		return p_vector.size();
	}
};

// The accessor forms of one indexable type, from its element rules. `T` gives Base, Value (the
// element as it travels: 64-bit numbers, structs, String), Bounds, the element type, whether a
// checked write looks at the value's type before the index, and get/set of an element in range.
template <typename T>
struct IndexedFamily {
	using Base = typename T::Base;
	using Value = typename T::Value;

	static void setter(Variant *p_base, int64_t p_index, const Variant *p_value, bool &r_valid, bool &r_oob) {
		Base &base = *VariantInternal::get<Base>(p_base);
		Value value;
		if constexpr (T::type_first) {
			if (!T::accept(p_value, value)) {
				r_valid = false;
				r_oob = false;
				return;
			}
		}
		if (!T::Bounds::adjust(base, p_index)) {
			r_valid = false;
			r_oob = true;
			return;
		}
		if constexpr (!T::type_first) {
			if (!T::accept(p_value, value)) {
				r_valid = false;
				r_oob = false;
				return;
			}
		}
		T::set(base, p_index, value);
		r_valid = true;
		r_oob = false;
	}

	static void getter(const Variant *p_base, int64_t p_index, Variant *r_value, bool *r_oob) {
		const Base &base = *VariantInternal::get<Base>(p_base);
		if (!T::Bounds::adjust(base, p_index)) {
			*r_oob = true;
			return;
		}
		*r_oob = false;
		VariantInternal::assign<Value>(r_value, T::get(base, p_index));
	}

	static void validated_setter(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		Base &base = *VariantInternal::get<Base>(p_base);
		if (!T::Bounds::adjust(base, p_index)) {
			*r_oob = true;
			return;
		}
		*r_oob = false;
		T::set(base, p_index, *VariantInternal::get<Value>(p_value));
	}

	static void ptr_setter(void *p_base, int64_t p_index, const void *p_value) {
		Base &base = *static_cast<Base *>(p_base);
		T::Bounds::adjust_unchecked(base, p_index);
		T::set(base, p_index, *static_cast<const Value *>(p_value));
	}

	static void ptr_getter(const void *p_base, int64_t p_index, void *r_value) {
		const Base &base = *static_cast<const Base *>(p_base);
		T::Bounds::adjust_unchecked(base, p_index);
		*static_cast<Value *>(r_value) = T::get(base, p_index);
	}
};

template <typename B, typename V, NumberStorage S, typename TBounds, bool TTypeFirst>
struct IndexedBase {
	using Base = B;
	using Value = V;
	using Bounds = TBounds;
	static constexpr bool type_first = TTypeFirst;
	static constexpr Variant::Type element_type = variant_type_of<V>;

	static bool accept(const Variant *p_value, V &r_value) { return accept_written_value<V, S>(p_value, r_value); }
};

// Components of the vectors, quaternions and colours.
template <typename B, int64_t N>
struct IndexedRealComponents : IndexedBase<B, double, NumberStorage::FLOAT32, FixedBounds<N>, false> {
	static double get(const B &p_base, int64_t p_index) { return double(p_base[int(p_index)]); }
	static void set(B &p_base, int64_t p_index, double p_value) { p_base[int(p_index)] = float(p_value); }
};

template <typename B, int64_t N>
struct IndexedIntComponents : IndexedBase<B, int64_t, NumberStorage::INT32, FixedBounds<N>, false> {
	static int64_t get(const B &p_base, int64_t p_index) { return int64_t(p_base[int(p_index)]); }
	static void set(B &p_base, int64_t p_index, int64_t p_value) { p_base[int(p_index)] = int32_t(p_value); }
};

// Columns of the matrices.
template <typename B, typename C, int64_t N>
struct IndexedColumns : IndexedBase<B, C, NumberStorage::FLOAT32, FixedBounds<N>, true> {
	static C get(const B &p_base, int64_t p_index) { return p_base.columns[p_index]; }
	static void set(B &p_base, int64_t p_index, const C &p_value) { p_base.columns[p_index] = p_value; }
};

// A basis is stored by rows; its elements are the columns.
struct IndexedBasis : IndexedBase<Basis, Vector3, NumberStorage::FLOAT32, FixedBounds<3>, true> {
	static Vector3 get(const Basis &p_base, int64_t p_index) { return p_base.get_column(int(p_index)); }
	static void set(Basis &p_base, int64_t p_index, const Vector3 &p_value) { p_base.set_column(int(p_index), p_value); }
};

// A String element is a one-character String. Writing puts the value's first character in place, or
// removes the character when the value is empty. An index outside the text (only the unchecked
// pointer form can pass one) changes nothing, so the terminator always stays.
struct IndexedString : IndexedBase<String, String, NumberStorage::INT32, FromEndBounds, true> {
	static String get(const String &p_base, int64_t p_index) { return p_base.substr(int(p_index), 1); }
	static void set(String &p_base, int64_t p_index, const String &p_value) {
		if (p_index < 0 || p_index >= p_base.length()) {
			return;
		}
		if (p_value.is_empty()) {
			p_base = p_base.substr(0, int(p_index)) + p_base.substr(int(p_index) + 1);
			return;
		}
		p_base.set(int(p_index), p_value[0]);
	}
};

// Packed arrays: writes go through the copy-on-write buffer, which is copied first when shared.
template <typename E, typename V, NumberStorage S, bool TTypeFirst>
struct IndexedPacked : IndexedBase<Vector<E>, V, S, FromEndBounds, TTypeFirst> {
	static V get(const Vector<E> &p_base, int64_t p_index) { return V(p_base[p_index]); }
	static void set(Vector<E> &p_base, int64_t p_index, const V &p_value) {
		if (p_index < 0 || p_index >= p_base.size()) {
			return;
		}
		p_base.ptrw()[p_index] = E(p_value);
	}
};

template <typename T>
void register_indexed() {
	using Family = IndexedFamily<T>;
	IndexedAccessors &accessors = indexed_accessors[variant_type_of<typename T::Base>];
	accessors.setter = &Family::setter;
	accessors.getter = &Family::getter;
	accessors.validated_setter = &Family::validated_setter;
	accessors.validated_getter = &Family::getter;
	accessors.ptr_setter = &Family::ptr_setter;
	accessors.ptr_getter = &Family::ptr_getter;
	accessors.index_type = T::element_type;
	accessors.valid = true;
}

// Array: any value, written through the Array's own set (which applies a typed Array's checks).
// A read-only Array refuses every write as out of bounds.
struct IndexedArray {
	static void setter(Variant *p_base, int64_t p_index, const Variant *p_value, bool &r_valid, bool &r_oob) {
		Array &array = *VariantInternal::get<Array>(p_base);
		if (array.is_read_only()) {
			r_valid = false;
			r_oob = true;
			return;
		}
		if (!FromEndBounds::adjust(array, p_index)) {
			r_valid = false;
			r_oob = true;
			return;
		}
		array.set(int(p_index), *p_value);
		r_valid = true;
		r_oob = false;
	}

	static void getter(const Variant *p_base, int64_t p_index, Variant *r_value, bool *r_oob) {
		const Array &array = *VariantInternal::get<Array>(p_base);
		if (!FromEndBounds::adjust(array, p_index)) {
			*r_oob = true;
			return;
		}
		*r_oob = false;
		*r_value = array.get(int(p_index));
	}

	static void validated_setter(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		Array &array = *VariantInternal::get<Array>(p_base);
		if (array.is_read_only() || !FromEndBounds::adjust(array, p_index)) {
			*r_oob = true;
			return;
		}
		*r_oob = false;
		array.set(int(p_index), *p_value);
	}

	static void ptr_setter(void *p_base, int64_t p_index, const void *p_value) {
		Array &array = *static_cast<Array *>(p_base);
		if (!FromEndBounds::adjust(array, p_index)) {
			return;
		}
		array.set(int(p_index), *static_cast<const Variant *>(p_value));
	}

	static void ptr_getter(const void *p_base, int64_t p_index, void *r_value) {
		const Array &array = *static_cast<const Array *>(p_base);
		if (!FromEndBounds::adjust(array, p_index)) {
			return;
		}
		*static_cast<Variant *>(r_value) = array.get(int(p_index));
	}
};

// Dictionary: the index is an int key and has no bounds; reading an absent key is out of bounds.
struct IndexedDictionary {
	static void setter(Variant *p_base, int64_t p_index, const Variant *p_value, bool &r_valid, bool &r_oob) {
		Dictionary &dictionary = *VariantInternal::get<Dictionary>(p_base);
		r_valid = dictionary.set(Variant(p_index), *p_value);
		r_oob = dictionary.is_read_only();
	}

	static void getter(const Variant *p_base, int64_t p_index, Variant *r_value, bool *r_oob) {
		const Variant *value = VariantInternal::get<Dictionary>(p_base)->getptr(Variant(p_index));
		if (value == nullptr) {
			*r_oob = true;
			return;
		}
		*r_oob = false;
		*r_value = *value;
	}

	static void validated_setter(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		Dictionary &dictionary = *VariantInternal::get<Dictionary>(p_base);
		*r_oob = dictionary.is_read_only();
		dictionary.set(Variant(p_index), *p_value);
	}

	static void ptr_setter(void *p_base, int64_t p_index, const void *p_value) {
		static_cast<Dictionary *>(p_base)->set(Variant(p_index), *static_cast<const Variant *>(p_value));
	}

	static void ptr_getter(const void *p_base, int64_t p_index, void *r_value) {
		const Variant *value = static_cast<const Dictionary *>(p_base)->getptr(Variant(p_index));
		if (value != nullptr) {
			*static_cast<Variant *>(r_value) = *value;
		}
	}
};

template <typename T, Variant::Type TYPE>
void register_indexed_any() {
	IndexedAccessors &accessors = indexed_accessors[TYPE];
	accessors.setter = &T::setter;
	accessors.getter = &T::getter;
	accessors.validated_setter = &T::validated_setter;
	accessors.validated_getter = &T::getter;
	accessors.ptr_setter = &T::ptr_setter;
	accessors.ptr_getter = &T::ptr_getter;
	accessors.index_type = Variant::NIL;
	accessors.valid = true;
}

// Keyed access to a Dictionary.
struct KeyedDictionary {
	static void setter(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid) {
		*r_valid = VariantInternal::get<Dictionary>(p_base)->set(*p_key, *p_value);
	}

	static void getter(const Variant *p_base, const Variant *p_key, Variant *r_value, bool *r_valid) {
		const Variant *value = VariantInternal::get<Dictionary>(p_base)->getptr(*p_key);
		*r_valid = value != nullptr;
		if (value != nullptr) {
			*r_value = *value;
		}
	}

	static bool checker(const Variant *p_base, const Variant *p_key, bool &r_valid) {
		r_valid = true;
		return VariantInternal::get<Dictionary>(p_base)->has(*p_key);
	}

	static void ptr_setter(void *p_base, const void *p_key, const void *p_value) {
		static_cast<Dictionary *>(p_base)->set(*static_cast<const Variant *>(p_key),
				*static_cast<const Variant *>(p_value));
	}

	static void ptr_getter(const void *p_base, const void *p_key, void *r_value) {
		const Variant *value = static_cast<const Dictionary *>(p_base)->getptr(*static_cast<const Variant *>(p_key));
		if (value != nullptr) {
			*static_cast<Variant *>(r_value) = *value;
		}
	}

	static bool ptr_has(const void *p_base, const void *p_key) {
		return static_cast<const Dictionary *>(p_base)->has(*static_cast<const Variant *>(p_key));
	}
};

// Keyed access to an object: its keyed properties, through the object registry so that a freed object
// is never reached.
struct KeyedObject {
	static void setter(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid) {
		Object *object = p_base->get_validated_object();
		if (object == nullptr) {
			*r_valid = false;
			return;
		}
		object->set_keyed(*p_key, *p_value, *r_valid);
	}

	static void getter(const Variant *p_base, const Variant *p_key, Variant *r_value, bool *r_valid) {
		const Object *object = p_base->get_validated_object();
		if (object == nullptr) {
			*r_valid = false;
			*r_value = Variant();
			return;
		}
		*r_value = object->get_keyed(*p_key, *r_valid);
	}

	static bool checker(const Variant *p_base, const Variant *p_key, bool &r_valid) {
		const Object *object = p_base->get_validated_object();
		if (object == nullptr) {
			r_valid = false;
			return false;
		}
		r_valid = true;
		bool found = false;
		object->get_keyed(*p_key, found);
		return found;
	}

	// The pointer forms take the slot's object pointer and trust it; a null one is left alone.
	static void ptr_setter(void *p_base, const void *p_key, const void *p_value) {
		Object *object = *static_cast<Object **>(p_base);
		if (object == nullptr) {
			return;
		}
		bool valid = false;
		object->set_keyed(*static_cast<const Variant *>(p_key), *static_cast<const Variant *>(p_value), valid);
	}

	static void ptr_getter(const void *p_base, const void *p_key, void *r_value) {
		const Object *object = *static_cast<Object *const *>(p_base);
		if (object == nullptr) {
			return;
		}
		bool valid = false;
		*static_cast<Variant *>(r_value) = object->get_keyed(*static_cast<const Variant *>(p_key), valid);
	}

	static bool ptr_has(const void *p_base, const void *p_key) {
		const Object *obj = *static_cast<Object *const *>(p_base);
		ERR_FAIL_NULL_V(obj, false);
		bool valid = false;
		obj->get_keyed(*static_cast<const Variant *>(p_key), valid);
		return valid;
	}
};

template <typename T>
void register_keyed(Variant::Type p_type) {
	KeyedAccessors &accessors = keyed_accessors[p_type];
	accessors.setter = &T::setter;
	accessors.getter = &T::getter;
	accessors.checker = &T::checker;
	accessors.ptr_setter = &T::ptr_setter;
	accessors.ptr_getter = &T::ptr_getter;
	accessors.ptr_checker = &T::ptr_has;
	accessors.valid = true;
}

} // namespace

void register_index_table() {
	register_indexed<IndexedString>();
	register_indexed<IndexedRealComponents<Vector2, 2>>();
	register_indexed<IndexedIntComponents<Vector2i, 2>>();
	register_indexed<IndexedRealComponents<Vector3, 3>>();
	register_indexed<IndexedIntComponents<Vector3i, 3>>();
	register_indexed<IndexedColumns<Transform2D, Vector2, 3>>();
	register_indexed<IndexedRealComponents<Vector4, 4>>();
	register_indexed<IndexedIntComponents<Vector4i, 4>>();
	register_indexed<IndexedRealComponents<Quaternion, 4>>();
	register_indexed<IndexedBasis>();
	register_indexed<IndexedColumns<Projection, Vector4, 4>>();
	register_indexed<IndexedRealComponents<Color, 4>>();
	register_indexed_any<IndexedDictionary, Variant::DICTIONARY>();
	register_indexed_any<IndexedArray, Variant::ARRAY>();
	// A byte is stored as the low 8 bits and read back unsigned.
	register_indexed<IndexedPacked<uint8_t, int64_t, NumberStorage::INT32, false>>();
	register_indexed<IndexedPacked<int32_t, int64_t, NumberStorage::INT32, false>>();
	register_indexed<IndexedPacked<int64_t, int64_t, NumberStorage::INT64, false>>();
	register_indexed<IndexedPacked<float, double, NumberStorage::FLOAT32, false>>();
	register_indexed<IndexedPacked<double, double, NumberStorage::FLOAT64, false>>();
	register_indexed<IndexedPacked<String, String, NumberStorage::INT32, true>>();
	register_indexed<IndexedPacked<Vector2, Vector2, NumberStorage::FLOAT32, true>>();
	register_indexed<IndexedPacked<Vector3, Vector3, NumberStorage::FLOAT32, true>>();
	register_indexed<IndexedPacked<Color, Color, NumberStorage::FLOAT32, true>>();
	register_indexed<IndexedPacked<Vector4, Vector4, NumberStorage::FLOAT32, true>>();
}

void register_keyed_table() {
	register_keyed<KeyedDictionary>(Variant::DICTIONARY);
	register_keyed<KeyedObject>(Variant::OBJECT);
}

const IndexedAccessors &get_indexed_accessors(Variant::Type p_type) {
	return indexed_accessors[p_type];
}

const KeyedAccessors &get_keyed_accessors(Variant::Type p_type) {
	return keyed_accessors[p_type];
}

// Lookups of the validated and pointer forms.

Variant::Type Variant::get_indexed_element_type(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	return indexed_accessors[p_type].index_type;
}

Variant::ValidatedIndexedSetter Variant::get_member_validated_indexed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_accessors[p_type].validated_setter;
}

Variant::ValidatedIndexedGetter Variant::get_member_validated_indexed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_accessors[p_type].validated_getter;
}

Variant::PTRIndexedSetter Variant::get_member_ptr_indexed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_accessors[p_type].ptr_setter;
}

Variant::PTRIndexedGetter Variant::get_member_ptr_indexed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_accessors[p_type].ptr_getter;
}

Variant::ValidatedKeyedSetter Variant::get_member_validated_keyed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_accessors[p_type].setter;
}

Variant::ValidatedKeyedGetter Variant::get_member_validated_keyed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_accessors[p_type].getter;
}

Variant::PTRKeyedSetter Variant::get_member_ptr_keyed_setter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_accessors[p_type].ptr_setter;
}

Variant::PTRKeyedGetter Variant::get_member_ptr_keyed_getter(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_accessors[p_type].ptr_getter;
}

Variant::PTRKeyedChecker Variant::get_member_ptr_keyed_checker(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_accessors[p_type].ptr_checker;
}

// Access on a value.

void Variant::set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob) {
	const IndexedAccessors &accessors = indexed_accessors[type];
	if (!accessors.valid) {
		r_valid = false;
		r_oob = false;
		return;
	}
	accessors.setter(this, p_index, &p_value, r_valid, r_oob);
}

Variant Variant::get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const {
	Variant result;
	const IndexedAccessors &accessors = indexed_accessors[type];
	if (!accessors.valid) {
		r_valid = false;
		r_oob = false;
		return result;
	}
	accessors.getter(this, p_index, &result, &r_oob);
	r_valid = !r_oob;
	return result;
}

void Variant::set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid) {
	const KeyedAccessors &accessors = keyed_accessors[type];
	if (!accessors.valid) {
		r_valid = false;
		return;
	}
	accessors.setter(this, &p_key, &p_value, &r_valid);
}

Variant Variant::get_keyed(const Variant &p_key, bool &r_valid) const {
	Variant result;
	const KeyedAccessors &accessors = keyed_accessors[type];
	if (!accessors.valid) {
		r_valid = false;
		return result;
	}
	accessors.getter(this, &p_key, &result, &r_valid);
	return result;
}

bool Variant::has_key(const Variant &p_key, bool &r_valid) const {
	const KeyedAccessors &accessors = keyed_accessors[type];
	if (!accessors.valid) {
		r_valid = false;
		return false;
	}
	return accessors.checker(this, &p_key, r_valid);
}

void Variant::set(const Variant &p_key, const Variant &p_value, bool *r_valid, VariantAccessError *r_error) {
	if (r_error) {
		*r_error = ACCESS_OK;
	}
	bool valid = false;
	if (type == DICTIONARY || type == OBJECT) {
		set_keyed(p_key, p_value, valid);
		if (!valid && r_error) {
			*r_error = ACCESS_KEYED_FAILED;
		}
	} else {
		switch (p_key.type) {
			case INT:
			case FLOAT: {
				const int64_t index = p_key.type == INT ? p_key._data._int
														: variant_setget::truncate_to_int64(p_key._data._float);
				bool oob = false;
				set_indexed(index, p_value, valid, oob);
				if (oob) {
					valid = false;
					if (r_error) {
						*r_error = ACCESS_INDEX_OUT_OF_BOUNDS;
					}
				}
			} break;
			case STRING:
			case STRING_NAME: {
				const StringName name = p_key.type == STRING ? StringName(*VariantInternal::get<String>(&p_key))
															 : *VariantInternal::get<StringName>(&p_key);
				set_named(name, p_value, valid);
				if (!valid && r_error) {
					*r_error = ACCESS_NAMED_FAILED;
				}
			} break;
			default:
				break;
		}
	}
	if (r_valid) {
		*r_valid = valid;
	}
}

Variant Variant::get(const Variant &p_key, bool *r_valid, VariantAccessError *r_error) const {
	if (r_error) {
		*r_error = ACCESS_OK;
	}
	Variant result;
	bool valid = false;
	if (type == DICTIONARY || type == OBJECT) {
		result = get_keyed(p_key, valid);
		if (!valid && r_error) {
			*r_error = ACCESS_KEYED_FAILED;
		}
	} else {
		switch (p_key.type) {
			case INT:
			case FLOAT: {
				const int64_t index = p_key.type == INT ? p_key._data._int
														: variant_setget::truncate_to_int64(p_key._data._float);
				bool oob = false;
				result = get_indexed(index, valid, oob);
				if (oob && r_error) {
					*r_error = ACCESS_INDEX_OUT_OF_BOUNDS;
				}
			} break;
			case STRING:
			case STRING_NAME: {
				const StringName name = p_key.type == STRING ? StringName(*VariantInternal::get<String>(&p_key))
															 : *VariantInternal::get<StringName>(&p_key);
				result = get_named(name, valid);
				if (!valid && r_error) {
					*r_error = ACCESS_NAMED_FAILED;
				}
			} break;
			default:
				break;
		}
	}
	if (r_valid) {
		*r_valid = valid;
	}
	if (!valid) {
		return Variant();
	}
	return result;
}

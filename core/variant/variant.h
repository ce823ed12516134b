// Variant, the engine's dynamic value: a type tag and a 16-byte payload.
#pragma once

#include "core/object/object_id.h"
#include "core/os/error_list.h"
#include "core/variant/call_error.h"
#include "core/variant/packed_arrays.h"

#include <atomic>
#include <cstdint>

class Array;
class Callable;
class Dictionary;
class NodePath;
class Object;
class RID;
class Signal;
class String;
class StringName;
struct AABB;
struct Basis;
struct Color;
struct Plane;
struct Projection;
struct Quaternion;
struct Rect2;
struct Rect2i;
struct Transform2D;
struct Transform3D;
struct Vector2;
struct Vector2i;
struct Vector3;
struct Vector3i;
struct Vector4;
struct Vector4i;
struct MethodInfo;
template <typename T>
class List;

struct PropertyInfo;

// The outcome of Variant::set and Variant::get.
enum VariantAccessError : int32_t {
	ACCESS_OK,
	ACCESS_KEYED_FAILED,
	ACCESS_NAMED_FAILED,
	ACCESS_INDEX_OUT_OF_BOUNDS,
};

// Which resources a deep copy of a value duplicates as well (Resource's modes).
enum DeepDuplicateMode : int32_t {
	DEEP_DUPLICATE_NONE,
	DEEP_DUPLICATE_INTERNAL,
	DEEP_DUPLICATE_ALL,
};

class Variant {
	friend class VariantInternal;

public:
	// The numbers index every per-type table and appear in stored data: never reorder.
	enum Type : int32_t {
		NIL,
		BOOL,
		INT,
		FLOAT,
		STRING,
		VECTOR2,
		VECTOR2I,
		RECT2,
		RECT2I,
		VECTOR3,
		VECTOR3I,
		TRANSFORM2D,
		VECTOR4,
		VECTOR4I,
		PLANE,
		QUATERNION,
		AABB,
		BASIS,
		TRANSFORM3D,
		PROJECTION,
		COLOR,
		STRING_NAME,
		NODE_PATH,
		RID,
		OBJECT,
		CALLABLE,
		SIGNAL,
		DICTIONARY,
		ARRAY,
		PACKED_BYTE_ARRAY,
		PACKED_INT32_ARRAY,
		PACKED_INT64_ARRAY,
		PACKED_FLOAT32_ARRAY,
		PACKED_FLOAT64_ARRAY,
		PACKED_STRING_ARRAY,
		PACKED_VECTOR2_ARRAY,
		PACKED_VECTOR3_ARRAY,
		PACKED_COLOR_ARRAY,
		PACKED_VECTOR4_ARRAY,
		VARIANT_MAX,
	};

	// The nesting limit of the recursive value encoders and decoders.
	static constexpr int MAX_RECURSION_DEPTH = 1024;

	// The operator numbers index the operator tables: never reorder.
	enum Operator : int32_t {
		OP_EQUAL,
		OP_NOT_EQUAL,
		OP_LESS,
		OP_LESS_EQUAL,
		OP_GREATER,
		OP_GREATER_EQUAL,
		OP_ADD,
		OP_SUBTRACT,
		OP_MULTIPLY,
		OP_DIVIDE,
		OP_NEGATE,
		OP_POSITIVE,
		OP_MODULE,
		OP_POWER,
		OP_SHIFT_LEFT,
		OP_SHIFT_RIGHT,
		OP_BIT_AND,
		OP_BIT_OR,
		OP_BIT_XOR,
		OP_BIT_NEGATE,
		OP_AND,
		OP_OR,
		OP_XOR,
		OP_NOT,
		OP_IN,
		OP_MAX,
	};

	// The payload of OBJECT: a counted reference when the id marks a reference-counted object,
	// otherwise a weak handle that is only safe through the object registry.
	struct ObjectData {
		ObjectID id;
		Object *obj = nullptr;

		void ref(const ObjectData &p_from);
		void ref_pointer(Object *p_object);
		void unref();
	};

	// The shared holder of a packed array.
	struct PackedArrayRefBase {
		std::atomic<uint32_t> refcount{ 1 };
		virtual ~PackedArrayRefBase() = default;
	};

	template <typename T>
	struct PackedArrayRef : PackedArrayRefBase {
		Vector<T> array;
		explicit PackedArrayRef(const Vector<T> &p_from) : array(p_from) {}
	};

private:
	// Types whose payload must be released when the value is dropped or changes type.
	static constexpr uint64_t RELEASE_SET = (1ull << STRING) | (1ull << TRANSFORM2D) | (1ull << AABB) |
			(1ull << BASIS) | (1ull << TRANSFORM3D) | (1ull << PROJECTION) | (1ull << STRING_NAME) |
			(1ull << NODE_PATH) | (((1ull << (PACKED_VECTOR4_ARRAY + 1)) - 1) & ~((1ull << OBJECT) - 1));

	Type type = NIL;

	union Payload {
		bool _bool;
		int64_t _int;
		double _float;
		Transform2D *_transform2d;
		::AABB *_aabb;
		Basis *_basis;
		Transform3D *_transform3d;
		Projection *_projection;
		PackedArrayRefBase *packed_array;
		void *_ptr;
		alignas(8) uint8_t _mem[16];
	};
	Payload _data;

	void _clear_payload() {
		for (uint8_t &byte : _data._mem) {
			byte = 0;
		}
	}

	static bool needs_release(Type p_type) { return (RELEASE_SET >> p_type) & 1; }
	// Starts a value whose payload is an inline copy of `p_value`.
	template <typename T>
	void _construct_inline(Type p_type, const T &p_value);
	void release_payload();

public:
	// Cells of 24, 48 and 64 bytes for the pooled math values; never null.
	static void *alloc_small_cell();
	static void *alloc_medium_cell();
	static void *alloc_large_cell();

public:
	// Lifecycle.
	Variant() { _clear_payload(); }
	Variant(const Variant &p_other);
	Variant(Variant &&p_other) noexcept;
	~Variant() {
		if (needs_release(type)) {
			release_payload();
		}
	}
	Variant &operator=(const Variant &p_other);
	Variant &operator=(Variant &&p_other) noexcept;

	void reference(const Variant &p_other);
	void zero();
	void clear();

	Type get_type() const { return type; }
	bool is_null() const;
	Object *get_validated_object() const;
	Object *get_validated_object_with_check(bool &r_previously_freed) const;

	static String get_type_name(Type p_type);
	static Type get_type_by_name(const String &p_name);
	static String get_operator_name(Operator p_operator);

	// Construction from every native type.
	Variant(bool p_bool);
	Variant(int64_t p_int);
	Variant(int32_t p_int);
	Variant(uint32_t p_int);
	Variant(uint64_t p_int);
	Variant(float p_float);
	Variant(double p_float);
	Variant(ObjectID p_id);
	Variant(const String &p_string);
	Variant(const StringName &p_name);
	Variant(const char *p_text);
	Variant(const char32_t *p_text);
	Variant(const Vector2 &p_value);
	Variant(const Vector2i &p_value);
	Variant(const Rect2 &p_value);
	Variant(const Rect2i &p_value);
	Variant(const Vector3 &p_value);
	Variant(const Vector3i &p_value);
	Variant(const Transform2D &p_value);
	Variant(const Vector4 &p_value);
	Variant(const Vector4i &p_value);
	Variant(const Plane &p_value);
	Variant(const Quaternion &p_value);
	Variant(const ::AABB &p_value);
	Variant(const Basis &p_value);
	Variant(const Transform3D &p_value);
	Variant(const Projection &p_value);
	Variant(const Color &p_value);
	Variant(const NodePath &p_value);
	Variant(const ::RID &p_value);
	Variant(const Object *p_object);
	Variant(const Callable &p_value);
	Variant(const Signal &p_value);
	Variant(const Dictionary &p_value);
	Variant(const Array &p_value);
	Variant(const PackedByteArray &p_value);
	Variant(const PackedInt32Array &p_value);
	Variant(const PackedInt64Array &p_value);
	Variant(const PackedFloat32Array &p_value);
	Variant(const PackedFloat64Array &p_value);
	Variant(const PackedStringArray &p_value);
	Variant(const PackedVector2Array &p_value);
	Variant(const PackedVector3Array &p_value);
	Variant(const PackedColorArray &p_value);
	Variant(const PackedVector4Array &p_value);
	Variant(const Vector<Plane> &p_value);
	Variant(const Vector<Variant> &p_value);
	Variant(const Vector<StringName> &p_value);

	// Conversions: never fail, never report; a value that does not convert gives the target's
	// neutral value.
	operator bool() const;
	operator int64_t() const;
	operator int32_t() const;
	operator uint32_t() const;
	operator uint64_t() const;
	operator int16_t() const;
	operator uint16_t() const;
	operator int8_t() const;
	operator uint8_t() const;
	operator char32_t() const;
	operator float() const;
	operator double() const;
	operator ObjectID() const;
	operator String() const;
	operator StringName() const;
	operator Vector2() const;
	operator Vector2i() const;
	operator Rect2() const;
	operator Rect2i() const;
	operator Vector3() const;
	operator Vector3i() const;
	operator Transform2D() const;
	operator Vector4() const;
	operator Vector4i() const;
	operator Plane() const;
	operator Quaternion() const;
	operator ::AABB() const;
	operator Basis() const;
	operator Transform3D() const;
	operator Projection() const;
	operator Color() const;
	operator NodePath() const;
	operator ::RID() const;
	operator Object *() const;
	operator Callable() const;
	operator Signal() const;
	operator Dictionary() const;
	operator Array() const;
	operator PackedByteArray() const;
	operator PackedInt32Array() const;
	operator PackedInt64Array() const;
	operator PackedFloat32Array() const;
	operator PackedFloat64Array() const;
	operator PackedStringArray() const;
	operator PackedVector2Array() const;
	operator PackedVector3Array() const;
	operator PackedColorArray() const;
	operator PackedVector4Array() const;
	operator Vector<Plane>() const;
	operator Vector<Variant>() const;
	operator Vector<::RID>() const;
	operator Vector<StringName>() const;

	static bool can_convert(Type p_from, Type p_to);
	static bool can_convert_strict(Type p_from, Type p_to);

	// Text form. The quoted form is what containers show of their elements.
	String stringify(int p_recursion_count = 0) const;
	static String stringify_quoted(const Variant &p_value, int p_recursion_count);
	// The value in the text value format, as a constructor expression where it needs one.
	String get_construct_string() const;

	// Comparison and the zero test.
	bool is_zero() const;
	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	bool operator<(const Variant &p_other) const;

	// Hashing and identity.
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;
	bool hash_compare(const Variant &p_other, int p_recursion_count = 0, bool p_semantic = true) const;
	bool identity_compare(const Variant &p_other) const;
	static bool string_like_key_equal(const Variant &p_a, const Variant &p_b);
	static bool string_like_key_less(const Variant &p_a, const Variant &p_b);
	bool is_ref_counted() const;
	static bool is_type_shared(Type p_type);
	bool is_shared() const;

	// Copies; `p_deep` copies nested containers too.
	Variant duplicate(bool p_deep = false) const;
	Variant recursive_duplicate(bool p_deep, DeepDuplicateMode p_deep_subresources_mode, int p_recursion_count) const;

	// Fills the per-type operator, method, member, constructor and destructor tables once at start-up;
	// the tables are read without locks afterwards.
	static void register_types();
	static void unregister_types();

	// Operators and constructors through the engine's tables.
	static void evaluate(Operator p_operator, const Variant &p_a, const Variant &p_b, Variant &r_result,
			bool &r_valid);
	static Variant evaluate(Operator p_operator, const Variant &p_a, const Variant &p_b);
	static bool is_truthy(const Variant &p_value);

	// An operator's evaluator for one pair of operand types, in the forms callers that resolved the
	// types once call directly: the validated form trusts the operands' types and writes into a
	// result already of the return type; the pointer form works on raw values.
	using OperatorEvaluator = void (*)(const Variant &p_left, const Variant &p_right, Variant &r_result,
			bool &r_valid);
	using ValidatedOperatorEvaluator = void (*)(const Variant *p_left, const Variant *p_right, Variant *r_result);
	using PtrOperatorEvaluator = void (*)(const void *p_left, const void *p_right, void *r_result);
	static Type get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b);
	static ValidatedOperatorEvaluator get_validated_operator_evaluator(Operator p_operator, Type p_type_a,
			Type p_type_b);
	static PtrOperatorEvaluator get_ptr_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b);
	static void construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount,
			CallableCallError &r_error);
	static Variant make_default(Type p_type);

	// The constructor lists by index, for callers that settle the argument types once and then call
	// the validated or pointer form directly.
	using ValidatedConstructorFunc = void (*)(Variant *r_base, const Variant **p_args);
	using PtrConstructorFunc = void (*)(void *r_base, const void **p_args);
	static int get_constructor_count(Type p_type);
	static ValidatedConstructorFunc get_validated_constructor(Type p_type, int p_constructor);
	static PtrConstructorFunc get_ptr_constructor(Type p_type, int p_constructor);
	static int get_constructor_argument_count(Type p_type, int p_constructor);
	static Type get_constructor_argument_type(Type p_type, int p_constructor, int p_argument);
	static String get_constructor_argument_name(Type p_type, int p_constructor, int p_argument);
	static void get_constructor_list(Type p_type, List<MethodInfo> *r_list);

	// Releases a raw value of the type in place; null for the types whose raw values own nothing.
	using PtrDestructorFunc = void (*)(void *p_base);
	static PtrDestructorFunc get_ptr_destructor(Type p_type);

	// The readable text of a failed call, for reports; the base may be null.
	static String get_call_error_text(Object *p_base, const StringName &p_method, const Variant **p_argptrs,
			int p_argcount, const CallableCallError &p_error);
	static String get_call_error_text(const StringName &p_method, const Variant **p_argptrs, int p_argcount,
			const CallableCallError &p_error);
	static String get_callable_error_text(const Callable &p_callable, const Variant **p_argptrs, int p_argcount,
			const CallableCallError &p_error);

	// Calls by name on a value: an object's own methods, or the built-in methods of the value's type.
	// They never print; the outcome is in `r_error`.
	void callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
			CallableCallError &r_error);
	void call_const(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
			CallableCallError &r_error) const;
	static void call_static(Type p_type, const StringName &p_method, const Variant **p_args, int p_argcount,
			Variant &r_ret, CallableCallError &r_error);
	bool has_method(const StringName &p_method) const;

	// The built-in method table. The validated form needs arguments of exactly the declared types and a
	// return value already of the return type; the pointer form works on raw values.
	using ValidatedBuiltInMethod = void (*)(Variant *p_base, const Variant **p_args, int p_argcount, Variant *r_ret);
	using PTRBuiltInMethod = void (*)(void *p_base, const void **p_args, void *r_ret, int p_argcount);
	static bool has_builtin_method(Type p_type, const StringName &p_method);
	static ValidatedBuiltInMethod get_validated_builtin_method(Type p_type, const StringName &p_method);
	static PTRBuiltInMethod get_ptr_builtin_method_with_compatibility(Type p_type, const StringName &p_method,
			uint32_t p_hash);
	static MethodInfo get_builtin_method_info(Type p_type, const StringName &p_method);
	static int get_builtin_method_argument_count(Type p_type, const StringName &p_method);
	static Type get_builtin_method_argument_type(Type p_type, const StringName &p_method, int p_argument);
	static Type get_builtin_method_return_type(Type p_type, const StringName &p_method);
	static bool is_builtin_method_vararg(Type p_type, const StringName &p_method);
	static uint32_t get_builtin_method_hash(Type p_type, const StringName &p_method);
	void get_method_list(List<MethodInfo> *p_list) const;

	// Constants and enumerations that belong to a value type.
	static bool has_constant(Type p_type, const StringName &p_value);
	static Variant get_constant_value(Type p_type, const StringName &p_value, bool *r_valid = nullptr);
	static bool has_enum(Type p_type, const StringName &p_enum_name);
	static int get_enum_value(Type p_type, const StringName &p_enum_name, const StringName &p_enumeration,
			bool *r_valid = nullptr);
	static void get_enumerations_for_enum(Type p_type, const StringName &p_enum_name,
			List<StringName> *p_enumerations);
	static StringName get_enum_for_enumeration(Type p_type, const StringName &p_enumeration);

	// Named members of the math types. The validated forms trust the value types; the pointer forms
	// work on raw values, with numbers as 64-bit integers or doubles.
	using ValidatedSetter = void (*)(Variant *p_base, const Variant *p_value);
	using ValidatedGetter = void (*)(const Variant *p_base, Variant *r_value);
	using PTRSetter = void (*)(void *p_base, const void *p_value);
	using PTRGetter = void (*)(const void *p_base, void *r_value);
	static bool has_member(Type p_type, const StringName &p_member);
	static Type get_member_type(Type p_type, const StringName &p_member);
	static ValidatedSetter get_member_validated_setter(Type p_type, const StringName &p_member);
	static ValidatedGetter get_member_validated_getter(Type p_type, const StringName &p_member);
	static PTRSetter get_member_ptr_setter(Type p_type, const StringName &p_member);
	static PTRGetter get_member_ptr_getter(Type p_type, const StringName &p_member);
	// Members, then a Dictionary's keys, an object's properties, or a callable over a built-in method.
	void set_named(const StringName &p_member, const Variant &p_value, bool &r_valid);
	Variant get_named(const StringName &p_member, bool &r_valid) const;

	// Access by index.
	using ValidatedIndexedSetter = void (*)(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob);
	using ValidatedIndexedGetter = void (*)(const Variant *p_base, int64_t p_index, Variant *r_value, bool *r_oob);
	using PTRIndexedSetter = void (*)(void *p_base, int64_t p_index, const void *p_value);
	using PTRIndexedGetter = void (*)(const void *p_base, int64_t p_index, void *r_value);
	static Type get_indexed_element_type(Type p_type);
	static ValidatedIndexedSetter get_member_validated_indexed_setter(Type p_type);
	static ValidatedIndexedGetter get_member_validated_indexed_getter(Type p_type);
	static PTRIndexedSetter get_member_ptr_indexed_setter(Type p_type);
	static PTRIndexedGetter get_member_ptr_indexed_getter(Type p_type);
	void set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob);
	Variant get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const;

	// Access by key (Dictionary and Object).
	using ValidatedKeyedSetter = void (*)(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid);
	using ValidatedKeyedGetter = void (*)(const Variant *p_base, const Variant *p_key, Variant *r_value,
			bool *r_valid);
	using PTRKeyedSetter = void (*)(void *p_base, const void *p_key, const void *p_value);
	using PTRKeyedGetter = void (*)(const void *p_base, const void *p_key, void *r_value);
	using PTRKeyedChecker = bool (*)(const void *p_base, const void *p_key);
	static ValidatedKeyedSetter get_member_validated_keyed_setter(Type p_type);
	static ValidatedKeyedGetter get_member_validated_keyed_getter(Type p_type);
	static PTRKeyedSetter get_member_ptr_keyed_setter(Type p_type);
	static PTRKeyedGetter get_member_ptr_keyed_getter(Type p_type);
	static PTRKeyedChecker get_member_ptr_keyed_checker(Type p_type);
	void set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid);
	Variant get_keyed(const Variant &p_key, bool &r_valid) const;
	bool has_key(const Variant &p_key, bool &r_valid) const;

	// Keyed, named or indexed access, chosen by this value's type and then by the key's type.
	void set(const Variant &p_key, const Variant &p_value, bool *r_valid = nullptr,
			VariantAccessError *r_error = nullptr);
	Variant get(const Variant &p_key, bool *r_valid = nullptr, VariantAccessError *r_error = nullptr) const;

	// Iteration as a script's for loop walks a value; the iterator belongs to the caller.
	bool iter_init(Variant &r_iter, bool &r_valid) const;
	bool iter_next(Variant &r_iter, bool &r_valid) const;
	Variant iter_get(const Variant &r_iter, bool &r_valid) const;

	// What can be read by name from this value.
	void get_property_list(List<PropertyInfo> *p_list) const;

	// The global utility functions, registered last by register_types and found by name.
	enum UtilityFunctionCategory : int32_t {
		CATEGORY_MATH,
		CATEGORY_RANDOM,
		CATEGORY_GENERAL,
	};
	// The validated form trusts the argument count and types; the pointer form works on raw values.
	using ValidatedUtilityFunction = void (*)(Variant *r_ret, const Variant **p_args, int p_argcount);
	using PTRUtilityFunction = void (*)(void *r_ret, const void **p_args, int p_argcount);
	static void register_utility_functions();
	static void unregister_utility_functions();
	static void call_utility_function(const StringName &p_name, Variant *r_ret, const Variant **p_args,
			int p_argcount, CallableCallError &r_error);
	static bool has_utility_function(const StringName &p_name);
	static ValidatedUtilityFunction get_validated_utility_function(const StringName &p_name);
	static PTRUtilityFunction get_ptr_utility_function(const StringName &p_name);
	static UtilityFunctionCategory get_utility_function_category(const StringName &p_name);
	static MethodInfo get_utility_function_info(const StringName &p_name);
	static int get_utility_function_argument_count(const StringName &p_name);
	static Type get_utility_function_argument_type(const StringName &p_name, int p_arg);
	static bool has_utility_function_return_value(const StringName &p_name);
	static Type get_utility_function_return_type(const StringName &p_name);
	static bool is_utility_function_vararg(const StringName &p_name);
	static uint32_t get_utility_function_hash(const StringName &p_name);
	// The registered names in registration order.
	static void get_utility_function_list(List<StringName> *r_functions);
	static int get_utility_function_count();
};
